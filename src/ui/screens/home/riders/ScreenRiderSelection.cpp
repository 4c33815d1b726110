/*
 * Fills a grid with one portrait per rider that has upgrade layout data and keeps the cells in a
 * map by rider tag, through which the other methods reach them. Awake spawns the cells and then
 * gives them sprites; each enabling rebuilds the layout and scrolls to the selected rider a frame
 * later. A layout refresh rewrites existing cells but adds none, so a rider skipped at spawning
 * stays out of the grid until the portraits are spawned again.
 */
#include "ui/screens/home/riders/ScreenRiderSelection.h"

#include "core/features/DebugSettings.h"
#include "economy/boards/BoardService.h"
#include "economy/riders/RiderService.h"
#include "economy/upgrades/UpgradeService.h"
#include "gamedata/DataTags.h"
#include "run/flow/SharedData.h"
#include "ui/screens/home/riders/ScreenRiderDetails.h"
#include "ui/sprites/UISpritesProvider.h"

namespace kestrel::ui {

// Integer division gives the row: index 7 in 3 columns is row 2, which at a pitch of 200 asks for
// 400. With content 1000 high and a view of 700 the result is held to 300. The inner max keeps the
// upper bound from going negative, as std::clamp needs bounds in order.
float ScrollForCell(int index, int columns, float rowPitch, float contentHeight, float viewHeight) {
    const int row = columns > 0 ? index / columns : 0;
    return std::clamp(rowPitch * static_cast<float>(row), 0.0f, std::max(0.0f, contentHeight - viewHeight));
}

void ScreenRiderSelection::Awake() {
    // Cells come first, since the sprites are handed out through the map that spawning fills.
    SpawnPortraits();
    LoadAndDisplayPortraits();
}

void ScreenRiderSelection::OnEnable() {
    _contentRoot->RebuildLayout();
    SetScrollPositionForSelectedRider().Forget();
}

// Returns false and leaves info untouched when the rider has no layout data; callers then skip
// that rider.
bool ScreenRiderSelection::TryBuildInfo(DataTag rider, CharacterPortraitElement::CharacterPortraitInfo& info) {
    const std::optional<economy::UpgradeStepLayoutData> layout = _upgradeService->TryGetUpgradeLayoutData(rider);
    if (!layout) {
        return false;
    }
    const Rider data = _riderService->GetRider(rider);
    info.RiderName = layout->Name;
    info.Multiplier = layout->CurrentMultiplier;
    info.Level = layout->CurrentLevel;
    info.TokenCost = layout->UpgradeTokensCost;
    info.TokenAmount = layout->CurrentTokensAmount;
    info.Selected = _riderService->IsRiderSelected(rider);
    info.Locked = layout->State == economy::UpgradeState::Locked;
    // The debug settings may be null, so they are tested before the flag that opens every rider.
    info.Available = data.Available || (_shared->Debug && _shared->Debug->UnlockAllRiders);
    info.ReachedMaxLevel = layout->State == economy::UpgradeState::Maximized;
    // The callback holds this screen and a copy of the tag, so it must not be called after the
    // screen is gone.
    info.OnSelected = [this, rider] { OnRider(rider); };
    return true;
}

void ScreenRiderSelection::SpawnPortraits() {
    // The map holds the handles to the old cells, so they are destroyed before it is cleared.
    for (const auto& [rider, portrait] : _portraits) {
        DestroyImmediate(portrait->Object());
    }
    _portraits.clear();
    for (const Rider& rider : _riderService->GetAllRiders()) {
        CharacterPortraitElement::CharacterPortraitInfo info;
        if (!TryBuildInfo(rider.DataTag, info)) {
            continue;
        }
        const Ref<CharacterPortraitElement> portrait = Instantiate(_portait, _availableRidersRoot->Object());
        portrait->Object().SetActive(true);
        _portraits[rider.DataTag] = portrait;
        portrait->Init(info);
        if (const Ref<BreadCrumbWidget>& crumb = portrait->BreadCrumb()) {
            // The breadcrumb keeps a predicate instead of a value, so later updates ask again. The
            // tag is copied because the loop variable does not outlive the pass.
            crumb->Init([this, tag = rider.DataTag] { return ShowBreadcrumbForRider(tag); });
            crumb->UpdateBreadCrumb();
        }
    }
}

void ScreenRiderSelection::LoadAndDisplayPortraits() {
    for (const Rider& rider : _riderService->GetAllRiders()) {
        if (const Ref<CharacterPortraitElement> portrait = PortraitOf(rider.DataTag)) {
            portrait->SetPortraitImage(_sprites->GetSprite(_sprites->GetRiderSpriteReferences(rider.DataTag).Icon));
        }
    }
}

void ScreenRiderSelection::UpdatePortraits() {
    for (const Rider& rider : _riderService->GetAllRiders()) {
        const Ref<CharacterPortraitElement> portrait = PortraitOf(rider.DataTag);
        CharacterPortraitElement::CharacterPortraitInfo info;
        if (!portrait || !TryBuildInfo(rider.DataTag, info)) {
            continue;
        }
        // Unlike the first Init, a refresh passes no name and takes the level from the rider
        // service, not from the layout data.
        info.RiderName.clear();
        info.Level = _riderService->GetRiderLevel(rider.DataTag);
        portrait->UpdateWith(info);
        if (const Ref<BreadCrumbWidget>& crumb = portrait->BreadCrumb()) {
            crumb->UpdateBreadCrumb();
        }
    }
}

Ref<CharacterPortraitElement> ScreenRiderSelection::PortraitOf(DataTag rider) const {
    // A lookup with find leaves the map alone; indexing would add an empty entry for an unknown
    // rider.
    const auto found = _portraits.find(rider);
    return found == _portraits.end() ? Ref<CharacterPortraitElement>() : found->second;
}

void ScreenRiderSelection::OnRider(DataTag rider) {
    auto context = std::make_shared<ScreenRiderDetailContext>();
    context->RiderDataTag = rider;
    context->LockedMessage = _riderService->GetLocalizedUnlockedMessageForRider(rider);
    OwnLayout().Show(ScreenRiderDetails::Tag, std::move(context));
}

bool ScreenRiderSelection::ShowBreadcrumbForRider(DataTag rider) const {
    const Rider data = _riderService->GetRider(rider);
    if (!data.Unlocked && data.Available && _riderService->IsRiderUnlocked(rider) &&
        !_riderService->WasRiderSeen(rider)) {
        return true;
    }
    // News about boards belongs to no rider in particular, so it marks the selected rider's cell
    // and not the whole grid.
    if (_riderService->IsRiderSelected(rider) &&
        (_boardService->AnyBoardUnlockedButNotSeen() || _boardService->HasAnyBoardWithUpgrades(*_upgradeService))) {
        return true;
    }
    return _upgradeService->CanUpgrade(rider);
}

Task<> ScreenRiderSelection::SetScrollPositionForSelectedRider() {
    // The layout rebuilt in OnEnable gets a frame before its sizes are read.
    co_await NextFrame();
    // A rider that has no cell, such as one that a damaged profile names, leaves the grid where it is.
    const Ref<CharacterPortraitElement> portrait = PortraitOf(_riderService->GetSelectedRider());
    if (!portrait || !_contentRoot) {
        co_return;
    }
    // The sibling index serves as the grid position, so any other object placed ahead of the cells
    // under the same root would shift the computed row.
    const int index = portrait->Object().SiblingIndex();
    const float pitch = _gridLayoutGroup->CellSize.y + _gridLayoutGroup->Spacing.y;
    const float y =
        ScrollForCell(index, _gridLayoutGroup->ColumnCount(), pitch, _contentRoot->Size().y, _scrollViewRect->Size().y);
    _contentRoot->SetAnchoredPosition({_contentRoot->AnchoredPosition().x, y});
}

} // namespace kestrel::ui
