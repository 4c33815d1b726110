/*
 * Shows one rider's score ladder with a row of rider portraits for switching between riders. Awake
 * spawns the portraits and starts loading their small pictures in the background; each enable
 * returns to the rider of the current intent and refreshes the ladder, the portraits and the row's
 * position. The methods share _currentShowingRider, which decides the highlighted portrait, the
 * rider a claim is made for and the breadcrumb that is held back. Sprite handles are kept while
 * their pictures are in use and released in OnDestroy.
 */
#include "ui/screens/ladders/ScreenScoreLadder.h"

#include "core/container/SceneObjectContext.h"
#include "core/features/DebugSettings.h"
#include "economy/rewards/RewardService.h"
#include "economy/riders/RiderRoster.h"
#include "engine/base/Format.h"
#include "gamedata/DataTags.h"
#include "gamedata/Queries.h"
#include "profile/PlayerProfile.h"
#include "run/flow/IGameModeService.h"
#include "run/flow/SharedData.h"

namespace kestrel::ui {

using gamedata::LadderCollectionHelper::GetLadderOrDefault;
using gamedata::LadderStepExtensions::HasPendingUpgrade;
using gamedata::RiderCollectionHelper::IsRiderAvailable;

// Gives the scroll offset that centres a portrait, capped so that the row does not run past its
// end. With spacing 10, width 90, a view of 300 and content of 1000, the pitch is 100: index 5
// gives 500 + 50 - 150 = 400, while index 9 gives 800 and is capped to 700.
float PortraitRowScroll(int index, float spacing, float portraitWidth, float viewWidth, float contentWidth) {
    const float pitch = spacing + portraitWidth;
    const float x = pitch * static_cast<float>(index) + pitch * 0.5f - viewWidth * 0.5f;
    return std::min(x, contentWidth - viewWidth);
}

void ScreenScoreLadder::Awake() {
    _ladderScrollView->Init(Layout);
    // Set before the portraits spawn, because their breadcrumb checks compare against it.
    _currentShowingRider = _gameModeService->Intent().Rider;
    SpawnPortraits();
    // The source must exist before the call below, which takes its token first; the portraits must
    // exist too, since each finished load looks up its own.
    _loading.emplace();
    LoadPortraitSprites().Forget();
}

void ScreenScoreLadder::OnDestroy() {
    // Cancelling leaves the load still being awaited to release its own handle. Those that
    // finished are in _spriteHandles and are released here.
    if (_loading) {
        _loading->Cancel();
    }
    for (const AssetHandle& handle : _spriteHandles) {
        handle.Release();
    }
    _spriteHandles.clear();
    _loadHandle.Release();
}

void ScreenScoreLadder::SpawnPortraits() {
    for (const auto& [rider, portrait] : _portraits) {
        DestroyImmediate(portrait->Object());
    }
    _portraits.clear();
    profile::PlayerProfile& player = *_sharedData->Profile;
    const DataTag selected = _charactersDataConfig->GetValidCharacterDataTagOrDefault(_gameModeService->Intent().Rider);
    std::vector<Ref<RiderPortraitElementMinimal>> unlocked;
    std::vector<Ref<RiderPortraitElementMinimal>> locked;
    for (const economy::CharacterMetaInfo& meta : _charactersDataConfig->CharactersDataConfigs) {
        const DataTag tag = meta.DataTag;
        // Riders that are not available get no portrait, which is why PortraitOf can return an
        // empty reference.
        if (!IsRiderAvailable(_riderCollection->Riders, tag)) {
            continue;
        }
        const Ref<RiderPortraitElementMinimal> portrait =
            DIHelpers::InstantiateWithContext(Object(), _portraitTemplate, _ridersContent->Object());
        portrait->Object().SetActive(true);
        _portraits[tag] = portrait;
        (player.RidersProfile().IsRiderUnlocked(tag) ? unlocked : locked).push_back(portrait);
        // The breadcrumb gets its check before the portrait's Init, which already asks it to
        // update. The check reads the shown rider when it runs, so it follows later switches.
        if (const Ref<BreadCrumbWidget>& crumb = portrait->BreadCrumb()) {
            crumb->Init([this, tag] { return tag != _currentShowingRider && HasPendingStep(tag); });
        }
        // Availability was checked above, so it is simply true here. No sprite is given, so the
        // template's picture stays until LoadPortraitSprites replaces it.
        portrait->Init({.Selected = tag == selected,
                        .Locked = !player.RidersProfile().IsRiderUnlocked(tag),
                        .Available = true,
                        .OnSelected = [this, tag] { OnRider(tag); }});
    }
    // Unlocked riders first, then locked ones, each in the roster's order; the order stays while the screen lives.
    for (const auto* group : {&unlocked, &locked}) {
        for (const Ref<RiderPortraitElementMinimal>& portrait : *group) {
            portrait->Object().SetParent(_ridersContent->Object(), false);
            // Moving each portrait to the end in turn produces the final order: a locked A
            // followed by unlocked B and C ends up as B, C, A. PositionPortraitRow reads its index
            // from this order.
            portrait->Object().SetAsLastSibling();
            portrait->Object().SetLocalScale(Vec3(1));
            portrait->Object().SetLocalPosition(Vec3(0));
        }
    }
}

bool ScreenScoreLadder::HasPendingStep(DataTag rider) const {
    profile::PlayerProfile& player = *_sharedData->Profile;
    return HasPendingUpgrade(GetLadderOrDefault(_ladderCollection->RiderLadders, rider).RiderLadderSteps,
                             player.ProgressionProfile().GetRiderLadderClaimedRewards(rider),
                             player.RidersProfile().GetHighscore(rider));
}

Task<> ScreenScoreLadder::LoadPortraitSprites() {
    const CancellationToken token = _loading->Token();
    for (const economy::CharacterMetaInfo& meta : _charactersDataConfig->CharactersDataConfigs) {
        if (!IsRiderAvailable(_riderCollection->Riders, meta.DataTag)) {
            continue;
        }
        const AssetHandle load = PerGame<Assets>().LoadAsync<Sprite>(meta.SpriteReferenceMini.Address);
        co_await load.Done();
        // After a cancel only the local token and handle are touched, as the screen may already be
        // gone.
        if (token.IsCancellationRequested()) {
            load.Release();
            co_return;
        }
        // A failed load leaves that portrait's picture as it is, and the loop goes on with the
        // next rider.
        if (!load.Succeeded()) {
            load.Release();
            continue;
        }
        if (const Ref<RiderPortraitElementMinimal> portrait = PortraitOf(meta.DataTag)) {
            portrait->SetPortraitImage(load.Result<Sprite>());
        }
        _spriteHandles.push_back(load);
    }
}

void ScreenScoreLadder::OnEnable() {
    _currentShowingRider = _gameModeService->Intent().Rider;
    _closeClick = _close->Clicked.Subscribe([this] { OnClose(); });
    UpdateLadder(_currentShowingRider);
    UpdatePortraits();
    _contentRoot->RebuildLayout();
    _contentRoot->RebuildLayout();
    PositionPortraitRow().Forget();
}

void ScreenScoreLadder::OnDisable() {
    _closeClick = {};
}

void ScreenScoreLadder::UpdateLadder(DataTag rider) {
    _currentShowingRider = rider;
    LoadLargePortrait(rider).Forget();
    profile::PlayerProfile& player = *_sharedData->Profile;
    const int highScore = player.RidersProfile().GetHighscore(rider);
    _ladderScrollView->UpdateLadder(
        GetLadderOrDefault(_ladderCollection->RiderLadders, rider).RiderLadderSteps,
        player.ProgressionProfile().GetRiderLadderClaimedRewards(rider), highScore,
        [this](const std::string& id, const gamedata::Reward& reward) { return ClaimReward(id, reward); });
    _highscore->SetText(ToText(highScore, "N0"));
}

Task<> ScreenScoreLadder::LoadLargePortrait(DataTag rider) {
    const economy::CharacterMetaInfo* meta =
        _charactersDataConfig->GetCharacterMetaByTag(_charactersDataConfig->GetValidCharacterDataTagOrDefault(rider));
    if (!meta) {
        co_return;
    }
    // Only the latest load wins: one asked for earlier is released, and comes to nothing.
    _loadHandle.Release();
    _loadHandle = PerGame<Assets>().LoadAsync<Sprite>(meta->SpriteReference.Address);
    // The local copy keeps track of this call's own load, since _loadHandle may belong to a newer
    // request by the time the wait ends.
    const AssetHandle load = _loadHandle;
    co_await load.Done();
    // The handle is no longer valid if a newer request or OnDestroy released it, and then the icon
    // must not be touched.
    if (!load.IsValid()) {
        co_return;
    }
    if (!load.Succeeded()) {
        load.Release();
        co_return;
    }
    _riderIcon->Sprite = load.Result<Sprite>();
}

void ScreenScoreLadder::UpdatePortraits() {
    profile::PlayerProfile& player = *_sharedData->Profile;
    // This setting feeds only Available. Locked still comes from the profile, so a locked rider
    // stays grey and OnRider still ignores the tap.
    const bool unlockAll = _sharedData->Debug && _sharedData->Debug->UnlockAllRiders;
    for (const economy::CharacterMetaInfo& meta : _charactersDataConfig->CharactersDataConfigs) {
        const DataTag tag = meta.DataTag;
        const Ref<RiderPortraitElementMinimal> portrait = PortraitOf(tag);
        if (!portrait) {
            continue;
        }
        portrait->UpdateWith({.Selected = tag == _currentShowingRider,
                              .Locked = !player.RidersProfile().IsRiderUnlocked(tag),
                              .Available = IsRiderAvailable(_riderCollection->Riders, tag) || unlockAll,
                              .OnSelected = [this, tag] { OnRider(tag); }});
    }
}

Ref<RiderPortraitElementMinimal> ScreenScoreLadder::PortraitOf(DataTag rider) const {
    const auto found = _portraits.find(rider);
    return found == _portraits.end() ? Ref<RiderPortraitElementMinimal>() : found->second;
}

void ScreenScoreLadder::OnRider(DataTag rider) {
    if (rider == _currentShowingRider || !_sharedData->Profile->RidersProfile().IsRiderUnlocked(rider)) {
        return;
    }
    // UpdateLadder goes first because it changes the shown rider, which UpdatePortraits then
    // highlights.
    UpdateLadder(rider);
    UpdatePortraits();
    _contentRoot->RebuildLayout();
    _contentRoot->RebuildLayout();
}

Task<> ScreenScoreLadder::PositionPortraitRow() {
    // Waiting a frame lets the layout settle before the sizes below are read.
    co_await NextFrame();
    const Ref<RiderPortraitElementMinimal> portrait = PortraitOf(_currentShowingRider);
    if (!portrait || !_riderScrollRect) {
        co_return;
    }
    const float x = PortraitRowScroll(portrait->Object().SiblingIndex(), _horizontalLayoutGroup->Spacing,
                                      portrait->Object().GetComponent<UIRect>()->Size().x,
                                      _riderScrollRect->Viewport().Size().x, _ridersContent->Size().x);
    // The content moves left as the offset grows, hence the minus sign: an offset of 400 places it
    // at -400.
    _ridersContent->SetAnchoredPosition({-x, _ridersContent->AnchoredPosition().y});
}

LadderClaim ScreenScoreLadder::ClaimReward(const std::string& id, const gamedata::Reward& reward) {
    LadderClaim claim;
    // The callback names no rider, so the claim goes to the one shown at this moment.
    claim.Recorded = _rewardService->TryClaimRiderLadderReward(id, _currentShowingRider, reward, claim.Result);
    if (claim.Recorded) {
        UpdateLadder(_currentShowingRider);
    }
    if (claim.Result.ClaimType == DataTags::Currencies::RiderUnlock) {
        // The won rider's portrait loses its lock, and keeps its place in the row.
        UpdatePortraits();
    }
    return claim;
}

void ScreenScoreLadder::OnClose() {
    OwnLayout().Hide(DataTags::Screens::ScoreLadder);
}

} // namespace kestrel::ui
