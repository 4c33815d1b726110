#pragma once

#include "engine/assets/Asset.h"
#include "engine/ecs/Ecs.h"
#include "run/flow/SharedData.h"
#include "run/player/MovementComponents.h"
#include "run/player/MovementHelper.h"
#include "ui/library/UIInteractionStrategies.h"

// The systems that play in the player's place during a test scenario: visits of the menus in home, a death at a set
// run time, and answers to the revive offer. All waits but the offer's count the frame's scaled time.

namespace kestrel::debug {

struct UiInteractionStep {
    ui::StepType StepType = ui::StepType::None;
    float Wait = 2; ///< Seconds that the step's action lasts.
    KESTREL_FIELDS(StepType, Wait)
};

/// The menu visits of a scenario, in order, with the waits around them; seconds of game time.
class UIInteractionScenarioConfig final : public Asset {
public:
    float ScenarioWaitForLoadDelay = 5;         ///< From home being loaded to the first step.
    float StepInitializationToTriggerDelay = 1; ///< From a step being set up to its action.
    float StepsDoneDelay = 2;                   ///< After the last step.
    float StepsInterval = 1;                    ///< Between one step's end and the next.
    std::vector<UiInteractionStep> Steps;
    KESTREL_FIELDS(ScenarioWaitForLoadDelay, StepInitializationToTriggerDelay, StepsDoneDelay, StepsInterval, Steps)

    /// How long the visits take, all waits included; 0 without steps.
    [[nodiscard]] float Duration() const;
};

/// A step in progress, with the strategy that carries it out.
struct UITestInteractionComponent {
    float Wait = 0;
    std::shared_ptr<const ui::IUiInteractionStrategy> Strategy;
};
struct InitializedComponent {};
struct DelayComponent {
    float Delay = 0;
};
struct TriggeredComponent {};
struct IntervalComponent {
    float Interval = 0;
};

/// Issues the steps one at a time, each once for the life of the systems, after the wait for home to load. A wait
/// ends at 0 or below.
class TestingUITaskSequencerSystem final : public IEcsInitSystem, public IEcsRunSystem {
public:
    explicit TestingUITaskSequencerSystem(std::shared_ptr<const UIInteractionScenarioConfig> config)
        : _config(std::move(config)) {}

    void Init(EcsSystems&) override;
    void Run(EcsSystems&) override;

private:
    std::shared_ptr<const UIInteractionScenarioConfig> _config;
    int _stepIndex = 0;
    EcsShared<run::SharedData> _shared{this};
    EcsFilter<UITestInteractionComponent> _steps{this};
    EcsFilter<DelayComponent, Without<UITestInteractionComponent>> _waits{this};
    EcsFilter<UITestInteractionComponent, IntervalComponent> _pausing{this};
};

/// Takes each step through set-up, action and end, then starts its pause. A wait ends strictly below 0.
class TestingUIInteractionsSystem final : public IEcsRunSystem {
public:
    TestingUIInteractionsSystem(float initializationToTriggerDelay, float stepInterval)
        : _initializationToTriggerDelay(initializationToTriggerDelay), _stepInterval(stepInterval) {}

    void Run(EcsSystems&) override;

private:
    float _initializationToTriggerDelay;
    float _stepInterval;
    EcsShared<run::SharedData> _shared{this};
    EcsFilter<UITestInteractionComponent, Without<InitializedComponent>> _new{this};
    EcsFilter<UITestInteractionComponent, InitializedComponent, DelayComponent, Without<TriggeredComponent>> _waiting{
        this};
    EcsFilter<UITestInteractionComponent, Without<TriggeredComponent>, Without<DelayComponent>,
              Without<IntervalComponent>>
        _ready{this};
    EcsFilter<UITestInteractionComponent, TriggeredComponent, DelayComponent> _acting{this};
};

/// Keeps the rider from dying until that much run time has passed, and from then on puts it into a death that can be
/// revived in every frame in which it is not dying, once a revive has finished.
class DeathAfterSecondsSystem final : public IEcsRunSystem {
public:
    explicit DeathAfterSecondsSystem(float deathAfter = 10) : _deathAfter(deathAfter) {}

    void Run(EcsSystems&) override;

private:
    float _deathAfter;
    EcsShared<run::SharedData> _shared{this};
    run::MovementHelper _movement{this};
    EcsFilter<run::Player, run::Speed, run::Velocity, Without<run::Dying>> _players{this};
    EcsWorldRef _ui{this, "ui"};
};

/// Presses the revive offer's advert button whenever it can be pressed. Given the seconds of real time that the
/// simulated advert takes to come and run, it then closes the advert as the player would, with its key, once a
/// second from then until the rider is up again.
class ReviveWithAdsAutomaticSystem final : public IEcsRunSystem {
public:
    explicit ReviveWithAdsAutomaticSystem(std::optional<float> closeAdvertAfter = std::nullopt)
        : _closeAdvertAfter(closeAdvertAfter) {}

    void Run(EcsSystems&) override;

private:
    static constexpr float CloseEverySeconds = 1;

    std::optional<float> _closeAdvertAfter;
    bool _pressed = false;
    float _untilClose = 0;
    EcsShared<run::SharedData> _shared{this};
    EcsFilter<run::Player, run::Dying> _dying{this};
    EcsWorldRef _ui{this, "ui"};
};

/// Turns down a revive offer that nothing has answered within that many seconds of real time, so that a run of a
/// scenario in which nobody taps ends.
class DeclineReviveAfterSecondsSystem final : public IEcsRunSystem {
public:
    explicit DeclineReviveAfterSecondsSystem(float seconds = 3) : _seconds(seconds) {}

    void Run(EcsSystems&) override;

private:
    float _seconds;
    float _shown = 0;
    EcsShared<run::SharedData> _shared{this};
    EcsWorldRef _ui{this, "ui"};
};

/// Asks for a state once that much game time has passed since the first frame of `startIn`, whatever the states in
/// between, so that a scenario of many runs ends after its duration. Belongs to the group that runs in every state,
/// and asks only while a state is active.
class ChangeStateAfterScenarioTimeSystem final : public IEcsRunSystem {
public:
    ChangeStateAfterScenarioTimeSystem(float seconds, run::GameState toState, run::GameState startIn)
        : _seconds(seconds), _toState(toState), _startIn(startIn) {}

    void Run(EcsSystems&) override;

private:
    float _seconds;
    run::GameState _toState;
    run::GameState _startIn;
    float _passed = 0;
    bool _started = false;
    bool _fired = false;
    EcsShared<run::SharedData> _shared{this};
};

} // namespace kestrel::debug
