#pragma once

#include "core/logging/Log.h"
#include "core/scene/MonoProvider.h"
#include "engine/ecs/Ecs.h"
#include "run/track/objects/LevelObjectComponents.h"

namespace kestrel::run {

class PlayerMoveStep;
struct PlayerMovementConfig;
struct SharedData;

/// Places every Mover for the rider's progress. It is the first of the rider's fixed steps.
class LevelMoverStep final : public IEcsRunSystem {
public:
    explicit LevelMoverStep(Log logger = Log::Null) : _logger(std::move(logger)) {}
    void Run(EcsSystems& systems) override;

private:
    EcsRunBefore<PlayerMoveStep> _before{this, EcsOrder::Optional};
    Log _logger;
};

class RelativePositionActionSpeedBasedUpdateSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

class RelativePositionEnablerUpdateSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

/// Gives the rider the height cap of the chunk that it is in.
class SetLevelGeneratorVariablesSystem final : public IEcsRunSystem {
public:
    explicit SetLevelGeneratorVariablesSystem(std::shared_ptr<PlayerMovementConfig> config)
        : _config(std::move(config)) {}
    void Run(EcsSystems& systems) override;

private:
    std::shared_ptr<PlayerMovementConfig> _config;
};

/// Carries out each toggle request that the rider has triggered, once.
class ToggleSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;

private:
    void Toggle(DataTag tag);
};

/// Sets the animator triggers that were asked for.
class AnimatedSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

/// Remembers in the profile where the run ended, so that the next one starts in the following district.
class CleanupDistrictSystem final : public IEcsInitSystem {
public:
    void Init(EcsSystems& systems) override;

private:
    EcsShared<SharedData> _shared{this};
};

/// A provider whose component measures from the provider's own object.
template <class T>
class OwnTransformProvider final : public MonoProvider<T> {
public:
    void Convert(Entity entity, EcsWorld& world) override {
        world.Replace(entity, this->Value).Transform = this->Object();
    }
};
using RelativePositionActionSpeedBasedComponentProvider =
    OwnTransformProvider<RelativePositionActionSpeedBasedComponent>;
using RelativePositionEnablerComponentProvider = OwnTransformProvider<RelativePositionEnablerComponent>;

} // namespace kestrel::run
