#pragma once

#include "engine/ecs/EcsWorld.h"
#include "engine/scene/Component.h"
#include "run/effects/FxEvent.h"
#include "run/flow/GameState.h"

namespace kestrel::run {

struct SharedData;

/// The argument of a signal that changes the game's state.
class GameStateWrapper : public Asset {
public:
    GameState State{};
    KESTREL_FIELDS(State)
};

/// The argument of a signal that shows or hides a screen.
class UIScreenWrapper : public Asset {
public:
    DataTag ScreenTag;
    DataTag LayoutTag;
    bool Activate = false;
    KESTREL_FIELDS(ScreenTag, LayoutTag, Activate)
};

/// What the signals of a timeline can do to the game. Its operations throw before `Init`.
class TimelineSystemEventProducer : public Component {
public:
    void Init(SharedData& sharedData, EcsWorld& world);

    void ChangeState(const std::shared_ptr<GameStateWrapper>& gameState);
    void PlayVFX(const std::shared_ptr<FxEventObject>& fxEvent);
    void StopVFX(const std::shared_ptr<FxEventObject>& fxEvent);
    void Pause();
    /// For a screen outside the layouts. Throws when the world has no list of screen events.
    void SendScreenEvent(const std::shared_ptr<UIScreenWrapper>& screenWrapper);
    void ScreenLayout(const std::shared_ptr<UIScreenWrapper>& screenWrapper);
    void OnRevived();
    /// Has the guard posed with his catch; only during a run.
    void PositionPlayerGuardEvent();
    void ShowTrialEndScreen();
    /// As PositionPlayerGuardEvent, in any state.
    void TrialSetupCharacters();

    using Self = TimelineSystemEventProducer;
    KESTREL_METHODS(&Self::ChangeState, &Self::PlayVFX, &Self::StopVFX, &Self::Pause, &Self::SendScreenEvent,
                    &Self::ScreenLayout, &Self::OnRevived, &Self::PositionPlayerGuardEvent, &Self::ShowTrialEndScreen,
                    &Self::TrialSetupCharacters)

private:
    [[nodiscard]] SharedData& Shared() const;
    [[nodiscard]] EcsWorld& World() const;

    SharedData* _shared = nullptr;
    EcsWorld* _world = nullptr;
};

} // namespace kestrel::run
