#pragma once

#include <functional>
#include <memory>

#include "engine/base/Namespaces.h"
#include "engine/http/HttpMessages.h"

namespace kestrel::standins {

struct ServiceRequest {
    std::string Method;
    std::string Path;
    HttpHeaders Headers;
    std::string Body;                  ///< Already decompressed.
    std::vector<std::string> Captures; ///< The groups of the route's pattern.
    DateTime Now;
};

struct ServiceResponse {
    int Status = 200;
    std::string Body;
    std::string ContentType = "application/json";

    // Ways to go wrong.
    TimeSpan Delay;                      ///< Real time before the answer; stopping the server ends the wait.
    bool CutOff = false;                 ///< The whole length is announced, but the connection closes halfway.
    TimeSpan Trickle;                    ///< Real time between the bytes of the answer, which go one at a time.
    bool OmitDate = false;               ///< No Date header, so the client learns no server time from the answer.
    std::optional<DateTime> Date;        ///< Another Date header than the server's clock gives.
    std::optional<std::string> DateText; ///< A Date header as it stands, which need not be a date.
};

/// A small HTTP server on a free loopback port. Handlers run on its threads, one at a time, and must not touch the
/// game. What no route matches is answered 404, and a handler that throws 400 (500 for an IOException, with one error
/// line that gives its cause).
class StandInServer {
public:
    using Handler = std::function<ServiceResponse(const ServiceRequest&)>;
    /// Sees every request with its answer, and may change that.
    using Interceptor = std::function<void(const ServiceRequest&, ServiceResponse&)>;

    /// `now` gives the Date header, and is called from the server's threads. Throws IOException without a port.
    explicit StandInServer(std::function<DateTime()> now);
    ~StandInServer();

    /// Opens the module through which every server serves, once for the process, as the first server would. Throws
    /// IOException where it cannot be opened.
    static void OpenModule();

    [[nodiscard]] Uri Address() const;

    /// `pattern` is a regular expression for the whole path. The first route that matches answers.
    void Route(std::string method, const std::string& pattern, Handler handler);
    void Intercept(Interceptor interceptor);
    /// Runs the action while no handler does: the way to reach their state from outside.
    void Synchronized(const std::function<void()>& action);

private:
    class Listener;
    std::unique_ptr<Listener> _listener;
};

} // namespace kestrel::standins
