#include "engine/http/HttpTransfers.h"

#include "engine/base/Format.h"
#include "engine/base/Strings.h"
#include "engine/http/CurlLibrary.h"

#include <algorithm>

namespace kestrel::engine {
namespace {

constexpr long MaxRedirects = 10;
constexpr int IdleWaitMilliseconds = 1000;

CURLM* MakeMulti() {
    CURLM* multi = Curl().MultiInit();
    if (!multi) {
        throw HttpTransportException(HttpFailure::Other, "The HTTP library did not start");
    }
    return multi;
}

HttpFailure FailureOf(CURLcode code) {
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return HttpFailure::NameResolutionFailure;
    case CURLE_COULDNT_RESOLVE_PROXY:
        return HttpFailure::ProxyNameResolutionFailure;
    case CURLE_COULDNT_CONNECT:
        return HttpFailure::ConnectFailure;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpFailure::Timeout;
    default:
        return HttpFailure::Other;
    }
}

/// Scheme, user, host and port: what a redirect must keep, so that what a request carries for one server, a token or
/// an access code in its path, never reaches another.
Uri Origin(const Uri& address) {
    return address.Resolve("/");
}

std::string Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first == std::string_view::npos
               ? std::string()
               : std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

} // namespace

class HttpTransfers::Transfer {
public:
    Transfer(HttpRequest request, TaskCompletionSource<HttpOutcome> outcome)
        : _request(std::move(request)), _outcome(std::move(outcome)) {}
    Transfer(const Transfer&) = delete;

    ~Transfer() {
        if (_multi) {
            Curl().MultiRemoveHandle(_multi, _easy);
        }
        Curl().EasyCleanup(_easy);
        Curl().SlistFreeAll(_headers);
    }

    [[nodiscard]] bool Owns(const CURL* easy) const { return easy == _easy; }

    void Begin(CURLM* multi) {
        _easy = Curl().EasyInit();
        SetAddress();
        SetMethodAndBody();
        SetHeaders();
        Curl().EasySetOpt(_easy, CURLOPT_NOSIGNAL, 1L);
        // Dropping a transfer must not wait for a name lookup that hangs.
        Curl().EasySetOpt(_easy, CURLOPT_QUICK_EXIT, 1L);
        Curl().EasySetOpt(_easy, CURLOPT_WRITEFUNCTION, &Transfer::Receive<&Transfer::OnBody>);
        Curl().EasySetOpt(_easy, CURLOPT_WRITEDATA, this);
        Curl().EasySetOpt(_easy, CURLOPT_HEADERFUNCTION, &Transfer::Receive<&Transfer::OnHeader>);
        Curl().EasySetOpt(_easy, CURLOPT_HEADERDATA, this);
        SetLimits();
        if (Curl().MultiAddHandle(multi, _easy) == CURLM_OK) {
            _multi = multi;
        } else {
            End(CURLE_FAILED_INIT);
        }
    }

    void End(CURLcode code) {
        if (_refusal) {
            _outcome.TrySetResult(HttpOutcome{{}, _refusal->first, _refusal->second});
            return;
        }
        if (code == CURLE_FILESIZE_EXCEEDED) {
            _outcome.TrySetResult(HttpOutcome{{}, HttpFailure::Other, TooLargeText()});
            return;
        }
        if (code == CURLE_OPERATION_TIMEDOUT) {
            _outcome.TrySetResult(HttpOutcome{
                {},
                HttpFailure::Timeout,
                Format("No whole answer within the deadline of {0} s", _request.Limits.Deadline.TotalSeconds())});
            return;
        }
        if (code != CURLE_OK) {
            // The fixed text of the code: the detailed one may quote the address.
            _outcome.TrySetResult(HttpOutcome{{}, FailureOf(code), Curl().EasyStrError(code)});
            return;
        }
        long status = 0;
        Curl().EasyGetInfo(_easy, CURLINFO_RESPONSE_CODE, &status);
        _response.Status = static_cast<int>(status);
        if (_response.ReasonPhrase.empty()) {
            _response.ReasonPhrase = StandardReasonPhrase(_response.Status);
        }
        _outcome.TrySetResult(HttpOutcome{std::move(_response)});
    }

private:
    void SetAddress() {
        Curl().EasySetOpt(_easy, CURLOPT_URL, _request.Address.ToString().c_str());
        Curl().EasySetOpt(_easy, CURLOPT_PROXY, "");
        Curl().EasySetOpt(_easy, CURLOPT_PROTOCOLS_STR, "http,https");
        Curl().EasySetOpt(_easy, CURLOPT_FOLLOWLOCATION, 1L);
        Curl().EasySetOpt(_easy, CURLOPT_MAXREDIRS, MaxRedirects);
        Curl().EasySetOpt(_easy, CURLOPT_REDIR_PROTOCOLS_STR,
                          _request.Address.Scheme() == "https" ? "https" : "http,https");
    }

