#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kestrel::hostile {

/// One request as it came over the wire.
struct RawRequest {
    std::string Method;
    std::string Path;
    std::string Head; ///< The request line and the headers, as sent.
    std::string Body;
};

/// What the server sends back, byte for byte, and how.
struct RawAnswer {
    std::string Bytes;
    /// Nothing is sent for this long first, as from a server that took the request and went silent; the wait ends
    /// early when the client leaves or the server stops.
    std::chrono::milliseconds Stall{};
    /// When positive, the bytes go `PaceBytes` at a time this far apart; past the end of `Bytes`, `TrickleFiller`
    /// goes on being sent at that pace until the client leaves, `TrickleLimit` passes or the server stops.
    std::chrono::milliseconds Pace{};
    std::size_t PaceBytes = 1;
    bool TrickleFiller = false;
    std::chrono::seconds TrickleLimit{60};
    /// The connection ends with a reset in place of a close.
    bool Reset = false;
    /// More bytes than a buffer holds, made as they are sent: this many of `Filler`.
    std::size_t FillerBytes = 0;
    char Filler = 'x';
};

/// A server on one loopback address that hands each request to `answer`, which gives the bytes to send back. Every
/// connection carries one request. `Forward` passes a request on to another server and gives its answer as sent.
class HostileServer {
public:
    using Answer = std::function<RawAnswer(const RawRequest&)>;

    HostileServer(const char* address, Answer answer);
    ~HostileServer();
    HostileServer(const HostileServer&) = delete;
    HostileServer& operator=(const HostileServer&) = delete;

    /// "http://ADDRESS:PORT", without a slash.
    [[nodiscard]] const std::string& Address() const { return _address; }
    [[nodiscard]] int Port() const { return _port; }
    [[nodiscard]] std::vector<RawRequest> Requests() const;

    /// The answer of the server at `port` on 127.0.0.1 to this request, with the connection closed after it.
    [[nodiscard]] static std::string Forward(int port, const RawRequest& request);

private:
    void Accept();
    void Serve(int connection);
    void Send(int connection, const RawAnswer& answer);
    /// Sends nothing for that long; false when the client leaves or the server stops first.
    bool Silent(int connection, std::chrono::milliseconds span);
    /// Waits that long, or less when the server stops; false when it stops.
    bool Pause(std::chrono::milliseconds span);

    Answer _answer;
    int _socket = -1;
    int _port = 0;
    std::string _address;
    mutable std::mutex _mutex;
    std::condition_variable _stopped;
    bool _stopping = false;
    std::vector<RawRequest> _requests;
    std::vector<int> _open;
    std::vector<std::thread> _connections;
    std::thread _acceptor;
};

/// The head's value for this header, case aside; empty when it has none.
[[nodiscard]] std::string HeaderOf(const std::string& head, std::string_view name);

} // namespace kestrel::hostile
