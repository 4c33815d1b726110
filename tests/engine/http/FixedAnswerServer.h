#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/base/Exception.h"
#include "engine/base/Format.h"
#include "engine/base/Namespaces.h"

namespace kestrel {

/// A server on one loopback address that answers every request with the same bytes, or with the bytes that a function
/// gives for its path, and notes each request. Given a pace, it sends them one at a time that far apart, until they
/// end, the client leaves or the server stops. The bytes are sent as they stand, so they may break every rule.
class FixedAnswerServer {
public:
    using Answers = std::function<std::string(const std::string& path)>;

    FixedAnswerServer(const char* address, std::string answer, std::chrono::milliseconds pace = {})
        : FixedAnswerServer(address, [answer = std::move(answer)](const std::string&) { return answer; }, pace) {}

    FixedAnswerServer(const char* address, Answers answers, std::chrono::milliseconds pace = {})
        : _answers(std::move(answers)), _pace(pace) {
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
        std::vector<std::string> paths;
        for (const std::string& request : _requests) {
            paths.push_back(request.substr(request.find(' ') + 1));
        }
        return paths;
    }
    /// "POST /path body" for each request, or "GET /path" without a body.
    [[nodiscard]] std::vector<std::string> Requests() const {
        const std::lock_guard lock(_mutex);
        return _requests;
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
            const std::string path = head.substr(pathStart, head.find(' ', pathStart) - pathStart);
            std::string request = head.substr(0, pathStart) + path;
            if (const std::string body = ReadBody(connection, head); !body.empty()) {
                request += " " + body;
            }
            {
                const std::lock_guard lock(_mutex);
                _requests.push_back(request);
            }
            Answer(connection, _answers(path));
            close(connection);
        }
    }

    /// The body that the head announces, read whole, so that closing the connection does not cut off the answer.
    static std::string ReadBody(int connection, const std::string& head) {
        const std::size_t end = head.find("\r\n\r\n");
        std::string body = end == std::string::npos ? "" : head.substr(end + 4);
        const std::size_t length = head.find("Content-Length: ");
        const std::size_t announced = length == std::string::npos ? 0 : std::stoul(head.substr(length + 16));
        char buffer[4096];
        while (body.size() < announced) {
            const ssize_t received = recv(connection, buffer, sizeof buffer, 0);
            if (received <= 0) {
                break;
            }
            body.append(buffer, static_cast<std::size_t>(received));
        }
        return body;
    }

    void Answer(int connection, const std::string& answer) {
        if (_pace.count() == 0) {
            send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
            return;
        }
        for (const char byte : answer) {
            std::unique_lock lock(_mutex);
            if (_stopped.wait_for(lock, _pace, [this] { return _stopping; }) ||
                send(connection, &byte, 1, MSG_NOSIGNAL) != 1) {
                return;
            }
        }
    }

    Answers _answers;
    std::chrono::milliseconds _pace;
    int _socket = -1;
    std::string _address;
    mutable std::mutex _mutex;
    std::condition_variable _stopped;
    bool _stopping = false;
    std::vector<std::string> _requests;
    std::thread _thread;
};

} // namespace kestrel