    /// The library refuses at once an answer whose announced length passes the limit; OnBody counts the rest.
    void SetLimits() {
        const HttpLimits& limits = _request.Limits;
        // For the library 0 means no limit at all.
        const auto milliseconds = static_cast<long>(std::clamp(limits.Deadline.TotalMilliseconds(), 1.0, 1e9));
        Curl().EasySetOpt(_easy, CURLOPT_TIMEOUT_MS, milliseconds);
        if (limits.Bytes > 0) {
            Curl().EasySetOpt(_easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.Bytes));
        }
    }

    [[nodiscard]] std::string TooLargeText() const {
        return Format("The answer is larger than the limit of {0} bytes",
                      std::max<std::int64_t>(_request.Limits.Bytes, 0));
    }

    void SetMethodAndBody() {
        const std::string& method = _request.Method;
        if (_request.Body || method == "POST" || method == "PUT") {
            const std::string& body = _request.Body ? *_request.Body : _request.Body.emplace();
            Curl().EasySetOpt(_easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
            Curl().EasySetOpt(_easy, CURLOPT_POSTFIELDS, body.data());
        }
        if (method == "HEAD") {
            Curl().EasySetOpt(_easy, CURLOPT_NOBODY, 1L);
        } else if (method != (_request.Body ? "POST" : "GET")) {
            Curl().EasySetOpt(_easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        }
    }

    void SetHeaders() {
        // A name with nothing after its colon takes away the library's own line; "name;" sends an empty one.
        _headers = Curl().SlistAppend(_headers, "Expect:");
        if (!_request.Headers.Find("Content-Type")) {
            _headers = Curl().SlistAppend(_headers, "Content-Type:");
        }
        for (const auto& [name, value] : _request.Headers.Lines()) {
            _headers = Curl().SlistAppend(_headers, (value.empty() ? name + ";" : name + ": " + value).c_str());
        }
        Curl().EasySetOpt(_easy, CURLOPT_HTTPHEADER, _headers);
    }

    template <void (Transfer::*Handler)(std::string_view)>
    static std::size_t Receive(char* data, std::size_t size, std::size_t count, void* self) noexcept {
        try {
            (static_cast<Transfer*>(self)->*Handler)({data, size * count});
            return size * count;
        } catch (const std::exception&) {
            return 0; // Fails the transfer.
        }
    }

    void OnBody(std::string_view bytes) {
        // Refused before it is held: an answer without a length, or longer than it announced, stops here.
        if (std::ssize(_response.Body) + std::ssize(bytes) > _request.Limits.Bytes) {
            Refuse(HttpFailure::Other, TooLargeText());
        }
        _response.Body += bytes;
        if (_request.BytesReceived) {
            *_request.BytesReceived = static_cast<std::int64_t>(_response.Body.size());
        }
    }

    void OnHeader(std::string_view line) {
        if (line.starts_with("HTTP/")) {
            // Each redirect begins a new response.
            _response = {};
            const std::size_t afterVersion = line.find(' ');
            const std::size_t afterStatus = line.find(' ', afterVersion + 1);
            _redirecting = afterVersion != std::string_view::npos && line.substr(afterVersion + 1).starts_with('3');
            _response.ReasonPhrase = afterStatus == std::string_view::npos ? "" : Trimmed(line.substr(afterStatus));
        } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
            std::string name = Trimmed(line.substr(0, colon));
            std::string value = Trimmed(line.substr(colon + 1));
            if (_redirecting && Strings::EqualsIgnoreCase(name, "Location")) {
                RefuseRedirectToAnotherHost(value);
            }
            _response.Headers.Set(std::move(name), std::move(value));
        }
    }

    /// Throws, which ends the transfer, when the redirect leaves the origin of the request: every redirect before it
    /// kept that origin, so it is the base of any relative address.
    void RefuseRedirectToAnotherHost(const std::string& location) {
        const Uri origin = Origin(_request.Address);
        std::optional<Uri> target;
        try {
            target = origin.Resolve(location);
        } catch (const UriFormatException&) {
            // An address that cannot be read is no redirect that can be checked.
        }
        if (target && Origin(*target) == origin) {
            return;
        }
        // Whoever reports the failed request says this in its one line.
        Refuse(HttpFailure::ConnectFailure,
               Format("Refused to follow a redirect from {0} to {1}", origin.ToString(),
                      target ? Origin(*target).ToString() : std::string("an unreadable address")));
    }

    /// Throws, which ends the transfer; End reports the refusal in place of the library's own failure.
    [[noreturn]] void Refuse(HttpFailure failure, std::string text) {
        _refusal.emplace(failure, text);
        throw HttpTransportException(failure, text);
    }

    HttpRequest _request;
    TaskCompletionSource<HttpOutcome> _outcome;
    HttpResponse _response;
    bool _redirecting = false; ///< The response being read has a 3xx status.
    std::optional<std::pair<HttpFailure, std::string>> _refusal;
    CURLM* _multi = nullptr;
    CURL* _easy = nullptr;
    curl_slist* _headers = nullptr;
};

