#pragma once

#include "core/logging/Log.h"

#include <atomic>
#include <vector>

namespace kestrel::core {

class LogChannelNull final : public ILogChannel {
public:
    std::string_view Name() const override { return "null"; }
    LogLevel Level() const override { return LogLevel::None; }
    void SetLevel(LogLevel) override {}
    void Info(std::string_view) override {}
    void Warning(std::string_view) override {}
    void Error(std::string_view) override {}
    void Exception(const std::exception&) override {}
};

/// Writes to the engine's log, tagged with the channel's name.
class LogChannelEngine final : public ILogChannel {
public:
    LogChannelEngine(std::string name, LogLevel level) : _name(std::move(name)), _currentLevel(level) {}

    std::string_view Name() const override { return _name; }
    LogLevel Level() const override { return _currentLevel; }
    void SetLevel(LogLevel level) override { _currentLevel = level; }
    void Info(std::string_view message) override;
    void Warning(std::string_view message) override;
    void Error(std::string_view message) override;
    void Exception(const std::exception& exception) override;

    [[nodiscard]] bool ShouldLog(LogLevel level) const { return (level & Level()) != LogLevel::None; }

private:
    std::string _name;
    std::atomic<LogLevel> _currentLevel;
};

/// The registry of channels, one per name. `LogChannelSettings` may override the level of each as it is registered.
class LogChannels {
public:
    /// The channel of that name; `level` counts only when this call creates it.
    static std::shared_ptr<ILogChannel> Engine(std::string_view name, LogLevel level);
    /// Returns `channel`, which stays unregistered when its name is taken.
    static std::shared_ptr<ILogChannel> Register(std::shared_ptr<ILogChannel> channel);
    /// In order of registration.
    [[nodiscard]] static std::vector<std::shared_ptr<ILogChannel>> GetChannels();
};

} // namespace kestrel::core
