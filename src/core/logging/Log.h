#pragma once

#include "engine/base/Format.h"

#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace kestrel::core {

/// Bit flags.
enum class LogLevel : int32_t { None = 0, Error = 1, Warning = 2, Info = 4, Debug = 8, All = -1 };

constexpr LogLevel operator|(LogLevel a, LogLevel b) {
    return static_cast<LogLevel>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr LogLevel operator&(LogLevel a, LogLevel b) {
    return static_cast<LogLevel>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}

/// A named destination of log lines, which decides by its level which of them are written.
class ILogChannel {
public:
    virtual ~ILogChannel() = default;

    [[nodiscard]] virtual std::string_view Name() const = 0;
    [[nodiscard]] virtual LogLevel Level() const = 0;
    virtual void SetLevel(LogLevel level) = 0;
    virtual void Info(std::string_view message) = 0;
    virtual void Warning(std::string_view message) = 0;
    virtual void Error(std::string_view message) = 0;
    virtual void Exception(const std::exception& exception) = 0;
};

/// The handle through which components log. Cheap to copy, and usable from any thread.
class Log {
public:
    /// Drops every line; so does a default-constructed log.
    static const Log Null;

    constexpr Log() = default;
    explicit Log(std::shared_ptr<ILogChannel> channel) : _channel(std::move(channel)) {}

    [[nodiscard]] ILogChannel& Channel() const;

    void Info(std::string_view message) const { Channel().Info(message); }
    void Warning(std::string_view message) const { Channel().Warning(message); }
    /// The headline, then the type and the message of what went wrong, each as a warning of its own.
    void Warning(std::string_view headline, const std::exception& error) const;
    void Error(std::string_view message) const { Channel().Error(message); }
    void Exception(const std::exception& exception) const { Channel().Exception(exception); }
    void Exception(const std::exception_ptr& exception) const;

    /// The patterns are those of `Format`: "{0}", "{1:N0}".
    template <class... Values>
    void InfoFormat(std::string_view pattern, const Values&... values) const {
        Info(engine::Format(pattern, values...));
    }
    template <class... Values>
    void WarningFormat(std::string_view pattern, const Values&... values) const {
        Warning(engine::Format(pattern, values...));
    }
    template <class... Values>
    void ErrorFormat(std::string_view pattern, const Values&... values) const {
        Error(engine::Format(pattern, values...));
    }

private:
    std::shared_ptr<ILogChannel> _channel;
};

} // namespace kestrel::core
