#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/DateTime.h"
#include "engine/base/Exception.h"
#include "engine/http/Uri.h"

namespace kestrel::engine {

/// Header lines in order. Names compare without regard to case.
class HttpHeaders {
public:
    using Line = std::pair<std::string, std::string>;

    /// Replaces an earlier line of that name. Throws ArgumentException for a line break in name or value.
    void Set(std::string name, std::string value);
    /// Keeps an earlier line of that name, and takes the same time however many lines there are. Throws as Set does.
    void Add(std::string name, std::string value);
    /// The last line of that name.
    [[nodiscard]] std::optional<std::string> Find(std::string_view name) const;
    [[nodiscard]] const std::vector<Line>& Lines() const { return _lines; }

private:
    static void CheckLine(std::string_view name, std::string_view value);

    std::vector<Line> _lines;
};

/// What one request may take before it is refused: the bytes of its answers' bodies and the time from its start to its
/// whole answer, redirects and all, and the lines and bytes of each answer's head. The caller sets them for what the
/// request fetches; the defaults hold for the rest.
struct HttpLimits {
    static constexpr std::int64_t DefaultBytes = std::int64_t{1} << 20;
    static constexpr TimeSpan DefaultDeadline = TimeSpan::FromSeconds(30);
    static constexpr int DefaultHeaderLines = 100;
    static constexpr std::int64_t DefaultHeaderBytes = std::int64_t{32} << 10;

    std::int64_t Bytes = DefaultBytes;
    TimeSpan Deadline = DefaultDeadline;
    /// The status line and the header lines of one answer, those of an interim answer before it among them.
    int HeaderLines = DefaultHeaderLines;
    std::int64_t HeaderBytes = DefaultHeaderBytes;
};

struct HttpRequest {
    HttpRequest() = default;
    HttpRequest(std::string method, Uri address) : Method(std::move(method)), Address(std::move(address)) {}
    HttpRequest(std::string method, Uri address, HttpLimits limits)
        : Method(std::move(method)), Address(std::move(address)), Limits(limits) {}

    /// The address as log lines and messages may show it.
    [[nodiscard]] std::string Display() const { return MaskedAddress.empty() ? Address.ToString() : MaskedAddress; }

    std::string Method = "GET";
    Uri Address;
    std::string MaskedAddress; ///< Set it when the address holds a secret.
    HttpHeaders Headers;
    std::optional<std::string> Body; ///< Any bytes; say what they are with a Content-Type header.
    HttpLimits Limits;
    std::shared_ptr<std::atomic<std::int64_t>> BytesReceived; ///< When given, counts the response body as it arrives.
};

struct HttpResponse {
    [[nodiscard]] bool IsSuccess() const { return Status >= 200 && Status <= 299; }
    /// "NotFound", or the number for a status without a name.
    [[nodiscard]] std::string StatusName() const;
    /// The Date header in UTC, if there is one that can be read.
    [[nodiscard]] std::optional<DateTime> Date() const;

    int Status = 0;
    std::string ReasonPhrase;
    HttpHeaders Headers;
    std::string Body;
    /// The method of the request that this answers: the one sent, unless a 303 turned it into a GET. Empty where
    /// nobody said.
    std::string Method;
};

/// "Not Found" for 404; empty for a status without a name.
[[nodiscard]] std::string_view StandardReasonPhrase(int status);

/// TooLarge: the answer passed the request's byte limit.
enum class HttpFailure { NameResolutionFailure, ConnectFailure, ProxyNameResolutionFailure, Timeout, TooLarge, Other };

[[nodiscard]] std::string_view HttpFailureName(HttpFailure failure);

/// No complete response arrived, or one was refused: larger than its limits, later than its deadline (Timeout),
/// redirected too often, or redirected to another host (ConnectFailure). The message never holds the path of the
/// address.
class HttpTransportException : public Exception {
public:
    HttpTransportException(HttpFailure failure, const std::string& message, bool answered = false)
        : Exception(message), _failure(failure), _answered(answered) {}

    [[nodiscard]] HttpFailure Failure() const { return _failure; }
    /// A server answered, with what was refused: whatever the failure, the device is not offline.
    [[nodiscard]] bool Answered() const { return _answered; }
    /// No server could be reached: the name did not resolve or nothing took the connection, and nothing answered.
    [[nodiscard]] bool NoServerAnswered() const {
        return (_failure == HttpFailure::NameResolutionFailure || _failure == HttpFailure::ConnectFailure) &&
               !_answered;
    }

private:
    HttpFailure _failure;
    bool _answered;
};

} // namespace kestrel::engine
