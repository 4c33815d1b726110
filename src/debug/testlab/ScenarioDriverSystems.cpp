/*
 * Plays a test scenario without a player's hands: interface steps, deaths, answers to the revive
 * screen and a timed change of state. Each interface step is an entity that the sequencer creates
 * and the interactions system moves on by adding and removing components. Its last component, the
 * interval, hands it back to the sequencer, which deletes it and may begin the next. The other
 * systems keep their own clocks, or read the run's, and act through shared data, the movement or
 * the screen's buttons.
 */
#include "debug/testlab/ScenarioDriverSystems.h"

#include "ads/simulated/EditorAd.h"
#include "core/features/DebugSettings.h"
#include "engine/input/Input.h"
#include "run/flow/RunEvents.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/screens/run/ScreenRevive.h"

#include <numeric>

namespace kestrel::debug {
namespace {

/// Copied first, as the passes add and remove the very components that they select by.
template <class Filter>
std::vector<Entity> Snapshot(const Filter& filter) {
    std::vector<Entity> entities;
    for (const Entity entity : filter) {
        entities.push_back(entity);
    }
    return entities;
}

Ref<run::ScreenRevive> ShownRevive(EcsWorld& ui) {
    using Instance = ui::UIScreenInstance<run::ScreenRevive>;
    return ui.GetOrFallback<Instance>(ui.FirstEntityWithComponent<Instance, ui::UIScreenActive>()).Screen;
}

} // namespace

float UIInteractionScenarioConfig::Duration() const {
    if (Steps.empty()) {
        return 0;
    }
    const auto count = static_cast<float>(Steps.size());
    const float waits = std::accumulate(Steps.begin(), Steps.end(), 0.0f,
                                        [](float sum, const UiInteractionStep& step) { return sum + step.Wait; });
    // Three steps have two intervals between them but three trigger delays; waits of 1, 2 and 0.5
    // add 3.5. Without the check for no steps, the interval would be subtracted.
    return ScenarioWaitForLoadDelay + StepsInterval * (count - 1) + StepInitializationToTriggerDelay * count + waits +
           StepsDoneDelay;
}

void TestingUITaskSequencerSystem::Init(EcsSystems&) {
    // The load delay is an entity of its own, which Run counts down before it makes the first
    // step.
    World().Add(World().NewEntity(), DelayComponent{_config->ScenarioWaitForLoadDelay});
}

void TestingUITaskSequencerSystem::Run(EcsSystems&) {
    const float delta = _shared->Time.Delta;
    for (const Entity entity : Snapshot(_pausing)) {
        auto& pause = World().Get<IntervalComponent>(entity);
        pause.Interval -= delta;
        if (pause.Interval > 0) {
            return;
        }
        // Deleting the finished step makes way for the next, which can begin in this same frame.
        World().DelEntity(entity);
    }
    if (const std::vector<Entity> waits = Snapshot(_waits); !waits.empty()) {
        auto& wait = World().Get<DelayComponent>(waits.front());
        wait.Delay -= delta;
        if (wait.Delay <= 0) {
            World().DelEntity(waits.front());
        }
        // Taken even when the wait has just ended, so the first step begins a frame later at the
        // earliest.
        return;
    }
    if (!Snapshot(_steps).empty() || _stepIndex >= std::ssize(_config->Steps)) {
        return;
    }
    // The index moves on before the strategy is looked up, so a step without one is passed over
    // instead of being tried again every frame.
    const UiInteractionStep& step = _config->Steps[static_cast<std::size_t>(_stepIndex++)];
    std::shared_ptr<const ui::IUiInteractionStrategy> strategy =
        ui::UIInteractionStrategyHelper::GetInteractWithUIStrategy(step.StepType);
    if (!strategy) {
        // A damaged configuration; the helper has said so, and the other steps go on.
        return;
    }
    World().Add(World().NewEntity(), UITestInteractionComponent{step.Wait, std::move(strategy)});
}

void TestingUIInteractionsSystem::Run(EcsSystems&) {
    const float delta = _shared->Time.Delta;
    for (const Entity entity : Snapshot(_new)) {
        World().Get<UITestInteractionComponent>(entity).Strategy->InitializeStrategy();
        World().Add(entity, InitializedComponent{});
        World().Add(entity, DelayComponent{_initializationToTriggerDelay});
    }
    for (const Entity entity : Snapshot(_waiting)) {
        auto& delay = World().Get<DelayComponent>(entity);
        delay.Delay -= delta;
        // Zero itself is not enough, unlike in the sequencer: a delay of 0.5 with frames of 0.25
        // goes to 0.25, 0 and -0.25, and ends on the third.
        if (delay.Delay < 0) {
            World().Del<DelayComponent>(entity);
        }
    }
    for (const Entity entity : Snapshot(_ready)) {
        const auto& step = World().Get<UITestInteractionComponent>(entity);
        step.Strategy->Execute();
        // The same delay component now times the wait after the action; this mark tells it from
        // the delay before the action.
        World().Add(entity, TriggeredComponent{});
        World().Add(entity, DelayComponent{step.Wait});
    }
    for (const Entity entity : Snapshot(_acting)) {
        auto& delay = World().Get<DelayComponent>(entity);
        delay.Delay -= delta;
        if (delay.Delay < 0) {
            World().Get<UITestInteractionComponent>(entity).Strategy->TerminateStrategy();
            // InitializedComponent stays on, so the strategy is not set up a second time during
            // the pause.
            World().Del<TriggeredComponent>(entity);
            World().Del<DelayComponent>(entity);
            World().Add(entity, IntervalComponent{_stepInterval});
        }
    }
}

void DeathAfterSecondsSystem::Run(EcsSystems&) {
    // A revive ends when its screen goes, after the count-down of an advert's: a death before then would be offered
    // on a screen that is about to leave, and nothing could answer it.
    const bool reviving = static_cast<bool>(ShownRevive(*_ui));
    for (const Entity player : Snapshot(_players)) {
        if (reviving || _shared->Run.RunTime < _deathAfter) {
            // Held on until the time has come, and during a revive, so that the run does not end
            // early from another cause.
            _shared->Debug->Invincibility = true;
            continue;
        }
        _shared->Debug->Invincibility = false;
        // RunTime is not reset here, so while it stays past the limit a revived player is sent to
        // die again once the screen has gone.
        _movement.ForceTransitionToDying(player, {}, true, run::DeathReason::None);
    }
}

void ReviveWithAdsAutomaticSystem::Run(EcsSystems&) {
    if (Snapshot(_dying).empty()) {
        // With nobody dying the press is forgotten, so the next death starts without an old
        // countdown.
        _pressed = false;
        return;
    }
    if (_pressed && _closeAdvertAfter) {
        _untilClose -= _shared->Time.DeltaUnscaled;
        if (_untilClose <= 0) {
            // The first close key comes _closeAdvertAfter seconds after the click, and further
            // ones every CloseEverySeconds while somebody is still dying, in case one key had no
            // effect.
            _untilClose = CloseEverySeconds;
            PerGame<Input>().ScriptKey(ads::EditorAd::CloseKey);
        }
    }
    const Ref<run::ScreenRevive> screen = ShownRevive(*_ui);
    if (!screen) {
        return;
    }
    const Ref<Button> button = screen->ReviveWithAdsButton();
    if (button && button->Object().ActiveInHierarchy() && button->IsActiveAndEnabled() && button->Interactable) {
        button->Click();
        _pressed = true;
        // The click is repeated in each frame that the button can take it, and each one starts the
        // countdown afresh.
        _untilClose = _closeAdvertAfter.value_or(0);
    }
}

void DeclineReviveAfterSecondsSystem::Run(EcsSystems&) {
    const Ref<run::ScreenRevive> screen = ShownRevive(*_ui);
    if (!screen) {
        // Every showing of the screen gets the full time.
        _shown = 0;
        return;
    }
    _shown += _shared->Time.DeltaUnscaled;
    if (_shown >= _seconds) {
        // Should the screen stay up, the next decline comes after another full span, not in the
        // next frame.
        _shown = 0;
        screen->Decline();
    }
}

void ChangeStateAfterScenarioTimeSystem::Run(EcsSystems&) {
    const run::GameState current = _shared->State.Current;
    // Once _startIn has been seen the clock runs on through other states.
    _started = _started || current == _startIn;
    if (!_started || _fired) {
        return;
    }
    _passed += _shared->Time.Delta;
    // In state None the time still adds up but the event is held back until the first frame with
    // another state; _fired keeps it to one event.
    if (_passed >= _seconds && current != run::GameState::None) {
        _fired = true;
        _shared->Events.Push(run::StateChangeEvent{_toState});
    }
}

} // namespace kestrel::debug
