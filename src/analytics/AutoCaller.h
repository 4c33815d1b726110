#pragma once

#include "engine/base/Namespaces.h"
#include "engine/tasks/Task.h"

namespace kestrel::analytics {

/// Runs the action every so many seconds until the token is cancelled or the action throws; either ends it silently.
inline Task<> AutoCaller(int delayInSeconds, std::function<void()> action, bool callActionFirst,
                         CancellationToken token) {
    try {
        if (callActionFirst) {
            action();
        }
        while (true) {
            co_await Delay(TimeSpan::FromSeconds(delayInSeconds), token);
            action();
        }
    } catch (const std::exception&) {
        co_return;
    }
}

} // namespace kestrel::analytics
