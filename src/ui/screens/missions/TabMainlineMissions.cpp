/*
 * Builds the mainline mission sets as widgets and carries the taps on them to the service that
 * claims and pays. The controller reads the sets from the service and hands them to the tab, which
 * adds a hidden widget per set and shows one by index. Taps come back through callbacks to the
 * controller; it claims through the service, pays within the claim, and then tells the tab what to
 * animate or restate. A set takes two steps: its tap opens the reward screen, and closing that
 * screen pays it and appends the next set. The tab finds a set's widget by its position in the
 * list, so sets must be added in index order from 0.
 */
#include "ui/screens/missions/TabMainlineMissions.h"

#include "economy/currencies/IPlayerProgressionDataController.h"
#include "gamedata/DataTags.h"
#include "missions/mainline/IMainlineMissionsService.h"
#include "ui/localization/LocalizationHelper.h"
#include "ui/screens/missions/MainlineMissionSetRewardContext.h"
#include "ui/screens/missions/MissionsStrings.h"
#include "ui/sprites/UISpritesProvider.h"

#include <algorithm>

namespace kestrel::ui {

using State = missions::MainlineMissionSet::State;

// The handlers read `_selectedSet` at the click, so a step starts from the set shown at that
// moment. A step past either end needs no check here, because `SetNewMissionSetAsSelected` clamps
// it.
void TabMainlineMissions::Awake() {
    _clicks.push_back(_nextSetButton->Clicked.Subscribe([this] { ShowMissionSet(_selectedSet + 1); }));
    _clicks.push_back(_previousSetButton->Clicked.Subscribe([this] { ShowMissionSet(_selectedSet - 1); }));
}

void TabMainlineMissions::OnEnable() {
    _newMissionSetTooltip->SetActive(false);
}

// The mission widgets were made through their set widgets, so here the map just forgets them and
// the set widgets' objects are destroyed. A widget that is already null is skipped. The selection
// goes back to 0, so that it does not point past the emptied list.
void TabMainlineMissions::Clear() {
    _mainlineMissionsInstances.clear();
    for (const Ref<MainlineMissionSetWidget>& widget : _mainlineMissionSetWidgets) {
        if (widget) {
            Destroy(widget->Object());
        }
    }
    _mainlineMissionSetWidgets.clear();
    _selectedSet = 0;
}

// Appends one set and leaves it hidden; `ShowMissionSet` brings it into view. Its place in
// `_mainlineMissionSetWidgets` is what `UpdateMissionSetState` later takes for the set's index, so
// set 2 has to be the third one added.
void TabMainlineMissions::InstantiateMissionSet(const missions::MainlineMissionSet& set,
                                                const ClaimMission& onClaimMetaMission,
                                                const ClaimMission& onClaimGameplayMission,
                                                const ClaimSet& onClaimMissionSet) {
    const Ref<MainlineMissionSetWidget> widget =
        Instantiate(_mainlineMissionSetWidgetTemplate->Object(), _missionSetContent)
            ->GetComponent<MainlineMissionSetWidget>();
    widget->Object().SetLocalScale(Vec3(1));
    // Counted from 0: the header adds one, so set 0 reads "1", while the polaroid's text and
    // sprite take the index unchanged.
    const auto index = static_cast<int>(set.Index);
    widget->SetContext({
        .HeaderText = std::to_string(index + 1),
        .PolaroidText = LocalizationHelper::GetStringWithFormatKey(MissionsStrings::PolaroidName, index),
        .MissionSetState = set.MissionState,
        .PolaroidSprite = _spritesProvider->GetSprite(_spritesProvider->GetMainlineMissionSetSpriteReferences(index)),
        .OnClickCallback =
            [onClaimMissionSet, set](Vec3 from) {
                // The callback keeps its own copy of `set`, as it was when the widget was built,
                // so its state can be out of date by the time of the tap. The controller therefore
                // asks the service again. The test is needed because calling an empty
                // `std::function` throws.
                if (onClaimMissionSet) {
                    onClaimMissionSet(set, from);
                }
            },
        .MissionsRewardContexts =
            MissionWidgetsHelper::GetMissionsRewardContexts(set, *_currencyConfig, *_spritesProvider),
        .MissionSetRewardContexts =
            MissionWidgetsHelper::GetMissionSetRewardContexts(set, *_currencyConfig, *_spritesProvider),
    });
    // Selecting a set hides just the one selected before it, so a new widget left active would
    // show together with the selected one.
    widget->SetActive(false);

    const auto addMissions = [&](const std::vector<missions::MissionSnapshot>& list, const ClaimMission& onClaim) {
        for (const missions::MissionSnapshot& mission : list) {
            const MainlineMissionSpriteReferences sprites =
                _spritesProvider->GetMainlineMissionSpriteReferences(mission.Id());
            const Ref<MainlineMissionWidget> missionWidget = widget->InstantiateWidget(Object());
            std::function<void()> claim;
            if (onClaim) {
                // Holds the widget's object rather than its position, so the rewards fly from
                // where the widget is at the tap, after any scrolling. If the object is gone, they
                // start from the origin.
                claim = [onClaim, index = set.Index, id = mission.Id(),
                         rect = Ref<SceneObject>(missionWidget->Object())] {
                    onClaim(index, id, rect ? rect->Position() : Vec3(0));
                };
            }
            missionWidget->SetContext(
                MissionWidgetsHelper::GetContext(mission, _spritesProvider->GetSprite(sprites.LockedSprite), claim));
            _mainlineMissionsInstances[mission.Id()] = missionWidget;
        }
    };
    addMissions(set.GameplayMissions, onClaimGameplayMission);
    addMissions(set.MetaMissions, onClaimMetaMission);

    _mainlineMissionSetWidgets.push_back(widget);
    // `_lastSet` stays -1 until the final set is built. No selection equals -1, so until then the
    // next button remains visible even on the newest set.
    if (set.IsLastSet) {
        _lastSet = index;
    }
    UpdateNavigationButtons();
}

// Gives a null reference for a mission that has no widget, which `PlayClaimMissionAnimation`
// relies on to do nothing.
Ref<MainlineMissionWidget> TabMainlineMissions::MissionWidget(DataTag missionId) const {
    const auto found = _mainlineMissionsInstances.find(missionId);
    return found == _mainlineMissionsInstances.end() ? Ref<MainlineMissionWidget>() : found->second;
}

void TabMainlineMissions::PlayClaimMissionAnimation(DataTag missionId) {
    if (const Ref<MainlineMissionWidget> widget = MissionWidget(missionId)) {
        widget->PlayClaimAnimation();
    }
}

// An index with no widget yet is ignored. Completed also scrolls to the polaroid, which now waits
// for a tap; Claimed leaves the view where it is.
void TabMainlineMissions::UpdateMissionSetState(std::uint32_t setIndex, State state) {
    if (setIndex >= _mainlineMissionSetWidgets.size()) {
        return;
    }
    _mainlineMissionSetWidgets[setIndex]->SetState(state);
    if (state == State::Completed && _scroll) {
        ScrollDown();
    }
}

// Hides the set shown before and shows the requested one, clamped to those built: with three sets,
// 5 selects set 2 and -1 selects set 0. The empty list must be turned away first, since the clamp
// would otherwise have an upper bound of -1, below its lower one. Callers that need the buttons
// and the scroll to follow use `ShowMissionSet`.
Ref<MainlineMissionSetWidget> TabMainlineMissions::SetNewMissionSetAsSelected(int setIndex) {
    if (_mainlineMissionSetWidgets.empty()) {
        return {};
    }
    if (_selectedSet >= 0 && _selectedSet < SetCount()) {
        _mainlineMissionSetWidgets[static_cast<std::size_t>(_selectedSet)]->SetActive(false);
    }
    _selectedSet = std::clamp(setIndex, 0, SetCount() - 1);
    const Ref<MainlineMissionSetWidget> widget = _mainlineMissionSetWidgets[static_cast<std::size_t>(_selectedSet)];
    widget->SetActive(true);
    widget->RefreshCurrentState();
    return widget;
}

// The selection has to come first: both later calls read `_selectedSet`, which by then is clamped
// to a built set.
void TabMainlineMissions::ShowMissionSet(int setIndex) {
    SetNewMissionSetAsSelected(setIndex);
    Nudge();
    UpdateNavigationButtons();
}

// Gives the scroll view a push and leaves the movement to it. `_selectedSet` indexes the list
// without a check, which holds because `ShowMissionSet` has just clamped it.
void TabMainlineMissions::Nudge() {
    if (!_scroll || _mainlineMissionSetWidgets.empty()) {
        return;
    }
    // Towards the polaroid of a set that waits for its claim, else towards its missions.
    if (_mainlineMissionSetWidgets[static_cast<std::size_t>(_selectedSet)]->CurrentState() == State::Completed) {
        ScrollDown();
    } else {
        ScrollUp();
    }
}

// The content moves the other way from the view: it goes up to bring the list's end into view.
void TabMainlineMissions::ScrollUp() {
    _scroll->Velocity = {0, -_scrollVelocity};
}

void TabMainlineMissions::ScrollDown() {
    _scroll->Velocity = {0, _scrollVelocity};
}

// The next button has three looks. With sets 0 to 2 built and the final one not among them, set 1
// shows it enabled; set 2 shows it disabled, since 2 + 1 equals the count of 3. Once the final set
// is built and selected, `_lastSet` matches and the button is hidden. This must run after each
// change to the selection or the list.
void TabMainlineMissions::UpdateNavigationButtons() {
    _previousSetButton->Object().SetActive(_selectedSet != 0);
    _nextSetButton->Object().SetActive(!_mainlineMissionSetWidgets.empty() && _selectedSet != _lastSet);
    _nextSetButton->Interactable = _selectedSet + 1 != SetCount();
}

void TabMainlineMissions::ShowNewMissionSetTooltip() {
    _newMissionSetTooltip->SetActive(true);
}

// Rebuilds from set 0 through the current one, both included, so a current index of 2 asks the
// service for three sets. Clearing first keeps a repeated call from adding the same sets twice.
void TabMainlineMissionsController::RefreshLayout() {
    if (!_tabMainlineMissions) {
        return;
    }
    _tabMainlineMissions->Clear();
    const std::uint32_t current = _mainlineMissionsService.CurrentSetIndex();
    for (std::uint32_t i = 0; i <= current; ++i) {
        if (const std::optional<missions::MainlineMissionSet> set = _mainlineMissionsService.TryGetMissionSet(i)) {
            InstantiateMissionSet(*set);
        }
    }
    _tabMainlineMissions->ShowMissionSet(static_cast<int>(current));
}

// The callbacks hold the controller weakly, so widgets do not keep it alive and a tap after its
// end does nothing. This needs the controller to be owned by a `shared_ptr`; otherwise
// `weak_from_this` is empty and no tap arrives. Callers check that the tab is set.
void TabMainlineMissionsController::InstantiateMissionSet(const missions::MainlineMissionSet& set) {
    const std::weak_ptr<TabMainlineMissionsController> self = weak_from_this();
    // Wraps a member handler as a callback of the tab's type, so both kinds of mission share one
    // weak check. The locked pointer keeps the controller alive until the handler returns.
    const auto claim = [self](void (TabMainlineMissionsController::*handler)(std::uint32_t, DataTag, Vec3)) {
        return [self, handler](std::uint32_t setIndex, DataTag missionId, Vec3 from) {
            if (const auto controller = self.lock()) {
                ((*controller).*handler)(setIndex, missionId, from);
            }
        };
    };
    _tabMainlineMissions->InstantiateMissionSet(set, claim(&TabMainlineMissionsController::OnClaimMetaMission),
                                                claim(&TabMainlineMissionsController::OnClaimGameplayMission),
                                                [self](const missions::MainlineMissionSet& claimed, Vec3 from) {
                                                    if (const auto controller = self.lock()) {
                                                        controller->OnClaimMissionSet(claimed, from);
                                                    }
                                                });
}

// The shared claim for both kinds of mission; `Family` needs just a matching `TryClaimMission`.
// The claim and its payment do not depend on the tab: after `Dispose` they still go through, and
// just the animation and the state change are left out.
template <class Family>
void TabMainlineMissionsController::OnClaimMission(Family& family, std::uint32_t setIndex, DataTag missionId,
                                                   Vec3 from) {
    economy::IPlayerProgressionDataController& progression = _playerProgressionDataController;
    // Paid inside the claim, before its one write; a mission pays only its first reward.
    const std::optional<missions::MissionSnapshot> claimed =
        family.TryClaimMission(missionId, [&progression, from](const missions::MissionSnapshot& mission) {
            progression.AddXPWithInterpolationFromPosition(mission.Data.XP, from, profile::XpSource::DailyMission);
            if (!mission.Data.Rewards.empty()) {
                const gamedata::Reward& reward = mission.Data.Rewards.front();
                progression.AddCurrencyWithInterpolationFromPosition(reward.RewardType, reward.Value, from);
            }
        });
    if (!claimed || !_tabMainlineMissions) {
        return;
    }
    _tabMainlineMissions->PlayClaimMissionAnimation(missionId);
    // Asked after the claim, so that the mission just claimed counts: the claim that finishes the
    // set is the one that turns its widget to Completed.
    if (_mainlineMissionsService.IsCurrentSetCompleted()) {
        _tabMainlineMissions->UpdateMissionSetState(setIndex, State::Completed);
    }
}

void TabMainlineMissionsController::OnClaimGameplayMission(std::uint32_t setIndex, DataTag missionId, Vec3 from) {
    OnClaimMission(_mainlineMissionsService.GameplayMissionsService(), setIndex, missionId, from);
}

void TabMainlineMissionsController::OnClaimMetaMission(std::uint32_t setIndex, DataTag missionId, Vec3 from) {
    OnClaimMission(_mainlineMissionsService.MetaMissionsService(), setIndex, missionId, from);
}

// Pays nothing yet. The service is asked for the live state, and the index must match the current
// set: with set 3 current, a tap on set 2 does nothing even if set 3 is completed. `from` travels
// with the close callback, so the rewards later fly from the place of this tap.
void TabMainlineMissionsController::OnClaimMissionSet(const missions::MainlineMissionSet& set, Vec3 from) {
    if (!_mainlineMissionsService.IsCurrentSetCompleted() || set.Index != _mainlineMissionsService.CurrentSetIndex()) {
        return;
    }
    auto context = std::make_shared<MainlineMissionSetRewardContext>();
    const auto index = static_cast<int>(set.Index);
    context->Name = LocalizationHelper::GetStringWithFormatKey(MissionsStrings::PolaroidName, index);
    context->Sprite = _spritesProvider.GetSprite(_spritesProvider.GetMainlineMissionSetSpriteReferences(index));
    context->OnCloseCallback = [self = weak_from_this(), from] {
        if (const auto controller = self.lock()) {
            controller->OnMissionSetRewardPresented(from);
        }
    };
    UILayouts::Get(DataTags::Layouts::MainMenu).Show(DataTags::Screens::MainlineMissionSetReward, std::move(context));
}

void TabMainlineMissionsController::OnMissionSetRewardPresented(Vec3 from) {
    economy::IPlayerProgressionDataController& progression = _playerProgressionDataController;
    // Read before the claim and the unlock, because `TryUnlockNextMissionSet` can move the current
    // index on, and the widget to mark as Claimed is the old one.
    const std::uint32_t current = _mainlineMissionsService.CurrentSetIndex();
    // Pays only when the set turns from unclaimed to claimed, so a second close or an old context pays nothing.
    const bool claimed =
        _mainlineMissionsService.ClaimCurrentSet([&progression, from](const std::vector<gamedata::Reward>& rewards) {
            for (const gamedata::Reward& reward : rewards) {
                progression.AddCurrencyWithInterpolationFromPosition(reward.RewardType, reward.Value, from);
            }
        });
    if (!claimed) {
        return;
    }
    if (_tabMainlineMissions) {
        _tabMainlineMissions->UpdateMissionSetState(current, State::Claimed);
    }
    // The unlock stands first in the condition, so the service moves on even when there is no tab
    // to show it. The new set is appended hidden and the player stays on the claimed one. Adding
    // it refreshes the buttons: on set 2 the count goes from 3 to 4, so the next button becomes
    // enabled, and the tooltip points out the new set.
    if (_mainlineMissionsService.TryUnlockNextMissionSet() && _tabMainlineMissions) {
        if (const std::optional<missions::MainlineMissionSet> next =
                _mainlineMissionsService.TryGetMissionSet(_mainlineMissionsService.CurrentSetIndex())) {
            InstantiateMissionSet(*next);
        }
        _tabMainlineMissions->ShowNewMissionSetTooltip();
    }
}

} // namespace kestrel::ui
