#pragma once

#include "engine/ecs/Ecs.h"
#include "run/flow/IGameModeService.h"

namespace kestrel::debug {

/// Prepares a test-lab run, with its fixed seed, rider, district and chunks, in place of an endless one.
class ConfigureGameForTestlab final : public IEcsInitSystem {
public:
    ConfigureGameForTestlab(run::IGameModeService& service, run::TestlabGameModeSettings settings)
        : _service(service), _settings(std::move(settings)) {}

    void Init(EcsSystems&) override { _service.EnterTestlabGameMode(_settings); }

private:
    run::IGameModeService& _service;
    run::TestlabGameModeSettings _settings;
};

} // namespace kestrel::debug
