/*
 * Lets one log channel be picked and its levels be switched bit by bit. BuildPanel sorts the
 * channels by name, fills the dropdown, makes the toggles and then shows the first channel; a
 * later choice goes to ShowChannel, which binds the same toggles to the chosen channel. Make has
 * to come before ShowChannel, which works on the toggles made by then.
 */
#include "debug/panels/info/DebugPanelLogging.h"

#include "engine/base/StableSort.h"

namespace kestrel::debug {

void DebugPanelLogging::LevelsToggles::Make(IDebugMenuBuilder& builder) {
    const std::shared_ptr<IDebugMenuBuilder> group = builder.Group();
    const std::pair<LogLevel, std::string_view> levels[] = {{LogLevel::Error, "Error"},
                                                            {LogLevel::Warning, "Warning"},
                                                            {LogLevel::Info, "Info"},
                                                            {LogLevel::Debug, "Debug"}};
    for (const auto& [level, name] : levels) {
        _toggles.emplace_back(level, group->Toggle(name));
    }
}

void DebugPanelLogging::LevelsToggles::ShowChannel(std::shared_ptr<ILogChannel> channel) {
    _channel = std::move(channel);
    for (const auto& [bit, toggle] : _toggles) {
        // The handler shares ownership of the channel, but the bare `this` requires the toggles
        // object to outlive the handler.
        toggle->onChange().Bind([this, channel = _channel, bit](bool on) {
            // The level is a set of bits, read afresh at each change so that the others are kept:
            // with Error and Warning on, switching Warning off leaves Error.
            const LogLevel level = channel->Level();
            channel->SetLevel(on ? level | bit
                                 : static_cast<LogLevel>(static_cast<int32_t>(level) & ~static_cast<int32_t>(bit)));
            Refresh();
            return on;
        });
    }
    Refresh();
}

void DebugPanelLogging::LevelsToggles::Refresh() {
    for (const auto& [bit, toggle] : _toggles) {
        toggle->SetToggled((_channel->Level() & bit) != LogLevel::None);
    }
}

void DebugPanelLogging::BuildPanel(IDebugMenuBuilder& root) {
    _channels = LogChannels::GetChannels();
    StableSort(_channels, [](const std::shared_ptr<ILogChannel>& channel) { return std::string(channel->Name()); });
    const std::shared_ptr<IDebugMenuBuilder> group = root.Group();
    group->Header("Logging Channels");
    group->Dropdown([this](IDebugDropdown& dropdown) {
        std::vector<DebugItem> items;
        for (const std::shared_ptr<ILogChannel>& channel : _channels) {
            items.emplace_back(std::string(channel->Name()), std::string(channel->Name()));
        }
        dropdown.SetItems(std::move(items));
        // The handler shares ownership of the channels and toggles, and takes the first channel of
        // the chosen name.
        dropdown.onChange().Bind([channels = _channels, levels = _levels](const std::string& name) {
            for (const std::shared_ptr<ILogChannel>& channel : channels) {
                if (channel->Name() == name) {
                    levels->ShowChannel(channel);
                    break;
                }
            }
        });
    });
    _levels->Make(*group);
    // With no channels the toggles are made but stay unbound.
    if (!_channels.empty()) {
        _levels->ShowChannel(_channels.front());
    }
}

} // namespace kestrel::debug
