#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/base/Exception.h"
#include "engine/base/Format.h"
#include "engine/base/Namespaces.h"

namespace kestrel {

/// A server on one loopback address that answers every request with the same bytes, and notes each request's path.
/// Given a pace, it sends them one at a time that far apart, until they end, the client leaves or the server stops.
class FixedAnswerServer {
public:
    FixedAnswerServer(const char* address, std::string answer, std::chrono::milliseconds pace = {})
        : _answer(std::move(answer)), _pace(pace) {
        _socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in bound{.sin_family = AF_INET};
        inet_pton(AF_INET, address, &bound.sin_addr);
        socklen_t size = sizeof bound;
        if (bind(_socket, reinterpret_cast<sockaddr*>(&bound), size) != 0 || listen(_socket, 8) != 0 ||
            getsockname(_socket, reinterpret_cast<sockaddr*>(&bound), &size) != 0) {
            throw Exception("The test server found no port");
        }
        _address = Format("http://{0}:{1}", address, ntohs(bound.sin_port));
        _thread = std::thread([this] { Serve(); });
    }

    ~FixedAnswerServer() {
        {
            const std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _stopped.notify_all();
        // Wakes the accept that the thread waits in; the socket is closed only once nothing can use it.
        shutdown(_socket, SHUT_RDWR);
        _thread.join();
        close(_socket);
    }

    /// "http://127.0.0.1:PORT", without a slash.
    [[nodiscard]] const std::string& Address() const { return _address; }
    [[nodiscard]] std::vector<std::string> Paths() const {
        const std::lock_guard lock(_mutex);
        return _paths;
    }

private:
    void Serve() {
        while (true) {
            const int connection = accept(_socket, nullptr, nullptr);
            if (connection < 0) {
                return;
            }
            std::string head;
            char buffer[4096];
            while (head.find("\r\n\r\n") == std::string::npos) {
                const ssize_t received = recv(connection, buffer, sizeof buffer, 0);
                if (received <= 0) {
                    break;
                }
                head.append(buffer, static_cast<std::size_t>(received));
            }
            const std::size_t pathStart = head.find(' ') + 1;
            {
                const std::lock_guard lock(_mutex);
                _paths.push_back(head.substr(pathStart, head.find(' ', pathStart) - pathStart));
            }
            Answer(connection);
            close(connection);
        }
    }

    void Answer(int connection) {
        if (_pace.count() == 0) {
            send(connection, _answer.data(), _answer.size(), MSG_NOSIGNAL);
            return;
        }
        for (const char byte : _answer) {
            std::unique_lock lock(_mutex);
            if (_stopped.wait_for(lock, _pace, [this] { return _stopping; }) ||
                send(connection, &byte, 1, MSG_NOSIGNAL) != 1) {
                return;
            }
        }
    }

    std::string _answer;
    std::chrono::milliseconds _pace;
    int _socket = -1;
    std::string _address;
    mutable std::mutex _mutex;
    std::condition_variable _stopped;
    bool _stopping = false;
    std::vector<std::string> _paths;
    std::thread _thread;
};

} // namespace kestrel
