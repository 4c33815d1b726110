#pragma once

#include "engine/ecs/Ecs.h"

namespace kestrel::economy {
class IBoardService;
} // namespace kestrel::economy

namespace kestrel::run {

enum class BoardStateChangeReason;
struct SharedData;

/// Gives the player the selected board's score multiplier.
class BoardConfigInitSystem final : public IEcsInitSystem {
public:
    explicit BoardConfigInitSystem(economy::IBoardService& boards) : _boards(boards) {}

    void Init(EcsSystems& systems) override;

private:
    economy::IBoardService& _boards;
};

/// The board's energy: fills it from pickups, drains it during a ride, and answers the tap.
class BoardChargeSystem final : public IEcsInitSystem, public IEcsRunSystem {
public:
    explicit BoardChargeSystem(economy::IBoardService& boards) : _boards(boards) {}

    void Init(EcsSystems& systems) override;
    void Run(EcsSystems& systems) override;

private:
    economy::IBoardService& _boards;
};

/// Starts the rides that the BoardChargeSystem has granted, and ends them after a crash or without energy.
class BoardRideSystem final : public IEcsInitSystem, public IEcsRunSystem {
public:
    void Init(EcsSystems& systems) override;
    void Run(EcsSystems& systems) override;

private:
    void ActivateBoard(Entity player, SharedData& shared);
    void DeactivateBoard(Entity player, BoardStateChangeReason reason, SharedData& shared);
};

} // namespace kestrel::run
