#include "standins/server/StandInServer.h"

#include <httplib.h>

namespace kestrel::standins {

class StandInServer::Listener {
public:
    struct Route {
        std::string Method;
        std::regex Pattern;
        Handler Answer;
    };

    explicit Listener(std::function<DateTime()> now) : _now(std::move(now)) {
        const auto serve = [this](const httplib::Request& request, httplib::Response& response) {
            Serve(request, response);
        };
        _server.Get(".*", serve).Post(".*", serve);
        _server.new_task_queue = [] { return new httplib::ThreadPool(ThreadCount); };
        // An idle connection would hold a thread, and with it the end of the game.
        _server.set_keep_alive_max_count(1).set_keep_alive_timeout(1).set_read_timeout(1, 0).set_tcp_nodelay(true);
        _server.set_payload_max_length(MaxBodyBytes);
        // In place of the library's default, under which another program could share the port.
        _server.set_socket_options([](socket_t) {});
        Port = _server.bind_to_any_port("127.0.0.1");
        if (Port <= 0) {
            throw IOException("The built-in services found no free port on loopback");
        }
        _thread = std::thread([this] {
            _server.listen_after_bind();
            _ended = true;
        });
        // The library ignores a stop that comes before it listens.
        while (!_server.is_running() && !_ended) {
            std::this_thread::yield();
        }
    }

    ~Listener() {
        {
            const std::lock_guard lock(Mutex);
            _stopping = true;
        }
        _stopRequested.notify_all();
        _server.stop();
        _thread.join();
    }

    int Port = 0;
    std::mutex Mutex;
    std::vector<Route> Routes;
    Interceptor Intercept;

private:
    static constexpr std::size_t ThreadCount = 8;
    static constexpr std::size_t MaxBodyBytes = 8 << 20;

    void Serve(const httplib::Request& received, httplib::Response& sent) {
        std::unique_lock lock(Mutex);
        ServiceRequest request{received.method, received.path, {}, received.body, {}, _now()};
        ServiceResponse response = Dispatch(received.headers, request);
        if (Intercept) {
            Intercept(request, response);
        }
        const std::chrono::duration<double> delay(response.Delay.TotalSeconds());
        _stopRequested.wait_for(lock, delay, [&] { return _stopping || delay.count() <= 0; });
        lock.unlock();

        sent.status = response.Status;
        if (!response.OmitDate) {
            sent.set_header("Date", request.Now.ToHttpString());
        }
        if (!response.CutOff) {
            sent.set_content(response.Body, response.ContentType.c_str());
            return;
        }
        sent.set_content_provider(response.Body.size() + 1, response.ContentType.c_str(),
                                  [body = response.Body](std::size_t, std::size_t, httplib::DataSink& sink) {
                                      sink.write(body.data(), body.size() / 2);
                                      return false;
                                  });
    }

    ServiceResponse Dispatch(const httplib::Headers& headers, ServiceRequest& request) const {
        try {
            for (const auto& [name, value] : headers) {
                request.Headers.Set(name, value);
            }
            for (const Route& route : Routes) {
                if (std::smatch match;
                    route.Method == request.Method && std::regex_match(request.Path, match, route.Pattern)) {
                    request.Captures.assign(match.begin() + 1, match.end());
                    return route.Answer(request);
                }
            }
            return {404};
        } catch (const IOException&) {
            // The server's own trouble, which a client must not take for a verdict on its request.
            return {500};
        } catch (const std::exception&) {
            return {400};
        }
    }

    std::function<DateTime()> _now;
    httplib::Server _server;
    std::condition_variable _stopRequested;
    bool _stopping = false;
    std::atomic<bool> _ended = false;
    std::thread _thread;
};

StandInServer::StandInServer(std::function<DateTime()> now) : _listener(std::make_unique<Listener>(std::move(now))) {}

StandInServer::~StandInServer() = default;

Uri StandInServer::Address() const {
    return Uri("http://127.0.0.1:" + std::to_string(_listener->Port));
}

void StandInServer::Route(std::string method, const std::string& pattern, Handler handler) {
    Synchronized([&] { _listener->Routes.push_back({std::move(method), std::regex(pattern), std::move(handler)}); });
}

void StandInServer::Intercept(Interceptor interceptor) {
    Synchronized([&] { _listener->Intercept = std::move(interceptor); });
}

void StandInServer::Synchronized(const std::function<void()>& action) {
    const std::lock_guard lock(_listener->Mutex);
    action();
}

} // namespace kestrel::standins
