#include "engine/http/HttpTransfers.h"

#include "engine/base/Format.h"
#include "engine/base/Strings.h"
#include "engine/http/CurlLibrary.h"

#include <algorithm>
#include <chrono>

namespace kestrel::engine {
namespace {

constexpr int MaxRedirects = 10;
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

/// The statuses whose Location the request follows; any other answer, a 300 or 304 among them, is the caller's.
bool IsRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

/// Scheme, host and port, as the HTTP library reads them from an address: what a redirect must keep, so that what a
/// request carries for one server, a token or an access code in its path, never reaches another.
struct Origin {
    std::string Scheme;
    std::string Host;  ///< In lower case.
    std::string Port;  ///< The scheme's own when the address names none.
    std::string Shown; ///< "http://host:port/", the port only where the address names one.

    [[nodiscard]] bool SameAs(const Origin& other) const {
        return Scheme == other.Scheme && Host == other.Host && Port == other.Port;
    }
};

std::optional<Origin> OriginOf(const char* address) {
    const std::unique_ptr<CURLU, decltype(Curl().UrlCleanup)> url(Curl().Url(), Curl().UrlCleanup);
    if (!url || Curl().UrlSet(url.get(), CURLUPART_URL, address, 0) != CURLUE_OK) {
        return std::nullopt;
    }
    const auto part = [&](CURLUPart which, unsigned int flags) -> std::optional<std::string> {
        char* text = nullptr;
        if (Curl().UrlGet(url.get(), which, &text, flags) != CURLUE_OK) {
            return std::nullopt;
        }
        std::string copy(text);
        Curl().Free(text);
        return copy;
    };
    const std::optional<std::string> scheme = part(CURLUPART_SCHEME, 0);
    const std::optional<std::string> host = part(CURLUPART_HOST, 0);
    const std::optional<std::string> port = part(CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (!scheme || !host || !port) {
        return std::nullopt;
    }
    const std::optional<std::string> named = part(CURLUPART_PORT, 0);
    return Origin{Strings::ToLower(*scheme), Strings::ToLower(*host), *port,
                  Format("{0}://{1}{2}/", Strings::ToLower(*scheme), Strings::ToLower(*host),
                         named ? ":" + *named : std::string())};
}

} // namespace

/// One request, sent as one exchange after another while the answers redirect within its origin. Every status and
/// every next address is the HTTP library's reading of the answer, never ours; the library itself follows nothing.
class HttpTransfers::Transfer {
public:
    Transfer(HttpRequest request, TaskCompletionSource<HttpOutcome> outcome)
        : _request(std::move(request)), _outcome(std::move(outcome)), _address(_request.Address.ToString()) {}
    Transfer(const Transfer&) = delete;

    ~Transfer() {
        if (_multi) {
            Curl().MultiRemoveHandle(_multi, _easy);
        }
        Curl().EasyCleanup(_easy);
        Curl().SlistFreeAll(_headers);
    }

    [[nodiscard]] bool Owns(const CURL* easy) const { return easy == _easy; }
    /// False once it has its outcome.
    [[nodiscard]] bool Running() const { return _multi != nullptr; }

    void Begin(CURLM* multi) {
        _started = std::chrono::steady_clock::now();
        _easy = Curl().EasyInit();
        Curl().EasySetOpt(_easy, CURLOPT_PROXY, "");
        Curl().EasySetOpt(_easy, CURLOPT_PROTOCOLS_STR, "http,https");
        Curl().EasySetOpt(_easy, CURLOPT_FOLLOWLOCATION, 0L);
        Curl().EasySetOpt(_easy, CURLOPT_NOSIGNAL, 1L);
        // Dropping a transfer must not wait for a name lookup that hangs.
        Curl().EasySetOpt(_easy, CURLOPT_QUICK_EXIT, 1L);
        Curl().EasySetOpt(_easy, CURLOPT_WRITEFUNCTION, &Transfer::Receive<&Transfer::OnBody>);
        Curl().EasySetOpt(_easy, CURLOPT_WRITEDATA, this);
        Curl().EasySetOpt(_easy, CURLOPT_HEADERFUNCTION, &Transfer::Receive<&Transfer::OnHeader>);
        Curl().EasySetOpt(_easy, CURLOPT_HEADERDATA, this);
        SetHeaders();
        StartExchange(multi);
    }

