#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The HTTP server library, and the TLS and compression libraries that it brings and starts as it loads, live in a
// module of their own that the built-in services open (StandInServer.cpp), so that a game without them never loads
// any. Only standard types cross between the module and the game.

namespace kestrel::standins::loopback {

/// One request and the answer that the game gives it.
struct Exchange {
    std::string Method;
    std::string Path;
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;

    int Status = 200;
    std::string Answer;
    std::string ContentType;
    std::optional<std::string> Date;
    /// The whole length is announced, but the connection closes after half of the answer.
    bool CutOff = false;
    /// When positive, the answer goes one byte at a time, this many milliseconds apart.
    int TrickleMilliseconds = 0;
};

/// Answers on the server's threads, which are many; it must be safe to call from several at once.
using Serve = std::function<void(Exchange&)>;

/// A server on a free port of loopback, answering every GET and POST through `Serve`. Destroying it stops the server
/// and waits for its threads.
class Listener {
public:
    virtual ~Listener() = default;
    [[nodiscard]] virtual int Port() const = 0;
};

/// The module's one entry, which sets `opened`; throws std::runtime_error when no port is free.
using Open = void (*)(Serve serve, std::unique_ptr<Listener>& opened);
inline constexpr const char* OpenName = "kestrel_open_loopback_listener";
inline constexpr const char* ModuleName = "kestrel-loopback.so";

} // namespace kestrel::standins::loopback
