#pragma once

#include "core/util/LogRange.h"
#include "debug/menu/IDebugMenuBuilder.h"
#include "run/flow/SharedData.h"

namespace kestrel::debug {

/// The switches of the performance overlays: the frame-time figures and their spike threshold, the level-generation
/// events and their filter, and the frame-rate and memory graphs.
class DebugPanelPerformance final : public IDebugPanel {
public:
    explicit DebugPanelPerformance(run::SharedData& shared) : _shared(shared) {}
    void BuildPanel(IDebugMenuBuilder& root) override;

    /// Milliseconds of the event filter along its slider.
    static inline const core::LogRange FilterThreshold{0, 10, 50};

private:
    run::SharedData& _shared;
};

} // namespace kestrel::debug
