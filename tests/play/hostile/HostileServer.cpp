/*
 * Serves raw HTTP replies over loopback sockets, where the caller's answer function decides the
 * bytes, their timing and how the connection ends. One thread accepts, and each connection gets a
 * thread that reads a request, records it, asks for the answer and sends it. Those threads share
 * the stop flag, the recorded requests and the open descriptors under one mutex. The destructor
 * sets the flag, shuts the sockets down to wake blocked calls, then joins the acceptor before the
 * connection threads.
 */
#include "play/hostile/HostileServer.h"

#include "engine/base/Exception.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kestrel::hostile {
namespace {

constexpr std::size_t HeadLimit = 1 << 20;

std::string Lower(std::string_view text) {
    std::string lower(text);
    // Takes unsigned char because tolower is undefined for negative values, which bytes above 127
    // can be as plain char.
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// Loops because send may take only part of the bytes. MSG_NOSIGNAL turns a departed client into a
// false return, where SIGPIPE would by default end the process.
bool SendAll(int connection, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

/// Reads a request's head and body; false when the client sent none.
bool Receive(int connection, RawRequest& request) {
    std::string bytes;
    char buffer[65536];
    std::size_t headEnd = std::string::npos;
    // Searches all the bytes again after each read, so a blank line split between two reads is
    // still found.
    while ((headEnd = bytes.find("\r\n\r\n")) == std::string::npos) {
        const ssize_t received = recv(connection, buffer, sizeof buffer, 0);
        if (received <= 0 || bytes.size() > HeadLimit) {
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(received));
    }
    request.Head = bytes.substr(0, headEnd + 4);
    // A read can run past the head: if 130 bytes arrive and the head takes 100, the other 30
    // already belong to the body.
    request.Body = bytes.substr(headEnd + 4);
    const std::size_t methodEnd = request.Head.find(' ');
    const std::size_t pathEnd = request.Head.find(' ', methodEnd + 1);
    request.Method = request.Head.substr(0, methodEnd);
    request.Path = request.Head.substr(methodEnd + 1, pathEnd - methodEnd - 1);
    // Such a client may hold its body back until told to go on, and the loop below would meanwhile
    // wait for it.
    if (Lower(HeaderOf(request.Head, "expect")) == "100-continue" &&
        !SendAll(connection, "HTTP/1.1 100 Continue\r\n\r\n")) {
        return false;
    }
    const std::string length = HeaderOf(request.Head, "content-length");
    const std::size_t expected = length.empty() ? 0 : std::stoull(length);
    while (request.Body.size() < expected) {
        const ssize_t received = recv(connection, buffer, sizeof buffer, 0);
        if (received <= 0) {
            return false;
        }
        request.Body.append(buffer, static_cast<std::size_t>(received));
    }
    return true;
}

// The port is left at zero in `bound`, so the system picks a free one; getsockname then reads back
// which.
int Listen(const char* address, int& port) {
    const int listening = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int reuse = 1;
    setsockopt(listening, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in bound{.sin_family = AF_INET};
    inet_pton(AF_INET, address, &bound.sin_addr);
    socklen_t size = sizeof bound;
    if (bind(listening, reinterpret_cast<sockaddr*>(&bound), size) != 0 || listen(listening, 64) != 0 ||
        getsockname(listening, reinterpret_cast<sockaddr*>(&bound), &size) != 0) {
        close(listening);
        throw Exception(std::string("The hostile server found no port on ") + address);
    }
    port = ntohs(bound.sin_port);
    return listening;
}

} // namespace

std::string HeaderOf(const std::string& head, std::string_view name) {
    const std::string lowerHead = Lower(head);
    // The leading line break ties the name to the start of a line, so "length" does not match
    // inside "Content-Length". Lower keeps the length, so positions found in the lowered copy also
    // hold in `head`.
    const std::string key = "\r\n" + Lower(name) + ":";
    const std::size_t at = lowerHead.find(key);
    if (at == std::string::npos) {
        return {};
    }
    std::size_t start = at + key.size();
    const std::size_t end = head.find("\r\n", start);
    while (start < end && head[start] == ' ') {
        ++start;
    }
    return head.substr(start, end - start);
}

HostileServer::HostileServer(const char* address, Answer answer) : _answer(std::move(answer)) {
    _socket = Listen(address, _port);
    _address = std::string("http://") + address + ":" + std::to_string(_port);
    // Started last, since the thread uses the socket at once.
    _acceptor = std::thread([this] { Accept(); });
}

HostileServer::~HostileServer() {
    {
        // Under the lock, Accept either has listed its connection here already or will see the
        // flag and close it. The lock must be released before the joins, because Serve takes it to
        // finish.
        const std::lock_guard lock(_mutex);
        _stopping = true;
        for (const int connection : _open) {
            // Only wakes a blocked recv or send; the descriptor stays Serve's to close.
            shutdown(connection, SHUT_RDWR);
        }
    }
    _stopped.notify_all();
    shutdown(_socket, SHUT_RDWR);
    // Once the acceptor has ended, no thread is added to `_connections` while the loop walks it.
    _acceptor.join();
    for (std::thread& connection : _connections) {
        connection.join();
    }
    close(_socket);
}

std::vector<RawRequest> HostileServer::Requests() const {
    const std::lock_guard lock(_mutex);
    return _requests;
}

void HostileServer::Accept() {
    while (true) {
        const int connection = accept4(_socket, nullptr, nullptr, SOCK_CLOEXEC);
        const std::lock_guard lock(_mutex);
        if (connection < 0 || _stopping) {
            if (connection >= 0) {
                close(connection);
            }
            return;
        }
        _open.push_back(connection);
        _connections.emplace_back([this, connection] { Serve(connection); });
    }
}

void HostileServer::Serve(int connection) {
    if (RawRequest request; Receive(connection, request)) {
        {
            // Recorded before the answer is made, so a stalled request already shows in Requests.
            // The lock ends here so that a slow answer does not hold up other connections.
            const std::lock_guard lock(_mutex);
            _requests.push_back(request);
        }
        RawAnswer answer;
        try {
            answer = _answer(request);
        } catch (const std::exception& error) {
            // An exception that left the thread's function would end the whole process.
            answer.Bytes = std::string("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        }
        Send(connection, answer);
    }
    const std::lock_guard lock(_mutex);
    // Removed and closed under one lock: the system reuses descriptor numbers, and the destructor
    // could otherwise shut down a newer connection with the same number.
    std::erase(_open, connection);
    close(connection);
}

bool HostileServer::Silent(int connection, std::chrono::milliseconds span) {
    const auto until = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < until) {
        // A client that gave up has closed its end, which reads as the end of its stream.
        pollfd ready{.fd = connection, .events = POLLIN | POLLRDHUP};
        char peek = 0;
        // Peeking leaves the byte in place; unread data from a client still there gives 1, and the
        // wait goes on.
        if (poll(&ready, 1, 0) > 0 && recv(connection, &peek, 1, MSG_PEEK | MSG_DONTWAIT) <= 0) {
            return false;
        }
        // Waits in slices to notice a departed client, so a span of 120 ms ends after about 150.
        if (!Pause(std::chrono::milliseconds(50))) {
            return false;
        }
    }
    return true;
}

bool HostileServer::Pause(std::chrono::milliseconds span) {
    std::unique_lock lock(_mutex);
    // wait_for returns the flag's value, hence the negation; a stop already under way returns at
    // once.
    return !_stopped.wait_for(lock, span, [this] { return _stopping; });
}

void HostileServer::Send(int connection, const RawAnswer& answer) {
    if (answer.Stall.count() > 0 && !Silent(connection, answer.Stall)) {
        return;
    }
    if (answer.Pace.count() == 0) {
        if (!SendAll(connection, answer.Bytes)) {
            return;
        }
        // One block of at most 1 MiB is sent repeatedly: 2.5 MiB goes as two whole blocks and a
        // half, cut by substr.
        const std::string filler(std::min<std::size_t>(answer.FillerBytes, 1 << 20), answer.Filler);
        for (std::size_t sent = 0; sent < answer.FillerBytes; sent += filler.size()) {
            if (!SendAll(connection, std::string_view(filler).substr(0, answer.FillerBytes - sent))) {
                return;
            }
        }
    } else {
        const auto started = std::chrono::steady_clock::now();
        std::size_t at = 0;
        while (at < answer.Bytes.size() || answer.TrickleFiller) {
            // With 5 bytes and a PaceBytes of 2, the pieces are 2, 2 and 1, then filler in twos if
            // TrickleFiller is set.
            const std::string piece = at < answer.Bytes.size() ? answer.Bytes.substr(at, answer.PaceBytes)
                                                               : std::string(answer.PaceBytes, answer.Filler);
            at += piece.size();
            if (!SendAll(connection, piece) || !Pause(answer.Pace) ||
                std::chrono::steady_clock::now() - started > answer.TrickleLimit) {
                return;
            }
        }
    }
    if (answer.Reset) {
        // A zero linger time makes the close in Serve drop unsent data and send a reset.
        const linger abort{.l_onoff = 1, .l_linger = 0};
        setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        return;
    }
    // Lets the client read it all before the close.
    shutdown(connection, SHUT_WR);
    char buffer[4096];
    pollfd ready{.fd = connection, .events = POLLIN};
    // Reads until the client closes or is quiet for two seconds, since closing with unread input
    // can reset the connection and lose the reply's tail.
    while (poll(&ready, 1, 2000) > 0 && recv(connection, buffer, sizeof buffer, 0) > 0) {
    }
}

std::string HostileServer::Forward(int port, const RawRequest& request) {
    const int upstream = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in target{.sin_family = AF_INET, .sin_port = htons(static_cast<std::uint16_t>(port))};
    inet_pton(AF_INET, "127.0.0.1", &target.sin_addr);
    if (connect(upstream, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
        close(upstream);
        throw IOException("The stand-in cannot be reached");
    }
    // One request a connection, without waiting for a go-ahead to send the body.
    std::string head;
    for (std::size_t at = 0; at < request.Head.size();) {
        const std::size_t end = request.Head.find("\r\n", at);
        const std::string line = request.Head.substr(at, end - at);
        at = end + 2;
        const std::string lower = Lower(line);
        if (line.empty() || lower.starts_with("connection:") || lower.starts_with("expect:")) {
            continue;
        }
        head += line + "\r\n";
    }
    // Replaces the blank line skipped above. The upstream server's close then marks the end of the
    // answer, so no length need be parsed.
    head += "Connection: close\r\n\r\n";
    std::string answer;
    if (SendAll(upstream, head + request.Body)) {
        char buffer[65536];
        pollfd ready{.fd = upstream, .events = POLLIN};
        // The minute bounds each wait, not the whole answer; on a timeout, what has arrived so far
        // is returned.
        while (poll(&ready, 1, 60000) > 0) {
            const ssize_t received = recv(upstream, buffer, sizeof buffer, 0);
            if (received <= 0) {
                break;
            }
            answer.append(buffer, static_cast<std::size_t>(received));
        }
    }
    close(upstream);
    return answer;
}

} // namespace kestrel::hostile
