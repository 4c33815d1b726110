#pragma once

#include "engine/ecs/Ecs.h"
#include "run/character/CharacterConfigs.h"

namespace kestrel::run {

/// Builds the guard and his dog as a run is about to start.
class GuardCharacterCreateSystem final : public IEcsInitSystem {
public:
    explicit GuardCharacterCreateSystem(std::shared_ptr<CharacterDataConfig> guardDataConfig)
        : _config(std::move(guardDataConfig)) {}
    void Init(EcsSystems& systems) override;

private:
    std::shared_ptr<CharacterDataConfig> _config;
};

class GuardCharacterDestroySystem final : public IEcsInitSystem {
public:
    void Init(EcsSystems& systems) override;
};

} // namespace kestrel::run
