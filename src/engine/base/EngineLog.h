#pragma once

#include "engine/base/Exception.h"
#include "engine/base/Signal.h"

#include <atomic>
#include <mutex>
#include <string_view>

namespace kestrel::engine {

enum class LogType { Message, Warning, Error, Exception };

/// Where every log line ends: standard error and the hooks. Usable from any thread, and outside a game.
class EngineLog {
public:
    using Hook = std::function<void(LogType type, std::string_view tag, std::string_view text)>;
    using HookId = std::uint64_t;

    static void Write(LogType type, std::string_view tag, std::string_view text);
    static void Message(std::string_view tag, std::string_view text) { Write(LogType::Message, tag, text); }
    static void Warning(std::string_view tag, std::string_view text) { Write(LogType::Warning, tag, text); }
    static void Error(std::string_view tag, std::string_view text) { Write(LogType::Error, tag, text); }
    static void Exception(const std::exception& error);
    static void Exception(const std::exception_ptr& error);

    /// The hook is called on the logging thread, one line at a time.
    HookId AddHook(Hook hook);
    void RemoveHook(HookId id);
    /// Error and exception lines so far.
    [[nodiscard]] int ErrorCount() const { return _errors; }
    /// The same lines, as standard error shows them, without their line feeds.
    [[nodiscard]] std::vector<std::string> ErrorLines() const;

private:
    mutable std::recursive_mutex _mutex;
    detail::ListenerList _hooks;
    std::atomic<int> _errors = 0;
    std::vector<std::string> _errorLines;
};

/// Runs `action`; if it throws, logs that and returns, so that one faulty object does not stop the frame.
template <class Action>
void LogFailure(Action&& action) noexcept {
    try {
        action();
    } catch (...) {
        EngineLog::Exception(std::current_exception());
    }
}

} // namespace kestrel::engine
