/*
 * Shows the daily missions as cards, followed by locked cards for the slots still to open, with a
 * countdown to the next reset and a button that refreshes the missions for an advert. The service
 * owns the missions; this tab rebuilds all its cards whenever the service's reset count differs
 * from the one they were built for. Update watches that count, the connection and the countdown
 * each frame. Any change to the refresh button's visibility has to be followed by a new fit of the
 * list.
 */
#include "ui/screens/missions/TabDailyMissions.h"

#include "ads/service/IAdService.h"
#include "core/container/SceneObjectContext.h"
#include "engine/canvas/controls/ScrollView.h"
#include "gamedata/DataTags.h"
#include "missions/daily/IDailyMissionsService.h"
#include "profile/ProfileService.h"
#include "ui/localization/CountdownFormat.h"
#include "ui/localization/Localization.h"
#include "ui/screens/missions/MissionsStrings.h"
#include "ui/sprites/UISpritesProvider.h"

#include <algorithm>

namespace kestrel::ui {

void TabDailyMissions::OnEnable() {
    _refreshClick = _refreshWithAdsButton->Clicked.Subscribe([this] { OnRefreshDailyMissionsWithAd(); });
    RebuildMissionWidgets();
    MarkResetSeen();
    UpdateRefreshMissionsWithAdsButton();
    if (const Ref<UIRect> rect = _content->GetComponent<UIRect>()) {
        rect->RebuildLayout();
    }
}

void TabDailyMissions::OnDestroy() {
    _refreshClick.Reset();
}

std::shared_ptr<Sprite> TabDailyMissions::MissionSprite(DataTag missionId) const {
    return _spritesProvider->GetSprite(_spritesProvider->GetDailyMissionSpriteReferences(missionId));
}

Ref<DailyMissionWidget> TabDailyMissions::MakeWidget() {
    const Ref<SceneObject> widget =
        core::DIHelpers::InstantiateWithContext(Object(), _missionWidget->Object(), _content);
    widget->SetLocalScale(Vec3(1));
    widget->SetActive(true);
    const Ref<DailyMissionWidget> card = widget->GetComponent<DailyMissionWidget>();
    _order.push_back(card);
    return card;
}

// Works in three passes: a card for each current mission, a locked card for each slot still
// closed, then a try at opening a slot, which turns locked cards into mission cards in place.
void TabDailyMissions::RebuildMissionWidgets() {
    for (const Ref<DailyMissionWidget>& widget : _order) {
        if (widget) {
            // Gone from the layout at once: the new cards are placed, and scrolled to, in this frame.
            widget->Object().SetActive(false);
            Destroy(widget->Object());
        }
    }
    _order.clear();
    _unlockedWidgets.clear();
    _lockedWidgets.clear();
    // Update compares this with the service's count each frame; left stale, it would cause a
    // rebuild on every frame.
    _builtForReset = _dailyMissionsService->ResetCount();
    // New cards are read from the top, unless a slot opens below (further down).
    const Ref<UIRect> content = _content->GetComponent<UIRect>();
    if (content) {
        content->SetAnchoredPosition({content->AnchoredPosition().x, 0});
    }

    for (const missions::MissionSnapshot& mission : _dailyMissionsService->GetMissions()) {
        const Ref<DailyMissionWidget> widget = MakeWidget();
        widget->UpdateWidget(
            mission, MissionSprite(mission.Id()),
            [this](DataTag id, const missions::MissionGrant& grant) { return OnMissionClaimed(id, grant); });
        _unlockedWidgets[mission.Id()] = widget;
    }

    const std::vector<gamedata::MissionSlotUnlock> unlocks = _dailyMissionsService->GetAllMissionSlotUnlocks();
    // A damaged profile may hold a count below zero or above the slots there are.
    const int unlocked =
        std::clamp(_dailyMissionsService->MissionSlotCount() - _dailyMissionsService->BaseMissionSlotAmount(), 0,
                   static_cast<int>(unlocks.size()));
    for (int i = unlocked; i < static_cast<int>(unlocks.size()); ++i) {
        const Ref<DailyMissionWidget> widget = MakeWidget();
        widget->SetWidgetAsLockedWithRequiredPlayerLevel(unlocks[static_cast<std::size_t>(i)].PlayerLevelRequired);
        // Cards are queued in the order of the unlocks, so the front one is the next slot to open.
        _lockedWidgets.push_back(widget);
    }

    // Tried only once the locked cards exist, because each opened mission takes over the front
    // one. With no result the rebuild ends here, without scrolling or playing the blackout.
    const std::optional<std::vector<missions::MissionSnapshot>> opened = _dailyMissionsService->TryUnlockMissionSlot();
    if (!opened) {
        return;
    }
    missions::IDailyMissionsService& service = *_dailyMissionsService;
    Ref<DailyMissionWidget> shown;
    for (const missions::MissionSnapshot& mission : *opened) {
        // More opened missions than locked cards is tolerated: the rest get no card in this pass.
        if (_lockedWidgets.empty()) {
            break;
        }
        const Ref<DailyMissionWidget> widget = _lockedWidgets.front();
        _lockedWidgets.pop_front();
        widget->UnlockWidget(
            mission, MissionSprite(mission.Id()),
            [&service](DataTag id, const missions::MissionGrant& grant) { return service.ClaimMission(id, grant); });
        _unlockedWidgets[mission.Id()] = widget;
        shown = widget;
    }
    // The list goes only as far as shows the card that has just opened, so that no end of it is left bare.
    const Ref<ScrollView> list = _content->Parent() ? _content->Parent()->GetComponent<ScrollView>() : nullptr;
    if (list && shown) {
        if (const Ref<UIRect> card = shown->Object().GetComponent<UIRect>()) {
            list->BringIntoView(*card);
        }
    }
    if (_blackoutAnimationEffect) {
        _blackoutAnimationEffect->Object().SetActive(true);
        _blackoutAnimationEffect->Restart();
    }
}

void TabDailyMissions::MarkResetSeen() {
    _profileService->PlayerProfile().MissionsProfile().SetDailyMissionsResetSeen();
    _profileService->WriteIfDirty();
}

bool TabDailyMissions::OnMissionClaimed(DataTag missionId, const missions::MissionGrant& grant) {
    // The claim comes first, so the button is judged by the missions as they stand after it,
    // whether or not the claim was accepted.
    const bool claimed = _dailyMissionsService->ClaimMission(missionId, grant);
    UpdateRefreshMissionsWithAdsButton();
    return claimed;
}

void TabDailyMissions::UpdateRefreshMissionsWithAdsButton() {
    const missions::IDailyMissionsService& service = *_dailyMissionsService;
    _refreshWithAdsButton->Object().SetActive(!_adRunning && !service.HasRefreshedDailyMissionsWithAd() &&
                                              service.IsOnline() && !service.GetMissions().empty() &&
                                              service.CanRefreshMissionsWithAds());
    // The fit reads whether the button is active, so it has to come after the line that sets it.
    FitListAboveRefreshButton();
}

void TabDailyMissions::FitListAboveRefreshButton() {
    SceneObject* list = _content->Parent();
    // The sums below compare local positions directly, which holds only while the list and the
    // button are both direct children of the tab.
    if (!list || list->Parent() != &Object() || _refreshWithAdsButton->Object().Parent() != &Object()) {
        return;
    }
    // The list ends as far above the button as the button stands above the tab's foot, so that no card is read
    // through the button; without the button it reaches the foot.
    float foot = 0;
    const Box2 tab = LocalRectOf(Object());
    if (SceneObject& button = _refreshWithAdsButton->Object(); button.ActiveSelf()) {
        const Box2 face = LocalRectOf(button);
        // With the tab's foot at -500 and the button at -400 reaching 50 each way, bottom is -400
        // - 50 + 500 = 50, and foot is 50 + 100 + 50 = 200.
        const float bottom = button.LocalPosition().y + face.Min.y - tab.Min.y;
        foot = bottom + face.Height() + bottom;
    }
    UIRect& rect = UIRect::Of(*list);
    const Box2 now = LocalRectOf(*list);
    const Vec2 at(list->LocalPosition());
    // Only the lower edge moves. The left, right and top offsets are worked out from where the
    // list is now, so fitting again with the same button changes nothing.
    rect.SetOffsets({at.x + now.Min.x - tab.Min.x, foot}, {at.x + now.Max.x - tab.Max.x, at.y + now.Max.y - tab.Max.y});
}

void TabDailyMissions::OnRefreshDailyMissionsWithAd() {
    if (_adRunning || !_refreshWithAdsButton->Object().ActiveSelf()) {
        return;
    }
    // Set before the request, so that a change of connection seen by Update cannot bring the
    // button back while the advert runs.
    _adRunning = true;
    _refreshWithAdsButton->Object().SetActive(false);
    FitListAboveRefreshButton();
    // The video may end after the tab is gone: the refresh goes to the service, and the cards follow when they exist.
    missions::IDailyMissionsService& service = *_dailyMissionsService;
    const Ref<TabDailyMissions> self(this);
    // Shared by failure and cancel: the refresh is not spent, so the button returns if its other
    // conditions still hold.
    const auto done = [self] {
        if (self) {
            self->_adRunning = false;
            self->UpdateRefreshMissionsWithAdsButton();
        }
    };
    _adService->RequestRewardedVideoAd({
        .RequestedFromScreen = std::string(MissionsStrings::AdScreenName),
        .Placement = _adService->Placements().RefreshDailyMissionsAdPlacement,
        .OnSuccess =
            [&service, self] {
                // The service is updated even when the tab is gone; only the lines under the check
                // touch the tab. The rebuild there also records the new reset count, so Update
                // does not build the cards a second time.
                service.SetHasRefreshedDailyMissionsWithAd(true);
                service.ResetMissions(true);
                if (self) {
                    self->_adRunning = false;
                    self->UpdateRefreshMissionsWithAdsButton();
                    self->RebuildMissionWidgets();
                }
            },
        .OnFailure = done,
        .OnCancel = done,
        .LoadingLayout = DataTags::Layouts::MainMenu,
        .LoadingScreen = DataTags::Screens::Spinner,
    });
}

void TabDailyMissions::Update() {
    missions::IDailyMissionsService& service = *_dailyMissionsService;
    const bool online = service.IsOnline();
    // The button is judged again only when the connection changes, not on every frame.
    if (_wasOnline != online) {
        _wasOnline = online;
        UpdateRefreshMissionsWithAdsButton();
    }
    // A reset made elsewhere (the connection came back) shows at once; the stored reset time may not change.
    if (service.ResetCount() != _builtForReset) {
        MarkResetSeen();
        RebuildMissionWidgets();
        UpdateRefreshMissionsWithAdsButton();
    }
    if (!online) {
        _timerDescriptionText->Object().SetActive(false);
        _timerCountText->SetText(Localization::GetString(MissionsStrings::NotConnected));
        return;
    }
    const std::optional<DateTime> now = service.ServerTime();
    // An unknown server time counts as no time left, so the code goes on to ask the service for a
    // reset instead of showing a countdown.
    const TimeSpan left = now ? service.NextResetTime() - *now : TimeSpan();
    if (left > TimeSpan()) {
        _timerDescriptionText->Object().SetActive(true);
        _timerDescriptionText->SetText(Localization::GetString(MissionsStrings::NewMissionAvailable));
        _timerCountText->SetText("<sprite name=\"cooldown\">" + ShowFormat(left));
        return;
    }
    // While the service refuses, the labels keep their last text and the question is put again on
    // the next frame.
    if (service.TryResetMissions()) {
        MarkResetSeen();
        RebuildMissionWidgets();
        UpdateRefreshMissionsWithAdsButton();
    }
}

} // namespace kestrel::ui
