#pragma once

#include "core/ecs/EcsPackedEntityMapping.h"
#include "engine/ecs/Ecs.h"
#include "run/flow/RunEvents.h"
#include "run/player/CharacterCollision.h"

/// What the player entity carries besides its movement.
namespace kestrel::run {

/// A gesture that waits a moment for its move to become possible.
struct GracefulGesture {
    Gesture Kind = Gesture::None;
    float RemainingSeconds = 0;
    bool WasOverUI = false;

    [[nodiscard]] bool IsActive() const { return Kind != Gesture::None; }
    /// The gesture that much older; none once its time is up.
    [[nodiscard]] GracefulGesture operator-(float seconds) const;
    [[nodiscard]] std::string ToString() const;
};

struct PlayerInputComponent {
    GracefulGesture Gesture; ///< The last one not yet used.
    /// By gesture: the game time until which it is held back.
    std::array<float, static_cast<int>(Gesture::DoubleTap) + 1> BlockedGestures{};

    void AddBlockedGesture(ui::Gesture gesture, float blockUntil) {
        BlockedGestures[static_cast<int>(gesture)] = blockUntil;
    }
    void UnblockGesture(ui::Gesture gesture) { AddBlockedGesture(gesture, 0); }
    [[nodiscard]] bool IsBlocked(ui::Gesture gesture, float now) const {
        return BlockedGestures[static_cast<int>(gesture)] > now;
    }
};

/// The contacts of the last fixed step.
struct PlayerCollisionsComponent {
    std::vector<HitData> Hits;

    /// Makes room, so that the steps need not.
    void Setup();
    void Cleanup() { Hits.clear(); }
};

enum class TriggerState { Entered = 1, Stayed = 2, Exited = 4 };
KESTREL_FLAGS(TriggerState)

/// The level objects whose triggers the rider is in, or has just left.
struct PlayerTriggersComponent {
    static constexpr TriggerState Inside = TriggerState::Entered | TriggerState::Stayed;

    EcsPackedEntityMapping<TriggerState> Entities;

    /// The first of them that has a `T` and is in one of the states; NoEntity when there is none.
    template <class T>
    [[nodiscard]] Entity FirstEntityInPoolByStateMask(TriggerState mask, EcsWorld& world) const {
        for (const auto& [packed, state] : Entities) {
            const auto entity = packed.Unpack(world);
            if (HasAnyFlag(state, mask) && entity && world.Has<T>(*entity)) {
                return *entity;
            }
        }
        return NoEntity;
    }
};

/// Times the prompt to ride a charged board.
struct BoardFeedbackComponent {
    float TimeSinceCharged = 0;
    float LastTimeShown = 0;
    bool ShowPrompt = false; ///< Cleared by the display when it shows the prompt.
};

} // namespace kestrel::run
