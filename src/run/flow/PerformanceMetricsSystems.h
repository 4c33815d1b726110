#pragma once

#include "core/metrics/MetricBuffers.h"
#include "engine/ecs/Ecs.h"

namespace kestrel::run {

/// Frame times in milliseconds, on the one metrics entity.
struct MetricsFramerate {
    static constexpr int WindowSize = 256;
    static constexpr float LongestFrame = 300;
    static constexpr int Buckets = 1024;

    float Last = 0;
    MetricBufferWindow Window{WindowSize};
    MetricBufferHistogram HistogramAll{{0, LongestFrame}, Buckets};
    MetricBufferHistogram HistogramState{{0, LongestFrame}, Buckets}; ///< Since the game state last changed.
};

class PerformanceMetricsSystem final : public IEcsInitSystem, public IEcsRunSystem, public IEcsDestroySystem {
public:
    void Init(EcsSystems&) override;
    void Run(EcsSystems& systems) override;
    void Destroy(EcsSystems&) override;
};

/// Writes the frame rates of the run that has just ended into its data.
class PerformanceMetricsEstimateRunSystem final : public IEcsInitSystem {
public:
    void Init(EcsSystems& systems) override;
};

} // namespace kestrel::run
