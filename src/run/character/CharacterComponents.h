#pragma once

#include "engine/animation/Animator.h"
#include "gamedata/DataTag.h"
#include "run/boards/BoardComponents.h"
#include "run/player/MovementComponents.h"

#include <map>

namespace kestrel::core {
class Pool;
} // namespace kestrel::core

namespace kestrel::run {

class RigComponent;

/// The rider's objects, which go with this component.
struct PlayerReferencesComponent {
    Ref<engine::SceneObject> SceneObject;
    Ref<engine::SceneObject> Transform;
    Ref<engine::Animator> Animator;
    std::shared_ptr<engine::AnimatorOverrideController> AnimatorOverrideController;
    Ref<run::RigComponent> RigComponent;
    std::shared_ptr<core::Pool> Pool;                          ///< Of the attached items.
    std::map<DataTag, Ref<engine::SceneObject>> AttachedItems; ///< By attach point.

    void DetachItem(DataTag attachPoint);
    void DetachItems();
    void AutoReset();
};

/// The one public picture of what the rider is doing. A `Triggered` field is set in the frame in which its state began.
struct PlayerAnimationValuesComponent {
    Vec3 Position;
    Vec3 Velocity;
    float ForwardVelocityNormalized = 0;
    bool Grounded = false;
    bool GroundedTriggered = false;
    float GroundedDuration = 0;
    float AirborneDuration = 0;
    int GroundLayer = 0;
    bool HoldingItem = false;
    bool Jumping = false;
    bool JumpingTriggered = false;
    bool Rolling = false;
    bool RollingTriggered = false;
    float RollTimeLeft = 0;
    bool Diving = false;
    bool DivingTriggered = false;
    bool Curving = false;
    bool CurvingTriggered = false;
    Lanes::Direction LaneChange{};
    Lanes::Direction LaneChangeTriggered{};
    bool Tarping = false;
    bool TarpingTriggered = false;
    bool BubbleBouncing = false;
    bool BouncingTriggered = false;
    BoardAnimationState BoardState = BoardAnimationState::Idle;
    bool Tricking = false;
    bool TrickTriggered = false;
    int TrickCombo = 0;
    bool Stumbling = false;
    bool StumblingBeginTriggered = false;
    bool StumblingEndTriggered = false;
    bool StumblingIsFlinch = false;
    StumbleSide StumblingSide{};
    StumbleDepth StumblingDepth{};
    StumbleHeight StumblingHeight{};
    bool Dying = false;
    bool DyingTriggered = false;
    bool DyingRecovering = false; ///< The death is older than this frame.
    bool DyingDead = false;
    CharacterCollision::Facing DyingFacing{};
    DeathReason DyingReason{};
    bool Reviving = false;
    bool RevivingTriggered = false;
    bool Rewinding = false;
    bool RewindingTriggered = false;
    bool RewindingPossible = false;
};

} // namespace kestrel::run
