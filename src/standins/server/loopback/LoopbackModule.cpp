#include "standins/server/loopback/LoopbackListener.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>

#include <httplib.h>

namespace kestrel::standins::loopback {
namespace {

class HttpListener final : public Listener {
public:
    explicit HttpListener(Serve serve) : _serve(std::move(serve)) {
        const auto answer = [this](const httplib::Request& request, httplib::Response& response) {
            Answer(request, response);
        };
        _server.Get(".*", answer).Post(".*", answer);
        // The library owns the pool. Up to eight requests can be inside the callback at once.
        _server.new_task_queue = [] { return new httplib::ThreadPool(ThreadCount); };
        // An idle connection would hold a thread, and with it the end of the game.
        _server.set_keep_alive_max_count(1).set_keep_alive_timeout(1).set_read_timeout(1, 0).set_tcp_nodelay(true);
        _server.set_payload_max_length(MaxBodyBytes);
        // In place of the library's default, under which another program could share the port.
        _server.set_socket_options([](socket_t) {});
        _port = _server.bind_to_any_port("127.0.0.1");
        if (_port <= 0) {
            throw std::runtime_error("no free port on loopback");
        }
        _thread = std::thread([this] {
            _server.listen_after_bind();
            // Also reached when listening fails, so that the constructor's wait ends then too.
            _ended = true;
        });
        // The library ignores a stop that comes before it listens.
        while (!_server.is_running() && !_ended) {
            std::this_thread::yield();
        }
    }

    ~HttpListener() override {
        // Set before the stop, so that a worker in the middle of a trickle gives up at its next
        // byte and does not hold up the join.
        _stopping = true;
        _server.stop();
        _thread.join();
    }

    [[nodiscard]] int Port() const override { return _port; }

private:
    static constexpr std::size_t ThreadCount = 8;
    static constexpr std::size_t MaxBodyBytes = 8 << 20;

    void Answer(const httplib::Request& received, httplib::Response& sent) const {
        Exchange exchange{
            received.method, received.path, {received.headers.begin(), received.headers.end()}, received.body};
        _serve(exchange);
        sent.status = exchange.Status;
        if (exchange.Date) {
            sent.set_header("Date", *exchange.Date);
        }
        // Tested before CutOff: an exchange with both set trickles its whole answer.
        if (exchange.TrickleMilliseconds > 0) {
            const std::size_t size = exchange.Answer.size();
            sent.set_content_provider(size, exchange.ContentType.c_str(),
                                      [this, body = std::move(exchange.Answer),
                                       pause = std::chrono::milliseconds(exchange.TrickleMilliseconds)](
                                          std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                          // The pause comes before each byte, the first included:
                                          // 20 bytes at 50 ms take about a second.
                                          std::this_thread::sleep_for(pause);
                                          return !_stopping && sink.write(&body[offset], 1);
                                      });
            return;
        }
        if (!exchange.CutOff) {
            sent.set_content(exchange.Answer, exchange.ContentType.c_str());
            return;
        }
        // Even an empty answer is announced as one byte, so that it too is cut off.
        sent.set_content_provider(
            std::max<std::size_t>(exchange.Answer.size(), 1), exchange.ContentType.c_str(),
            [body = std::move(exchange.Answer)](std::size_t, std::size_t, httplib::DataSink& sink) {
                // Half rounds down: 5 bytes give 2, and one byte gives none.
                sink.write(body.data(), body.size() / 2);
                return false;
            });
    }

    Serve _serve;
    httplib::Server _server;
    int _port = 0;
    std::atomic<bool> _ended = false;
    std::atomic<bool> _stopping = false; ///< Ends the answers that trickle.
    std::thread _thread;
};

} // namespace
} // namespace kestrel::standins::loopback

extern "C" [[gnu::visibility("default")]] void
kestrel_open_loopback_listener(kestrel::standins::loopback::Serve serve,
                               std::unique_ptr<kestrel::standins::loopback::Listener>& opened) {
    // The server is built before the assignment, so a failure to open leaves the pointer as it
    // was. The listener's code is in this module, which must stay loaded until the listener is
    // destroyed.
    opened = std::make_unique<kestrel::standins::loopback::HttpListener>(std::move(serve));
}
