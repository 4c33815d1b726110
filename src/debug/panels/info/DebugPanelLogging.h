#pragma once

#include "core/container/DiContainer.h"
#include "core/logging/LogChannels.h"
#include "debug/menu/IDebugMenuBuilder.h"

namespace kestrel::debug {

/// The levels of one log channel at a time, which can be switched while the game runs. Nothing is saved.
class DebugPanelLogging final : public IDebugPanel {
public:
    /// One toggle per level that the panel shows, bound to the channel shown last.
    class LevelsToggles {
    public:
        void Make(IDebugMenuBuilder& builder);
        void ShowChannel(std::shared_ptr<ILogChannel> channel);

    private:
        void Refresh();

        std::vector<std::pair<LogLevel, Ref<IDebugToggle>>> _toggles;
        std::shared_ptr<ILogChannel> _channel;
    };

    using Dependencies = Needs<>;
    DebugPanelLogging() = default;

    void BuildPanel(IDebugMenuBuilder& root) override;

private:
    std::vector<std::shared_ptr<ILogChannel>> _channels;
    std::shared_ptr<LevelsToggles> _levels = std::make_shared<LevelsToggles>();
};

} // namespace kestrel::debug
