#pragma once

#include <map>
#include <mutex>
#include <thread>

#include "engine/http/HttpMessages.h"
#include "engine/tasks/Task.h"

namespace kestrel::engine {

/// A failure travels as a plain value, so that no exception object is shared between threads.
struct HttpOutcome {
    HttpResponse Response;
    std::optional<HttpFailure> Failure;
    std::string FailureText;
    /// The server answered, though not as it may: a redirect that was refused.
    bool Answered = false;
};

/// The thread behind HttpClient, on which all transfers run side by side. Destroying it drops them without waiting.
class HttpTransfers {
public:
    HttpTransfers();
    ~HttpTransfers();

    /// The outcome is set from the transfer thread.
    std::uint64_t Start(HttpRequest request, TaskCompletionSource<HttpOutcome> outcome);
    void Abort(std::uint64_t id);

private:
    class Transfer;

    void Run();
    /// False when it is time to stop.
    bool TakeOrders();
    void FinishEnded();

    void* _multi;
    std::map<std::uint64_t, std::unique_ptr<Transfer>> _running; ///< The transfer thread's own.

    std::mutex _mutex;
    std::uint64_t _lastId = 0;
    std::map<std::uint64_t, std::unique_ptr<Transfer>> _starting;
    std::vector<std::uint64_t> _aborting;
    bool _stopping = false;

    std::thread _thread;
};

} // namespace kestrel::engine
