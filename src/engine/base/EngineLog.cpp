/*
 * Sends each line to standard error and then, when a game's EngineLog is found, records errors and
 * calls the hooks there, under the one mutex that also guards adding and removing hooks.
 */
#include "engine/base/EngineLog.h"

#include "engine/base/Runtime.h"
#include "engine/base/Strings.h"

#include <fmt/format.h>

#include <cstdio>

namespace kestrel::engine {

void EngineLog::Write(LogType type, std::string_view tag, std::string_view text) {
    // Whatever a message quotes, no line grows to the size of what it came from.
    constexpr size_t LongestLine = 16 * 1024;
    std::string capped;
    text = Strings::CapLine(text, LongestLine, capped);
    // Indexed by LogType, so the order must match the enumeration.
    constexpr std::string_view Labels[] = {"info", "warning", "error", "exception"};
    const std::string_view label = Labels[static_cast<int>(type)];
    const std::string line =
        tag.empty() ? fmt::format("{}: {}\n", label, text) : fmt::format("{}: [{}] {}\n", label, tag, text);
    std::fwrite(line.data(), 1, line.size(), stderr);

    EngineLog* log = FindPerGame<EngineLog>();
    if (!log) {
        return;
    }
    auto call = [&](void* hook) { (*static_cast<Hook*>(hook))(type, tag, text); };
    // The mutex is recursive, so a hook that itself logs on this thread does not deadlock.
    const std::lock_guard lock(log->_mutex);
    if (type >= LogType::Error) {
        log->_errorLines.emplace_back(line, 0, line.size() - 1);
        ++log->_errors;
    }
    // The callback given to Walk captures nothing, so the line's data reaches it through the
    // context pointer.
    log->_hooks.Walk([](void* hook, void* context) { (*static_cast<decltype(call)*>(context))(hook); }, &call);
}

void EngineLog::Exception(const std::exception& error) {
    Write(LogType::Exception, {}, ExceptionText(error));
}

void EngineLog::Exception(const std::exception_ptr& error) {
    Write(LogType::Exception, {}, ExceptionText(error));
}

std::vector<std::string> EngineLog::ErrorLines() const {
    const std::lock_guard lock(_mutex);
    return _errorLines;
}

EngineLog::HookId EngineLog::AddHook(Hook hook) {
    const std::lock_guard lock(_mutex);
    // Write casts the untyped pointers from Walk back to Hook, so nothing but a Hook may be stored
    // here.
    return _hooks.Add(std::make_shared<Hook>(std::move(hook)));
}

void EngineLog::RemoveHook(HookId id) {
    const std::lock_guard lock(_mutex);
    _hooks.Remove(id);
}

} // namespace kestrel::engine
