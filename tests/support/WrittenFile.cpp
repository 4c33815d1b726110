/*
 * Waits for a named file through inotify. The constructor starts the watch, and Await polls and
 * reads events until one carries the name or the time is up. Events queue up from construction on,
 * so make the object before starting the writer; a write that comes before Await is then still
 * found.
 */
#include "support/WrittenFile.h"

#include "engine/base/Exception.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace kestrel {

WrittenFile::WrittenFile(const std::filesystem::path& folder, std::string name)
    : _watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), _name(std::move(name)) {
    if (_watch < 0 || ::inotify_add_watch(_watch, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
        throw Exception("Cannot watch " + folder.string());
    }
}

WrittenFile::~WrittenFile() {
    ::close(_watch);
}

bool WrittenFile::Await(std::chrono::milliseconds patience) const {
    const auto until = std::chrono::steady_clock::now() + patience;
    for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now()) {
        pollfd ready{_watch, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
        // The time left is cut to whole milliseconds, so 0.4 ms would become a zero timeout and a
        // busy loop; adding one makes it 1. After a timeout or an interruption the loop's
        // condition checks the time again.
        if (::poll(&ready, 1, static_cast<int>(left.count()) + 1) <= 0) {
            continue;
        }
        alignas(inotify_event) char events[4096];
        const ssize_t count = ::read(_watch, events, sizeof(events));
        for (ssize_t at = 0; at < count;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            // The name is padded with null bytes and `len` counts them, so it is compared as a C
            // string.
            if (event->len > 0 && _name == event->name) {
                return true;
            }
            // Events differ in size, each being the header plus its padded name.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return false;
}

} // namespace kestrel
