/*
 * Runs queued requests through one attempt at a time. `Update` takes an answer, settles the head
 * of the queue, then starts the next head. The attempt itself is a coroutine that polls the
 * subclass and puts its outcome in a small response buffer for a later `Update`. The request's
 * status tells `Update` whether the head still has to be sent. Subclasses supply the start and the
 * completion test.
 */
#pragma once

#include "ads/library/AdDispatcher.h"
#include "engine/base/Clock.h"
#include "engine/base/Fields.h"
#include "engine/base/TypeName.h"
#include "engine/tasks/Task.h"

#include <deque>

namespace kestrel::ads {

enum class RequestStatus { Inactive, Pending, Finished };
enum class ResponseStatus { Timeout, Success, Cancel };
BOOST_DESCRIBE_ENUM(ResponseStatus, Timeout, Success, Cancel)

struct BaseServiceResponse {
    std::int64_t ElapsedTimeMS = 0; ///< Since the last attempt was sent.
    int Id = 0;
    ResponseStatus Status = ResponseStatus::Timeout;
    KESTREL_FIELDS(ElapsedTimeMS, Id, Status)
};

template <std::derived_from<BaseServiceResponse> Response>
class BaseServiceRequest {
public:
    using Callback = std::function<void(const Response&)>;
    static constexpr double MinTimeout = 0.5;

    // `retries` counts the attempts after the first, so 2 allows three sends. A `timeout` of 0 is
    // raised to the minimum of half a second.
    BaseServiceRequest(Callback response, CancellationSource tokenSource, int retries = 0, int timeout = 0)
        : Retries(retries), _tokenSource(std::move(tokenSource)), _timeout(std::max<double>(timeout, MinTimeout)) {
        AddResponseCallback(std::move(response));
    }
    virtual ~BaseServiceRequest() = default;

    int Id = 0;
    int Retries;

    /// Seconds for each attempt.
    [[nodiscard]] double Timeout() const { return _timeout; }
    [[nodiscard]] RequestStatus Status() const { return _status; }
    [[nodiscard]] double ElapsedSeconds() const { return _watch.Elapsed().TotalSeconds(); }
    [[nodiscard]] bool CheckCancel() const { return _tokenSource.IsCancellationRequested(); }
    [[nodiscard]] bool CanRetry() const { return Retries > 0; }

    void AddResponseCallback(Callback callback) {
        if (callback) {
            _callbacks.push_back(std::move(callback));
        }
    }

    // Works only while an attempt is in flight. It just sets the token; the polling loop or
    // `AnswerHead` notices it later and drops the request.
    void CancelRequest() {
        if (_status == RequestStatus::Pending) {
            _tokenSource.Cancel();
        }
    }

    void OnSent() {
        _status = RequestStatus::Pending;
        _watch.Restart();
    }

    void OnResponse(Response response) {
        _status = RequestStatus::Finished;
        _watch.Stop();
        response.ElapsedTimeMS = _watch.ElapsedMilliseconds();
        // Goes through a copy, since a callback may add another one and so reallocate the vector
        // being walked. The newcomer is not called for this response.
        for (const Callback& callback : std::vector(_callbacks)) {
            callback(response);
        }
    }

    void Retry() {
        if (CanRetry()) {
            _status = RequestStatus::Inactive;
            --Retries;
        }
    }

private:
    CancellationSource _tokenSource;
    Stopwatch _watch;
    std::vector<Callback> _callbacks;
    double _timeout;
    RequestStatus _status = RequestStatus::Inactive;
};

/// Writes to the ad manager's log.
void LogAdServiceError(const std::string& message);

/// Works through its requests one at a time on the main thread, asking every half second whether the one in flight is
/// done. A requester hears of success, or of a time-out once its retries are used up; a cancelled one hears nothing.
template <class Request, class Response>
class BaseService : public std::enable_shared_from_this<BaseService<Request, Response>> {
public:
    virtual ~BaseService() = default;

    void EnqueueRequest(std::shared_ptr<Request> request) {
        request->Id = ++_idCounter;
        _requestQueue.push_back(std::move(request));
    }

    /// Acts on every other call.
    virtual void Update() {
        // The flag starts false, so the first call acts, the second returns here and the third
        // acts again.
        _skip = !_skip;
        if (!_skip) {
            return;
        }
        const auto response = _responseQueue.TryDequeue();
        if (response && !_requestQueue.empty() && _requestQueue.front()->Id == response->Id) {
            try {
                AnswerHead(*response);
            } catch (const std::exception& error) {
                LogAdServiceError(std::string("Exception in BaseService.Update function ") + error.what() + ", " +
                                  ExceptionText(error));
            }
        }
        if (!_requestQueue.empty() && _requestQueue.front()->Status() == RequestStatus::Inactive) {
            SendAsync(_requestQueue.front()).Forget();
        }
    }

protected:
    virtual Response GenerateNewResponse(ResponseStatus status, int id) {
        Response response;
        response.Id = id;
        response.Status = status;
        return response;
    }

    virtual void OnStartRequest(Request& request) = 0;
    virtual bool IsRequestCompleted(Request& request) = 0;

private:
    void AnswerHead(const Response& response) {
        // Taken off the queue before any callback runs, so a callback that throws cannot leave an
        // answered request at the head, and one that enqueues finds the queue in order.
        const std::shared_ptr<Request> request = std::move(_requestQueue.front());
        _requestQueue.pop_front();
        if (request->CheckCancel() || response.Status == ResponseStatus::Cancel) {
            return;
        }
        // The retry goes to the back, behind requests that were waiting; if it is alone, this same
        // `Update` sends it again.
        if (response.Status == ResponseStatus::Timeout && request->CanRetry()) {
            request->Retry();
            _requestQueue.push_back(request);
        } else {
            request->OnResponse(response);
        }
    }

    void EnqueueResponse(Response response) {
        // One attempt runs at a time, so two slots are enough in normal running; a full buffer
        // raises an error that names the concrete service.
        if (_responseQueue.Count() == _responseQueue.Capacity()) {
            throw ConcurrentRingBufferException(TypeName(typeid(*this)));
        }
        _responseQueue.Enqueue(std::move(response));
    }

    Task<> SendAsync(std::shared_ptr<Request> request) {
        // Must precede the first suspension: it makes the status Pending, which keeps `Update`
        // from sending the head twice.
        request->OnSent();
        co_await Yield();
        ResponseStatus status = ResponseStatus::Success;
        try {
            OnStartRequest(*request);
            while (status == ResponseStatus::Success && !IsRequestCompleted(*request)) {
                // The limit is looked at only after a wait, so with a timeout of 20 the time-out
                // is noticed at the first poll past 20 seconds, about half a second late at worst.
                co_await Delay(TimeSpan::FromMilliseconds(500));
                if (request->CheckCancel()) {
                    status = ResponseStatus::Cancel;
                } else if (request->ElapsedSeconds() > request->Timeout()) {
                    status = ResponseStatus::Timeout;
                }
            }
        } catch (const std::exception& error) {
            // Without an answer the request would block its queue for good.
            LogAdServiceError(ExceptionText(error));
            // Counting a thrown error as a time-out lets the request use its retries.
            status = ResponseStatus::Timeout;
        }
        EnqueueResponse(GenerateNewResponse(status, request->Id));
    }

    std::deque<std::shared_ptr<Request>> _requestQueue;
    ConcurrentRingBuffer<Response> _responseQueue{2};
    int _idCounter = 0;
    bool _skip = false;
};

} // namespace kestrel::ads