    /// Ends one exchange. False once the request has its outcome; true while it goes on to the next address.
    bool End(CURLcode code) noexcept {
        try {
            if (std::optional<std::string> next = Judge(code)) {
                CURLM* multi = std::exchange(_multi, nullptr);
                Curl().MultiRemoveHandle(multi, _easy);
                _address = std::move(*next);
                StartExchange(multi);
                return Running();
            }
        } catch (const std::exception& error) {
            _outcome.TrySetResult(HttpOutcome{{}, HttpFailure::Other, error.what()});
        }
        return false;
    }

private:
    /// Sets the outcome, or gives the address that the answer redirects to.
    std::optional<std::string> Judge(CURLcode code) {
        if (_refusal) {
            return Fail(_refusal->first, _refusal->second);
        }
        if (code == CURLE_FILESIZE_EXCEEDED) {
            return Fail(HttpFailure::TooLarge, TooLargeText());
        }
        if (code == CURLE_OPERATION_TIMEDOUT) {
            return Fail(HttpFailure::Timeout, DeadlineText());
        }
        if (code != CURLE_OK) {
            // The fixed text of the code: the detailed one may quote the address.
            return Fail(FailureOf(code), Curl().EasyStrError(code));
        }
        long status = 0;
        Curl().EasyGetInfo(_easy, CURLINFO_RESPONSE_CODE, &status);
        const char* location = nullptr;
        Curl().EasyGetInfo(_easy, CURLINFO_REDIRECT_URL, &location);
        if (IsRedirect(status) && location) {
            return Redirect(status, location);
        }
        HttpResponse response;
        response.Status = static_cast<int>(status);
        response.ReasonPhrase = StandardReasonPhrase(response.Status);
        for (auto& [name, value] : _lines) {
            response.Headers.Add(std::move(name), std::move(value));
        }
        response.Body = std::move(_body);
        response.Method = _request.Method;
        _outcome.TrySetResult(HttpOutcome{std::move(response)});
        return std::nullopt;
    }

    std::optional<std::string> Redirect(long status, const char* location) {
        const std::optional<Origin> from = OriginOf(_address.c_str());
        const std::optional<Origin> to = OriginOf(location);
        if (!from || !to || !from->SameAs(*to)) {
            // Whoever reports the failed request says this in its one line.
            return Fail(HttpFailure::ConnectFailure,
                        Format("Refused to follow a redirect from {0} to {1}", from ? from->Shown : "an address",
                               to ? to->Shown : std::string("an unreadable address")),
                        true);
        }
        if (++_redirects > MaxRedirects) {
            return Fail(HttpFailure::Other, Format("Refused to follow more than {0} redirects", MaxRedirects));
        }
        // Only 303 asks for the other resource with GET. A browser turns the POST of a form into a GET on a 301 or a
        // 302 too, but a request of ours would then lose its body, and the answer to that GET, a success say, would
        // be taken for the answer to what was sent.
        if (status == 303 && _request.Method != "HEAD") {
            _request.Method = "GET";
            _request.Body.reset();
        }
        return std::string(location);
    }

    std::nullopt_t Fail(HttpFailure failure, std::string text, bool answered = false) {
        _outcome.TrySetResult(HttpOutcome{{}, failure, std::move(text), answered});
        return std::nullopt;
    }

    /// One exchange with the address, within what is left of the request's deadline and bytes.
    void StartExchange(CURLM* multi) {
        _body.clear();
        _bodyBegun = false;
        _lines.clear();
        _atStatusLine = true;
        _headerLines = 0;
        _headerBytes = 0;
        const double left =
            _request.Limits.Deadline.TotalMilliseconds() -
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _started).count();
        if (left < 1 && _redirects > 0) {
            Fail(HttpFailure::Timeout, DeadlineText());
            return;
        }
        Curl().EasySetOpt(_easy, CURLOPT_URL, _address.c_str());
        SetMethodAndBody();
        // For the library 0 means no limit at all.
        Curl().EasySetOpt(_easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::clamp(left, 1.0, 1e9)));
        // The library refuses at once an answer whose announced length passes what is left; OnBody counts the rest.
        Curl().EasySetOpt(_easy, CURLOPT_MAXFILESIZE_LARGE,
                          static_cast<curl_off_t>(std::max<std::int64_t>(_request.Limits.Bytes - _bodyBytes, 1)));
        if (Curl().MultiAddHandle(multi, _easy) == CURLM_OK) {
            _multi = multi;
        } else {
            Fail(HttpFailure::Other, Curl().EasyStrError(CURLE_FAILED_INIT));
        }
    }

