#pragma once

#include "engine/base/Math.h"
#include "engine/ecs/Entity.h"
#include "engine/scene/Ref.h"
#include "run/flow/GameState.h"
#include "ui/library/TouchTracker.h"

/// The frame events of the run's flow and of the rider, pushed into `SharedData::Events`.
namespace kestrel::run {

struct SharedData;
using ui::Gesture;

/// The last one of a frame is carried out at its end.
struct StateChangeEvent {
    GameState NextState = GameState::None;
};

struct GamePausedEvent {};
struct GameUnpausedEvent {};
/// A pause that came up as the rider fell, and so never held the game, went again: what it silenced is heard at once.
struct GamePauseWithdrawnEvent {};
/// The player gave up at the pause screen.
struct EndRunEvent {};

/// Also marks the entity of the trigger that ends a trial.
struct TrialEndEvent {
    void Push(SharedData& shared) const;
};

enum class DeathReason { None, Terminated, Water };
BOOST_DESCRIBE_ENUM(DeathReason, None, Terminated, Water)

/// A death that nothing absorbed and no rewind undoes.
struct DeathEvent {
    bool CanRevive = false;
    DeathReason Reason = DeathReason::None;
    bool CanReviveWithAd = false;

    [[nodiscard]] bool IsRevivable() const { return CanRevive && Reason != DeathReason::Terminated; }
};

/// The answer to the revive offer.
struct ReviveEvent {
    bool Revived = false;
    int Price = 0;
    bool RevivedWithKeys = false;
};

/// Removes the obstacle that was hit or, without one, the obstacles around `Position`.
struct DespawnEvent {
    Ref<SceneObject> Root;
    Vec3 Position;
};

struct GestureEvent {
    ui::Gesture Gesture = Gesture::None;
    bool WasOverUI = false; ///< Where the touch began.
    Vec2 Began;
    Vec2 Ended;

    [[nodiscard]] std::string ToString() const;
};

/// How far the rider moved in this frame.
struct PositionChangedEvent {
    Vec3 PositionOffset;
};

/// Score that a perk adds to the run.
struct ScoreEvent {
    int Score = 0;
};

struct BubbleBounced {
    float Score = 0;
};

/// A steam vent threw the rider.
struct ForceJumpActivated {};

struct TryActivateBoardEvent {
    engine::Entity Entity = NoEntity;
};

/// Marks the one entity that stands for the game itself.
struct GameComponent {};

/// Pushed into the game entity's event list: rider and guard are to take their end-of-run pose.
struct EndRunPositionEvent {};

} // namespace kestrel::run
