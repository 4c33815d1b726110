#pragma once

#include "core/ecs/SystemPhases.h"
#include "debug/systems/overlays/ScreenDebugStats.h"
#include "run/flow/SharedData.h"

namespace kestrel::debug {

/// The run's statistics in the lower left: those that `StatsEnabled` names, while `ShowStats` is on, redrawn ten
/// times a second.
class DebugStatsSystem final : public IEcsLoadSystem, public IEcsRunSystem, public IEcsDestroySystem {
public:
    static constexpr std::string_view Template = "ui/screens/debug/DebugStats";
    static constexpr float UpdateInterval = 0.1f;

    /// One renderer per statistic.
    explicit DebugStatsSystem(std::vector<StatRenderer> renderers) : _renderers(std::move(renderers)) {}

    Task<> Load(EcsSystems&) override;
    void Run(EcsSystems&) override;
    void Destroy(EcsSystems&) override;

    [[nodiscard]] const Ref<ScreenDebugStats>& Screen() const { return _screen; }

private:
    std::vector<StatRenderer> _renderers;
    EcsShared<run::SharedData> _shared{this};
    Ref<ScreenDebugStats> _screen;
    float _remaining = 0;
};

} // namespace kestrel::debug