    [[nodiscard]] std::string TooLargeText() const {
        return Format("The answer is larger than the limit of {0} bytes",
                      std::max<std::int64_t>(_request.Limits.Bytes, 0));
    }

    [[nodiscard]] std::string DeadlineText() const {
        return Format("No whole answer within the deadline of {0} s", _request.Limits.Deadline.TotalSeconds());
    }

    void SetMethodAndBody() {
        // Back to a plain GET first, for a redirect may have changed the method.
        Curl().EasySetOpt(_easy, CURLOPT_HTTPGET, 1L);
        Curl().EasySetOpt(_easy, CURLOPT_CUSTOMREQUEST, nullptr);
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
        if (_bodyBytes + std::ssize(bytes) > _request.Limits.Bytes) {
            Refuse(HttpFailure::TooLarge, TooLargeText());
        }
        _bodyBegun = true;
        _body += bytes;
        _bodyBytes += std::ssize(bytes);
        if (_request.BytesReceived) {
            *_request.BytesReceived = _bodyBytes;
        }
    }

    /// The library has read each line before it comes here, and refuses an answer with a line that it cannot read, so
    /// this only counts the lines and keeps those of the latest answer: an interim answer's go, and so do trailers.
    void OnHeader(std::string_view line) {
        const HttpLimits& limits = _request.Limits;
        const std::string_view text = TrimmedLine(line);
        if (text.empty()) {
            _atStatusLine = true;
            return;
        }
        if (++_headerLines > limits.HeaderLines) {
            Refuse(HttpFailure::Other, Format("The answer has more than {0} header lines", limits.HeaderLines));
        }
        if ((_headerBytes += std::ssize(line)) > limits.HeaderBytes) {
            Refuse(HttpFailure::Other,
                   Format("The answer's headers are larger than the limit of {0} bytes", limits.HeaderBytes));
        }
        if (_bodyBegun) {
            return;
        }
        if (std::exchange(_atStatusLine, false)) {
            _lines.clear();
            return;
        }
        if (line.starts_with(' ') || line.starts_with('\t')) {
            // A line folded onto the one before it.
            if (!_lines.empty()) {
                _lines.back().second += " " + std::string(text);
            }
            return;
        }
        if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
            _lines.emplace_back(TrimmedLine(text.substr(0, colon)), TrimmedLine(text.substr(colon + 1)));
        }
    }

    static std::string_view TrimmedLine(std::string_view text) {
        constexpr std::string_view Blanks = " \t\r\n";
        text.remove_prefix(std::min(text.find_first_not_of(Blanks), text.size()));
        return text.substr(0, text.find_last_not_of(Blanks) + 1);
    }

    /// Throws, which ends the transfer; End reports the refusal in place of the library's own failure.
    [[noreturn]] void Refuse(HttpFailure failure, std::string text) {
        _refusal.emplace(failure, text);
        throw HttpTransportException(failure, text);
    }

    HttpRequest _request; ///< Its method and body are those of the exchange, which a redirect may change.
    TaskCompletionSource<HttpOutcome> _outcome;
    std::string _address; ///< Of the exchange: the request's, then that of each redirect.
    std::chrono::steady_clock::time_point _started;
    int _redirects = 0;
    std::string _body;
    bool _bodyBegun = false;
    std::int64_t _bodyBytes = 0;           ///< Of every exchange, for the limit holds for the request.
    std::vector<HttpHeaders::Line> _lines; ///< Of the latest answer of the exchange.
    bool _atStatusLine = true;
    int _headerLines = 0;
    std::int64_t _headerBytes = 0;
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
    std::erase_if(starting, [](const auto& entry) { return !entry.second->Running(); });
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
        if (message->msg == CURLMSG_DONE && found != _running.end() && !found->second->End(message->data.result)) {
            _running.erase(found);
        }
    }
}

} // namespace kestrel::engine
