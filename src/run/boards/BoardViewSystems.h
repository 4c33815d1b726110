#pragma once

#include "core/ecs/EcsRelationship.h"
#include "engine/ecs/Ecs.h"
#include "net/assets/BundleHelper.h"
#include "run/audio/AudioComponents.h"

namespace kestrel::economy {
class IBoardService;
} // namespace kestrel::economy

namespace kestrel::run {

class PlayerMovementAnimationValuesSystem;

/// Loads the selected board when a run starts and hangs its models, still hidden, on the rider.
class BoardCreateSystem final : public IEcsRunSystem, public IEcsDestroySystem {
public:
    struct BoardStaged {};

    explicit BoardCreateSystem(economy::IBoardService& boards) : _boards(boards) {}

    void Run(EcsSystems& systems) override;
    void Destroy(EcsSystems& systems) override;

private:
    void StageBoard(Entity player);
    void CreateBoard(Entity player);

    economy::IBoardService& _boards;
    net::BundleHelper _bundles{this};
};

/// Shows the board on the rider's back or under the feet, and sets its trails.
class BoardAnimationSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;

private:
    EcsRunAfter<PlayerMovementAnimationValuesSystem> _after{this};
};

/// The board's sounds, and a riding loop that follows the rider's movement.
class BoardAudioSystem final : public IEcsRunSystem, public IEcsDestroySystem {
public:
    explicit BoardAudioSystem(economy::IBoardService& boards) : _boards(boards) {}

    void Run(EcsSystems& systems) override;
    void Destroy(EcsSystems& systems) override;

private:
    void StartRidingLoop(Entity player);
    void StopRidingLoop(Entity player);
    [[nodiscard]] float GetMovementValue(Entity player) const;
    [[nodiscard]] float GetStumbleValue(Entity player) const;
    [[nodiscard]] float GetWaterValue(Entity player) const;

    economy::IBoardService& _boards;
    std::shared_ptr<AudioParameters> _parameters = std::make_shared<AudioParameters>();
    EcsRelationship<AudioUpdateComponent> _loops{this};
};

} // namespace kestrel::run
