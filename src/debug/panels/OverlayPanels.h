#pragma once

#include "debug/menu/IDebugMenuBuilder.h"
#include "debug/systems/DebugConfig.h"
#include "run/flow/SharedData.h"

namespace kestrel::debug {

/// RUN STATS: the stats overlay's switch and one toggle per statistic.
class DebugPanelStats final : public IDebugPanel {
public:
    explicit DebugPanelStats(run::SharedData& shared) : _shared(shared) {}
    void BuildPanel(IDebugMenuBuilder& root) override;

private:
    run::SharedData& _shared;
    std::vector<Ref<IDebugToggle>> _toggles;
};

/// FRAME DELAY: holds frames back to a target rate.
class DebugPanelFrameDelay final : public IDebugPanel {
public:
    explicit DebugPanelFrameDelay(run::SharedData& shared) : _shared(shared) {}
    void BuildPanel(IDebugMenuBuilder& root) override;

private:
    run::SharedData& _shared;
};

/// TIME SCALE: from a standstill to four times normal speed. Choosing "Pause" stops time without pausing the game.
class DebugPanelTimescale final : public IDebugPanel {
public:
    struct Option {
        std::string_view Id;
        std::string_view Name;
        float Scale;
    };
    static constexpr Option Options[] = {
        {"pause", "Pause", 0},  {"slow", "Slow", 0.5f},       {"normal", "Normal", 1},
        {"fast", "Fast", 1.5f}, {"veryfast", "Very Fast", 2}, {"ludicrous", "Ludicrous Speed", 4},
    };

    explicit DebugPanelTimescale(run::SharedData& shared) : _shared(shared) {}
    void BuildPanel(IDebugMenuBuilder& root) override;

private:
    run::SharedData& _shared;
};

/// SPAWNS: how far ahead objects appear, and which of them a touch on the run drops.
class DebugSpawnPanel final : public IDebugPanel {
public:
    DebugSpawnPanel(std::vector<DebugConfig::SpawnSetting> spawns, run::SharedData& shared)
        : _spawns(std::move(spawns)), _shared(shared) {}
    void BuildPanel(IDebugMenuBuilder& root) override;

private:
    std::vector<DebugConfig::SpawnSetting> _spawns;
    run::SharedData& _shared;
};

} // namespace kestrel::debug
