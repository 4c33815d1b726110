#include <gmock/gmock.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <thread>

#include "engine/base/Format.h"
#include "engine/base/Namespaces.h"
#include "engine/http/HttpClient.h"
#include "support/TestRuntime.h"

namespace kestrel {
namespace {

using namespace testing;

/// A server on one loopback address that answers every request with the same head, and notes each request's path.
class FixedAnswerServer {
public:
    FixedAnswerServer(const char* address, std::string answer) : _answer(std::move(answer)) {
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
            send(connection, _answer.data(), _answer.size(), MSG_NOSIGNAL);
            close(connection);
        }
    }

    std::string _answer;
    int _socket = -1;
    std::string _address;
    mutable std::mutex _mutex;
    std::vector<std::string> _paths;
    std::thread _thread;
};

std::string RedirectTo(const std::string& location) {
    return "HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

TEST(HttpClient, ARedirectIsFollowedOnlyWithinTheHostSchemeAndPortOfTheRequest) {
    const FixedAnswerServer other("127.0.0.2", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
    const std::string otherPort = other.Address().substr(other.Address().rfind(':'));
    const struct {
        std::string location;
        bool followed;
    } cases[] = {
        {other.Address() + "/code/manifest.json", false},
        {"https://127.0.0.1" + otherPort + "/code/manifest.json", false},
        {"http://127.0.0.1" + otherPort + "/code/manifest.json", false},
        {"//127.0.0.2" + otherPort + "/code/manifest.json", false},
        {"http://user@127.0.0.2" + otherPort + "/", false},
        {"/code/next", true},
        {"next", true},
    };
    for (const auto& [location, followed] : cases) {
        TestRuntime game;
        const FixedAnswerServer server("127.0.0.1", RedirectTo(location));
        const std::string self = server.Address();
        const Task<HttpResponse> sent =
            PerGame<HttpClient>().Send(HttpRequest("GET", Uri(self + "/code/manifest.json")), {});
        ASSERT_TRUE(game.StepUntil([&] { return sent.IsDone(); }, 10'000'000)) << location;
        const auto refusals = std::ranges::count_if(
            game.Lines(), [](const std::string& line) { return line.starts_with("Refused to follow a redirect"); });
        if (followed) {
            // The server redirects to itself for ever; the library gives up after its limit, as before.
            EXPECT_THROW(sent.Result(), HttpTransportException) << location;
            EXPECT_GT(server.Paths().size(), 1U) << location;
            EXPECT_EQ(refusals, 0) << location;
        } else {
            // As a refused connection fails.
            EXPECT_THAT([&] { sent.Result(); },
                        Throws<HttpTransportException>(AllOf(
                            Property(&HttpTransportException::Failure, HttpFailure::ConnectFailure),
                            Property(&HttpTransportException::what, StrEq("A redirect to another host was refused")))))
                << location;
            EXPECT_THAT(server.Paths(), ElementsAre("/code/manifest.json")) << location;
            EXPECT_EQ(refusals, 1) << location;
        }
    }
    EXPECT_THAT(other.Paths(), IsEmpty());
}

} // namespace
} // namespace kestrel
