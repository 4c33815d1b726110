#pragma once

#include "engine/ecs/Entity.h"
#include "engine/scene/Ref.h"

#include <boost/describe/enum.hpp>

namespace kestrel::engine {
class Sprite;
} // namespace kestrel::engine

namespace kestrel::run {

class BoardController;
class BoardTrailsController;

enum class ChargeState { Charging, Full, Draining, Disabled };
BOOST_DESCRIBE_ENUM(ChargeState, Charging, Full, Draining, Disabled)

/// `Activated` and `Lost` only ever stand in `BoardRideComponent::LastState`.
enum class BoardState { Charging, Charged, Riding, Activated, Deactivated, Lost };
BOOST_DESCRIBE_ENUM(BoardState, Charging, Charged, Riding, Activated, Deactivated, Lost)

enum class BoardStateChangeReason { EnergyPickedUp, BatteryPickedUp, Activated, Collision, EnergyEmpty, Death, Revive };
BOOST_DESCRIBE_ENUM(BoardStateChangeReason, EnergyPickedUp, BatteryPickedUp, Activated, Collision, EnergyEmpty, Death,
                    Revive)

/// What the board's model, trails and sound are to do in this frame.
enum class BoardAnimationState { Idle, Charged, Activated, Riding, Expired, Destroyed, Deactivated };
BOOST_DESCRIBE_ENUM(BoardAnimationState, Idle, Charged, Activated, Riding, Expired, Destroyed, Deactivated)

/// The energy of the player's board.
struct BoardChargeComponent {
    ChargeState State = ChargeState::Charging;
    float Energy = 0;
    float EnergyRequired = 0;
    float EnergyGainScale = 0;
    bool WarnNotFull = false;    ///< For the frame of a tap that came too early.
    bool ForceActivated = false; ///< For the frame in which a debug setting charged the board.
    float EnergyDrainPerSecond = 0;
    float EnergyDrainPerSecondOnBattery = 0;
    bool HasBattery = false; ///< While there is more energy than a charge requires.

    [[nodiscard]] float MaxEnergy() const { return HasBattery ? EnergyRequired * 2 : EnergyRequired; }
    void SetEnergy(float value) {
        Energy = value < 0 ? 0 : std::min(value, MaxEnergy());
        UpdateBattery();
    }
    void AddEnergy(float amount) { SetEnergy(Energy + amount); }
    void DrainEnergy(float amount) {
        Energy = Energy - amount > 0 ? Energy - amount : 0;
        UpdateBattery();
    }
    void ActivateBattery() {
        HasBattery = true;
        Energy = MaxEnergy();
    }
    void UpdateBattery() { HasBattery = Energy > EnergyRequired; }
};

struct BoardRideComponent {
    int RemainingCollisions = 0;
    BoardState State = BoardState::Charging;
    BoardState LastState = BoardState::Charging; ///< What befell the board when its system last ran.
    BoardStateChangeReason LastLostReason{};

    [[nodiscard]] bool IsRiding() const { return State == BoardState::Riding; }
};

struct BoardActiveTimeComponent {
    float ActivationTime = 0;
};

/// The score multiplier while riding.
struct BoardConfigComponent {
    float Multiplier = 0;
};

/// The board's objects on the rider, which go with this component.
struct BoardReferencesComponent {
    Ref<run::BoardController> BoardController;
    Ref<run::BoardTrailsController> BoardTrailsController;
    Ref<SceneObject> BoardOnBackInstance;

    void AutoReset();
};

/// The board's picture, for the in-run screen.
struct BoardSpriteUpdateComponent {
    std::shared_ptr<engine::Sprite> Sprite;
};

/// The board is filled again, once, when its energy runs out.
struct PlayerExtraBoardOnExpireComponent {};

/// A frame event.
struct BoardStateChangeEvent {
    BoardState State = BoardState::Charging;
    BoardStateChangeReason Reason{};
    run::ChargeState ChargeState = ChargeState::Charging;
};

/// A frame event: the charge has granted a ride.
struct ActivateBoardEvent {
    engine::Entity Entity = NoEntity;
};

/// A frame event: an extra board was won, or with `Activate` false used up.
struct AddExtraBoardEvent {
    bool Activate = false;
};

} // namespace kestrel::run
