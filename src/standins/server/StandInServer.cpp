/*
 * Runs an HTTP server whose listener comes from a module loaded at run time, and puts routes, an
 * interceptor and answer faults on top. The module calls Serve for each exchange; Serve finds the
 * route, lets the interceptor change the answer, waits out any delay and copies the result back.
 * One mutex guards the routes, the interceptor and the running of handlers, and Synchronized lends
 * it to outside code.
 */
#include "standins/server/StandInServer.h"

#include "engine/base/EngineLog.h"
#include "standins/server/loopback/LoopbackListener.h"

#include <condition_variable>
#include <dlfcn.h>
#include <regex>

namespace kestrel::standins {
namespace {

/// The module beside the program, opened once and kept for the process's life.
loopback::Open ServerModule() {
    // The language runs this initializer once even when several threads arrive together. If it
    // throws, the next call tries again.
    static const loopback::Open open = [] {
        // Found from the program's own path, so the working directory does not matter.
        const std::filesystem::path module =
            std::filesystem::read_symlink("/proc/self/exe").parent_path() / loopback::ModuleName;
        void* library = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
        void* entry = library ? dlsym(library, loopback::OpenName) : nullptr;
        // One test covers both a module that does not load and one that lacks the entry point.
        if (!entry) {
            throw IOException(fmt::format("The built-in services cannot load their server: {}", dlerror()));
        }
        return reinterpret_cast<loopback::Open>(entry);
    }();
    return open;
}

} // namespace

class StandInServer::Listener {
public:
    struct Route {
        std::string Method;
        std::regex Pattern;
        Handler Answer;
    };

    explicit Listener(std::function<DateTime()> now) : _now(std::move(now)) {
        try {
            // Opened in the body, when every member already exists, because Serve may be called
            // from another thread as soon as the listener runs.
            ServerModule()([this](loopback::Exchange& exchange) { Serve(exchange); }, _server);
        } catch (const std::runtime_error& error) {
            throw IOException(fmt::format("The built-in services found {}", error.what()));
        }
    }

    ~Listener() {
        {
            // The flag is set under the lock, so a delayed answer cannot miss it between its check
            // and its wait. The lock is released before the server is reset, because a thread
            // still in Serve needs it to finish.
            const std::lock_guard lock(Mutex);
            _stopping = true;
        }
        _stopRequested.notify_all();
        _server.reset();
    }

    [[nodiscard]] int Port() const { return _server->Port(); }

    std::mutex Mutex;
    std::vector<Route> Routes;
    Interceptor Intercept;

private:
    void Serve(loopback::Exchange& exchange) {
        std::unique_lock lock(Mutex);
        ServiceRequest request{exchange.Method, exchange.Path, {}, exchange.Body, {}, _now()};
        ServiceResponse response = Dispatch(exchange.Headers, request);
        if (Intercept) {
            Intercept(request, response);
        }
        const std::chrono::duration<double> delay(response.Delay.TotalSeconds());
        // The wait gives up the lock, so other requests are served during a delay. Without a delay
        // the condition holds at once and nothing waits.
        _stopRequested.wait_for(lock, delay, [&] { return _stopping || delay.count() <= 0; });
        lock.unlock();

        exchange.Status = response.Status;
        if (!response.OmitDate) {
            // DateText wins over Date, and Date over the time taken when the request came in.
            exchange.Date = response.DateText.value_or(response.Date.value_or(request.Now).ToHttpString());
        }
        exchange.Answer = std::move(response.Body);
        exchange.ContentType = std::move(response.ContentType);
        exchange.CutOff = response.CutOff;
        exchange.TrickleMilliseconds = static_cast<int>(response.Trickle.TotalMilliseconds());
    }

    ServiceResponse Dispatch(const std::vector<std::pair<std::string, std::string>>& headers,
                             ServiceRequest& request) const {
        try {
            for (const auto& [name, value] : headers) {
                // Done inside the try, so that a header that throws gets an error status like a
                // failing handler.
                request.Headers.Set(name, value);
            }
            for (const Route& route : Routes) {
                if (std::smatch match;
                    route.Method == request.Method && std::regex_match(request.Path, match, route.Pattern)) {
                    // The first match is the whole path and is left out: "/a/(.+)" on "/a/b" gives
                    // Captures[0] as "b".
                    request.Captures.assign(match.begin() + 1, match.end());
                    return route.Answer(request);
                }
            }
            return {404};
        } catch (const IOException& error) {
            // The server's own trouble, which a client must not take for a verdict on its request; the client sees
            // only the status, so the cause is said here. The path may hold an access code.
            EngineLog::Error("services", fmt::format("The built-in services failed to answer a {} request: {}",
                                                     request.Method, error.what()));
            return {500};
        } catch (const std::exception&) {
            return {400};
        }
    }

    std::function<DateTime()> _now;
    std::condition_variable _stopRequested;
    bool _stopping = false;
    std::unique_ptr<loopback::Listener> _server; ///< Last, so that it stops before what its threads use is gone.
};

StandInServer::StandInServer(std::function<DateTime()> now) : _listener(std::make_unique<Listener>(std::move(now))) {}

StandInServer::~StandInServer() = default;

void StandInServer::OpenModule() {
    ServerModule();
}

Uri StandInServer::Address() const {
    return Uri("http://127.0.0.1:" + std::to_string(_listener->Port()));
}

void StandInServer::Route(std::string method, const std::string& pattern, Handler handler) {
    Synchronized([&] { _listener->Routes.push_back({std::move(method), std::regex(pattern), std::move(handler)}); });
}

void StandInServer::Intercept(Interceptor interceptor) {
    // Replaces the interceptor before it; an empty one turns interception off.
    Synchronized([&] { _listener->Intercept = std::move(interceptor); });
}

// The mutex is not recursive, so handlers, interceptors and actions must not call this, Route or
// Intercept on the same server.
void StandInServer::Synchronized(const std::function<void()>& action) {
    const std::lock_guard lock(_listener->Mutex);
    action();
}

} // namespace kestrel::standins
