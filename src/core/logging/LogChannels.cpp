/*
 * Keeps the log channels and the table of named loggers over them, one set for each game, or one
 * for the process when no runtime exists. The first use of a logger builds the table, which asks
 * for every channel by name; each new one enters the registry and takes its level from the
 * settings, if they name it. The table then masks the levels of all channels registered so far.
 * From there a line passes from the handle to its channel, which checks its level flags before it
 * writes to the engine's log.
 */
#include "core/logging/LogChannels.h"

#include "core/logging/LogChannelSettings.h"
#include "core/logging/Logs.h"
#include "core/settings/Settings.h"
#include "engine/base/EngineLog.h"
#include "engine/base/Runtime.h"

#include <algorithm>
#include <mutex>

namespace kestrel::core {
namespace {

/// The current game's T; tools that run outside a game share one.
template <class T>
T& GameOrProcessWide() {
    // The two instances are separate: a channel registered before a runtime exists is not found in
    // the registry used once one does.
    if (Runtime::Exists()) {
        return PerGame<T>();
    }
    static T shared;
    return shared;
}

// Lock guards both other members. It is recursive because Engine calls Register while holding it,
// and because reading the settings inside Register may come back here on the same thread.
struct Registry {
    std::recursive_mutex Lock;
    std::vector<std::shared_ptr<ILogChannel>> Channels;
    std::shared_ptr<const LogChannelSettings> Overrides;

    [[nodiscard]] std::shared_ptr<ILogChannel> Find(std::string_view name) const {
        const auto found = std::ranges::find(Channels, name, &ILogChannel::Name);
        return found == Channels.end() ? nullptr : *found;
    }
};

struct LogTable {
    // A name that is already registered yields the existing channel, and the level given here is
    // then ignored.
    static Log Make(std::string_view name, LogLevel level = Logs::Level) {
        return Log(LogChannels::Engine(name, level));
    }

    LogTable() {
        // The members below are initialised before this body runs, so their channels are already
        // registered and get masked too. The mask only removes flags: a channel at Error (1) stays
        // at 1, since 1 & 3 = 1.
        for (const auto& channel : LogChannels::GetChannels()) {
            channel->SetLevel(channel->Level() & Logs::ReleaseLevel);
        }
    }

