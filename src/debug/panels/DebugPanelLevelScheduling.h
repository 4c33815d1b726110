#pragma once

#include "debug/menu/IDebugMenuBuilder.h"
#include "run/flow/SharedData.h"

namespace kestrel::run {
class IGameModeService;
class ISchedulersProvider;
struct SchedulerDebugEntry;
} // namespace kestrel::run

namespace kestrel::debug {

/// Prepares the scheduling override of the debug settings (seed, scheduler, districts), which the endless entry uses
/// while it is switched on, and enters the endless mode anew. It redraws itself when the switch or the scheduler
/// changes; everything it shows comes from the four settings.
class DebugPanelLevelScheduling final : public IDebugPanel {
public:
    DebugPanelLevelScheduling(run::SharedData& shared, run::IGameModeService& gamemode,
                              const run::ISchedulersProvider& schedulers);

    void BuildPanel(IDebugMenuBuilder& root) override;
    void RebuildPanel(IDebugMenuBuilder& builder);

    /// The seed that a text gives, in decimal, or "random" for none.
    [[nodiscard]] static std::string PresentSeedFromString(const std::optional<std::string>& input);
    [[nodiscard]] static std::string Wrap(DataTag tag) { return std::to_string(tag.Id()); }
    /// `DataTag::None` for a text that is not a whole number.
    [[nodiscard]] static DataTag Unwrap(std::string_view text);

private:
    void BuildInfinitePanel(IDebugMenuBuilder& panel, const run::SchedulerDebugEntry& entry);
    void BuildChunksetPanel(IDebugMenuBuilder& panel, const run::SchedulerDebugEntry& entry);

    run::SharedData& _shared;
    std::shared_ptr<core::DebugSettings> _debug; ///< The settings of the moment the panel was made.
    run::IGameModeService& _gamemode;
    const run::ISchedulersProvider& _schedulers;
    std::shared_ptr<IDebugMenuBuilder> _content; ///< The foldout's items, which the handlers redraw.
};

} // namespace kestrel::debug
