#pragma once

#include "core/container/DiContainer.h"
#include "engine/ecs/Ecs.h"
#include "profile/settings/PlayerSettingsService.h"
#include "run/flow/PerformanceMetricsSystems.h"
#include "run/flow/SharedData.h"
#include "run/quality/Quality.h"

namespace kestrel::run {

struct GameQualityComponent {
    float TimeSinceStartMeasuring = 0;
};

/// Once per install, measures the frame rate at the start of a run, and lowers the quality if the device is too slow.
class GameQualitySystem final : public IEcsInitSystem, public IEcsRunSystem, public IEcsDestroySystem {
public:
    using Dependencies = Needs<QualityConfig&, profile::PlayerSettingsService&>;
    GameQualitySystem(const QualityConfig& config, profile::PlayerSettingsService& settings)
        : _config(config), _settings(settings) {}

    void Init(EcsSystems& systems) override;
    void Run(EcsSystems& systems) override;
    void Destroy(EcsSystems& systems) override;

private:
    [[nodiscard]] bool IsChecked() const;
    void Judge(const MetricBufferHistogram& frameTimes);

    const QualityConfig& _config;
    profile::PlayerSettingsService& _settings;
    EcsShared<SharedData> _shared{this};
    EcsFilter<GameQualityComponent> _measuring{this};
    EcsFilter<MetricsFramerate> _metrics{this};
};

} // namespace kestrel::run