    // Members are initialised in the order of declaration, which is therefore the order in which
    // new channels enter the registry.
    Log Default = Make("default");
    Log Addressables = Make("addressables");
    Log Profile = Make("profile");
    Log Storage = Make("storage");
    Log Bootstrap = Make("bootstrap");
    Log Ads = Make("ads");
    Log Game = Make("game");
    Log UI = Make("ui");
    Log Districts = Make("districts");
    Log LevelGeneration = Make("level_generation");
    Log Scheduling = Make("scheduling");
    Log Localization = Make("localization");
    Log Pylon = Make("pylon");
    Log HTTP = Make("http");
    Log Meta = Make("meta");
    Log Mailbox = Make("mailbox");
    Log Network = Make("network");
    Log UserAttribution = Make("user-attribution");
    Log Simulation = Make("simulation");
    Log Pooling = Make("pooling");
    Log SocialAuth = Make("social");
    // Asks for 4 | 2 | 1 = 7; on a channel created with that level, the constructor body leaves 7
    // & 3 = 3.
    Log Analytics = Make("analytics", Logs::DefaultLevel);
};

} // namespace

void LogChannelEngine::Info(std::string_view message) {
    if (ShouldLog(LogLevel::Info)) {
        EngineLog::Message(_name, message);
    }
}

void LogChannelEngine::Warning(std::string_view message) {
    if (ShouldLog(LogLevel::Warning)) {
        EngineLog::Warning(_name, message);
    }
}

void LogChannelEngine::Error(std::string_view message) {
    if (ShouldLog(LogLevel::Error)) {
        EngineLog::Error(_name, message);
    }
}

// Shares the Error flag, as exceptions have none of their own. The channel's name is not passed on
// here, unlike in the three methods above.
void LogChannelEngine::Exception(const std::exception& exception) {
    if (ShouldLog(LogLevel::Error)) {
        EngineLog::Exception(exception);
    }
}

// No value means that the settings don't mention the channel. That differs from a stored 0, which
// is an override to None and silences it.
std::optional<LogLevel> LogChannelSettings::TryGetLevel(const std::string& channel) const {
    if (!Levels || !Levels->contains(channel)) {
        return std::nullopt;
    }
    return static_cast<LogLevel>(Levels->at(channel));
}

// The other settings win for channels named in both; those named only here keep their value.
// Merging {ui: 3} into {ui: 1, ads: 1} gives {ui: 3, ads: 1}.
void LogChannelSettings::MergeSettings(const LogChannelSettings& other) {
    if (!Levels) {
        Levels = other.Levels;
    } else if (other.Levels) {
        for (const auto& [channel, level] : *other.Levels) {
            (*Levels)[channel] = level;
        }
    }
}

std::shared_ptr<ILogChannel> LogChannels::Engine(std::string_view name, LogLevel level) {
    Registry& registry = GameOrProcessWide<Registry>();
    // Held across the search and the registration, so that two threads asking for the same new
    // name can't both create it.
    const std::lock_guard lock(registry.Lock);
    const std::shared_ptr<ILogChannel> known = registry.Find(name);
    return known ? known : Register(std::make_shared<LogChannelEngine>(std::string(name), level));
}

std::shared_ptr<ILogChannel> LogChannels::Register(std::shared_ptr<ILogChannel> channel) {
    Registry& registry = GameOrProcessWide<Registry>();
    const std::lock_guard lock(registry.Lock);
    if (registry.Find(channel->Name())) {
        return channel;
    }
    // Added before the settings are read, so a nested request for the same name finds this channel
    // instead of creating a second one.
    registry.Channels.push_back(channel);
    if (!registry.Overrides) {
        // Set first: reading the settings may itself log, and so register channels.
        registry.Overrides = std::make_shared<LogChannelSettings>();
        if (Runtime::Exists()) {
            registry.Overrides = Settings::Fetch<LogChannelSettings>();
        }
    }
    if (const std::optional<LogLevel> level = registry.Overrides->TryGetLevel(std::string(channel->Name()))) {
        // Replaces the flags rather than adding to them: a stored 1 on a channel created with 3
        // leaves only errors.
        channel->SetLevel(*level);
    }
    return channel;
}

std::vector<std::shared_ptr<ILogChannel>> LogChannels::GetChannels() {
    Registry& registry = GameOrProcessWide<Registry>();
    const std::lock_guard lock(registry.Lock);
    // A copy, which callers can walk without the lock while other threads register channels. The
    // channels themselves are shared, so SetLevel on an element takes effect everywhere.
    return registry.Channels;
}

// The accessors look the table up at each call, so the reference belongs to the game current at
// that moment. A copied Log shares ownership of its channel and doesn't depend on the table.
const Log& Logs::Default() {
    return GameOrProcessWide<LogTable>().Default;
}
const Log& Logs::Addressables() {
    return GameOrProcessWide<LogTable>().Addressables;
}
const Log& Logs::Profile() {
    return GameOrProcessWide<LogTable>().Profile;
}
const Log& Logs::Storage() {
    return GameOrProcessWide<LogTable>().Storage;
}
const Log& Logs::Bootstrap() {
    return GameOrProcessWide<LogTable>().Bootstrap;
}
const Log& Logs::Ads() {
    return GameOrProcessWide<LogTable>().Ads;
}
const Log& Logs::Game() {
    return GameOrProcessWide<LogTable>().Game;
}
const Log& Logs::UI() {
    return GameOrProcessWide<LogTable>().UI;
}
const Log& Logs::Districts() {
    return GameOrProcessWide<LogTable>().Districts;
}
const Log& Logs::LevelGeneration() {
    return GameOrProcessWide<LogTable>().LevelGeneration;
}
const Log& Logs::Scheduling() {
    return GameOrProcessWide<LogTable>().Scheduling;
}
const Log& Logs::Localization() {
    return GameOrProcessWide<LogTable>().Localization;
}
const Log& Logs::Pylon() {
    return GameOrProcessWide<LogTable>().Pylon;
}
const Log& Logs::HTTP() {
    return GameOrProcessWide<LogTable>().HTTP;
}
const Log& Logs::Meta() {
    return GameOrProcessWide<LogTable>().Meta;
}
const Log& Logs::Mailbox() {
    return GameOrProcessWide<LogTable>().Mailbox;
}
const Log& Logs::Network() {
    return GameOrProcessWide<LogTable>().Network;
}
const Log& Logs::UserAttribution() {
    return GameOrProcessWide<LogTable>().UserAttribution;
}
const Log& Logs::Simulation() {
    return GameOrProcessWide<LogTable>().Simulation;
}
const Log& Logs::Pooling() {
    return GameOrProcessWide<LogTable>().Pooling;
}
const Log& Logs::SocialAuth() {
    return GameOrProcessWide<LogTable>().SocialAuth;
}
const Log& Logs::Analytics() {
    return GameOrProcessWide<LogTable>().Analytics;
}

} // namespace kestrel::core
