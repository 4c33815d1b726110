#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Ref.h"
#include "run/flow/SharedData.h"

namespace kestrel::run {

struct AudioConfig;
class FxConfig;
struct PlayerMovementConfig;
struct StatsConfig;

struct PlayerStepConfigs {
    std::shared_ptr<PlayerMovementConfig> Movement;
    std::shared_ptr<StatsConfig> Stats;
    std::shared_ptr<AudioConfig> Audio;
    std::shared_ptr<FxConfig> Fx;
};

/// The sixteen stages of the rider's fixed step, sorted. `levelMover` is the track's stage, which comes first.
[[nodiscard]] std::shared_ptr<EcsSystems> BuildPlayerSteps(EcsWorld& world, SharedData& shared, EcsSystemPtr levelMover,
                                                           const PlayerStepConfigs& configs);

/// Runs its steps once for every 1/120 s of game time, however many that makes in a frame.
///
/// Frames do not end on steps, so between two frames the rider's scene object is shown part of the way through the
/// last step. `Position` is always where he really is.
class PlayerFixedTimestepSystem final : public IEcsInitSystem, public IEcsRunSystem, public IEcsDestroySystem {
public:
    explicit PlayerFixedTimestepSystem(std::shared_ptr<EcsSystems> steps) : _subsystems(std::move(steps)) {}

    void Init(EcsSystems&) override;
    void Run(EcsSystems&) override;
    void Destroy(EcsSystems&) override;

private:
    /// Puts the rider's object where the last step left it.
    void ReturnToSimulation();

    EcsShared<SharedData> _shared{this};
    std::shared_ptr<EcsSystems> _subsystems;
    float _accumulator = 0;
    Ref<SceneObject> _body;
    Vec3 _beforeStep;
    Vec3 _afterStep;
    Vec3 _shown;
};

} // namespace kestrel::run
