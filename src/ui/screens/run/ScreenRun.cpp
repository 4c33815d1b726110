/*
 * Turns the state of a run into texts, slider values and animator triggers. Callers hand in the
 * current data, and the screen compares it with what it last showed, so that texts are set and
 * state triggers fired only on a change. Init offers the animators to the timelines through the
 * event queue and Destroy withdraws them; both walk the list from TimelineAnimators, which keeps
 * the two in step.
 */
#include "ui/screens/run/ScreenRun.h"

#include "engine/base/Format.h"
#include "gamedata/DataTags.h"
#include "run/flow/SharedData.h"
#include "run/pickups/PickupConfigs.h"
#include "run/pickups/PowerUps.h"
#include "run/player/PlayerComponents.h"
#include "run/timeline/TimelineEvents.h"

namespace kestrel::run {
namespace {

// The names must match the parameters of the animators. Those starting with Bool are set and
// cleared, the others are fired once.
constexpr AnimatorId TriggerCoinPickedUp = "Coin_PickedUp";
constexpr AnimatorId TriggerBoardChargeIncreased = "Board_Charge";
constexpr AnimatorId TriggerBoardReady = "BoardMode_Enter";
constexpr AnimatorId TriggerBoardActivated = "BoardMode_Pressed";
constexpr AnimatorId TriggedBoardNotReady = "BoardMode_PressedNotReady";
constexpr AnimatorId TriggerBoardCompleted = "BoardMode_Exit";
constexpr AnimatorId TriggerRunEnded = "RunEnded";
constexpr AnimatorId TriggerBoardCollision = "Board_Collision";
constexpr AnimatorId TriggerShowPrompt = "BoardTapFeedback";
constexpr AnimatorId BoolBatteryActive = "BatteryActive";
constexpr AnimatorId BoolScoreBoardActive = "BoardActive";

} // namespace

void ScreenRun::Check() const {
    // The feedback of a power-up that has no bar to fly to would never end.
    for (const PowerUp& powerUp : PowerUps()) {
        // A missing entry and a double one both fail. UpdatePowerup takes the first match, so a
        // second bar with the same tag would never move.
        if (std::ranges::count(_powerupWidgets, powerUp.Tag, &TaggedPowerupWidget::Tag) != 1) {
            throw ContentException(fmt::format("powerupWidgets needs one entry for {}", DataTags::NameOf(powerUp.Tag)));
        }
    }
}

std::vector<std::pair<DataTag, Ref<Animator>>> ScreenRun::TimelineAnimators() const {
    std::vector<std::pair<DataTag, Ref<Animator>>> animators{{_rootAnimatorTag, _rootAnimator},
                                                             {_scoreAnimatorTag, _scoreAnimator},
                                                             {_perkoverviewAnimatorTag, _perkOverviewAnimator}};
    for (const auto& [tag, widget] : _powerupWidgets) {
        animators.emplace_back(tag, widget->Animator());
    }
    // The root animator is listed a second time, so that timelines can also reach it under the tag
    // of the board perk feedback.
    animators.emplace_back(DataTags::Animation::InRunUI_BoardPerkFeedback, _rootAnimator);
    return animators;
}

// Meant to be called once, as each call adds another handler to the pause button.
void ScreenRun::Init(EcsWorld& world, std::function<void()> onPause) {
    _pause->Clicked.Add(std::move(onPause));
    for (const auto& [tag, animator] : TimelineAnimators()) {
        _sharedData->TimelineEvents.Push(AddTimelineAnimatorEvent{tag, animator});
    }
    for (const TaggedPowerupWidget& powerup : _powerupWidgets) {
        powerup.Widget->Setup(world);
    }
}

void ScreenRun::Destroy(Events& timelineEvents) {
    for (const auto& [tag, animator] : TimelineAnimators()) {
        timelineEvents.Push(RemoveTimelineAnimatorEvent{tag});
    }
    for (const TaggedPowerupWidget& powerup : _powerupWidgets) {
        powerup.Widget->OnDestroy();
    }
}

void ScreenRun::UpdateRunData(const RunData& run) {
    // The exchange stores the new value and returns the old one. An empty optional differs from
    // every number, so even a score of 0 is written on the first call.
    if (std::exchange(_shownScore, run.Score) != run.Score) {
        _scoreText->SetText(ToText(run.Score, "N0"));
    }
    if (std::exchange(_shownCoins, run.Coins) != run.Coins) {
        _coinText->SetText(ToText(run.Coins, "N0"));
    }
    if (std::exchange(_shownMultiplier, run.Multiplier) != run.Multiplier) {
        _multiplierText->SetText("x" + ToText(run.Multiplier));
    }
    // Not compared with an earlier value: the trigger fires on each call that finds the flag set.
    if (run.CoinPickedUp) {
        _rootAnimator->SetTrigger(TriggerCoinPickedUp);
    }
}

void ScreenRun::OnChargeStateChanged(const BoardChargeComponent& charge) {
    switch (charge.State) {
    case ChargeState::Charging:
        _scoreAnimator->SetBool(BoolScoreBoardActive, false);
        _rootAnimator->SetTrigger(TriggerBoardCompleted);
        break;
    case ChargeState::Full:
        _rootAnimator->SetTrigger(TriggerBoardReady);
        break;
    case ChargeState::Draining:
        // A forced activation can skip Full, the state that normally fires the ready trigger, so
        // it is fired here before the activation.
        if (charge.ForceActivated) {
            _rootAnimator->SetTrigger(TriggerBoardReady);
        }
        _scoreAnimator->SetBool(BoolScoreBoardActive, true);
        _rootAnimator->SetTrigger(TriggerBoardActivated);
        break;
    case ChargeState::Disabled:
        _scoreAnimator->SetBool(BoolScoreBoardActive, false);
        _rootAnimator->SetTrigger(TriggerRunEnded);
        break;
    }
}

// `_charge` still holds the values of the previous call until near the end, and the comparisons
// depend on that.
void ScreenRun::UpdateBoard(const BoardChargeComponent& charge, BoardFeedbackComponent& feedback) {
    if (charge.State != _charge.State) {
        OnChargeStateChanged(charge);
    }
    // Clears the request in the component, so that one request gives one prompt.
    if (std::exchange(feedback.ShowPrompt, false)) {
        _rootAnimator->SetTrigger(TriggerShowPrompt);
    }
    if (_charge.Energy < charge.Energy) {
        _rootAnimator->SetTrigger(TriggerBoardChargeIncreased);
    }
    // With 130 energy and 100 required, the second slider shows 30 of 100 and the first is full.
    // At exactly 100 the first shows 100 of 100 and the second stays hidden.
    const bool overcharged = charge.Energy > charge.EnergyRequired;
    _secondSlider->SetActive(overcharged);
    _rootAnimator->SetBool(BoolBatteryActive, overcharged);
    if (overcharged) {
        _secondBoardSlider.Update(charge.Energy - charge.EnergyRequired, charge.EnergyRequired, _rootAnimator);
        _boardSlider.Update(1, 1, _rootAnimator);
    } else {
        _boardSlider.Update(charge.Energy, charge.EnergyRequired, _rootAnimator);
    }
    // Must follow the comparisons above, or state and energy would be compared with themselves and
    // no change would be seen.
    _charge = charge;
    if (charge.WarnNotFull) {
        _rootAnimator->SetTrigger(TriggedBoardNotReady);
    }
}

// A tag without a bar is ignored.
void ScreenRun::UpdatePowerup(DataTag tag, float left, float duration) {
    const auto powerup = std::ranges::find(_powerupWidgets, tag, &TaggedPowerupWidget::Tag);
    if (powerup != _powerupWidgets.end()) {
        powerup->Widget->UpdateWidget(left, duration);
    }
}

// Only a collision has its own animation here; the end of a board for another reason shows through
// the charge state.
void ScreenRun::OnBoardEvent(const BoardStateChangeEvent& event) {
    if (event.State == BoardState::Deactivated && event.Reason == BoardStateChangeReason::Collision) {
        _rootAnimator->SetTrigger(TriggerBoardCollision);
    }
}

void ScreenRun::SetBoardSprite(const std::shared_ptr<Sprite>& sprite) {
    _boardImageBackground->Sprite = sprite;
    _boardImageForeground->Sprite = sprite;
}

} // namespace kestrel::run
