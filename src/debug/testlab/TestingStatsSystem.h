#pragma once

#include "core/build/BuildDetails.h"
#include "core/ecs/SystemPhases.h"
#include "debug/systems/overlays/ScreenDebugStats.h"
#include "debug/testlab/TestingMetricsSystem.h"
#include "run/flow/SharedData.h"

namespace kestrel::debug {

/// Keeps the test's label, what it measures, the quality level, the run's time and the build on the stats overlay,
/// redrawn ten times a second, in every state.
class TestingStatsSystem final : public IEcsLoadSystem, public IEcsRunSystem, public IEcsDestroySystem {
public:
    static constexpr std::string_view Template = "ui/screens/debug/TestingStats";

    TestingStatsSystem(core::BuildDetails build, std::optional<std::string> label, TestingMetrics metrics)
        : _build(std::move(build)), _label(std::move(label)), _metrics(metrics) {}

    Task<> Load(EcsSystems&) override;
    void Run(EcsSystems&) override;
    void Destroy(EcsSystems&) override;

    /// The eight lines, drawn whatever statistics the debug settings enable: "name: value", the value in white.
    [[nodiscard]] std::vector<StatRenderer> Renderers() const;
    [[nodiscard]] const Ref<ScreenDebugStats>& Screen() const { return _screen; }

private:
    static constexpr float UpdateInterval = 0.1f;

    core::BuildDetails _build;
    std::optional<std::string> _label;
    TestingMetrics _metrics;
    Ref<ScreenDebugStats> _screen;
    float _remaining = 0;
    EcsShared<run::SharedData> _shared{this};
};

} // namespace kestrel::debug