HttpTransfers::HttpTransfers() : _multi(MakeMulti()), _thread([this] { Run(); }) {}

HttpTransfers::~HttpTransfers() {
    {
        const std::lock_guard lock(_mutex);
        _stopping = true;
    }
    Curl().MultiWakeup(_multi);
    _thread.join();
    _running.clear();
    Curl().MultiCleanup(_multi);
}

std::uint64_t HttpTransfers::Start(HttpRequest request, TaskCompletionSource<HttpOutcome> outcome) {
    const std::lock_guard lock(_mutex);
    _starting.emplace(++_lastId, std::make_unique<Transfer>(std::move(request), std::move(outcome)));
    Curl().MultiWakeup(_multi);
    return _lastId;
}

void HttpTransfers::Abort(std::uint64_t id) {
    const std::lock_guard lock(_mutex);
    _aborting.push_back(id);
    Curl().MultiWakeup(_multi);
}

void HttpTransfers::Run() {
    while (TakeOrders()) {
        int stillRunning = 0;
        Curl().MultiPerform(_multi, &stillRunning);
        FinishEnded();
        Curl().MultiPoll(_multi, nullptr, 0, IdleWaitMilliseconds, nullptr);
    }
}

bool HttpTransfers::TakeOrders() {
    std::unique_lock lock(_mutex);
    if (_stopping) {
        return false;
    }
    auto starting = std::exchange(_starting, {});
    const auto aborting = std::exchange(_aborting, {});
    lock.unlock();

    for (const auto& [id, transfer] : starting) {
        transfer->Begin(_multi);
    }
    _running.merge(starting);
    for (const std::uint64_t id : aborting) {
        _running.erase(id);
    }
    return true;
}

void HttpTransfers::FinishEnded() {
    int queued = 0;
    while (const CURLMsg* message = Curl().MultiInfoRead(_multi, &queued)) {
        const auto found =
            std::ranges::find_if(_running, [&](const auto& entry) { return entry.second->Owns(message->easy_handle); });
        if (message->msg == CURLMSG_DONE && found != _running.end()) {
            found->second->End(message->data.result);
            _running.erase(found);
        }
    }
}

} // namespace kestrel::engine
