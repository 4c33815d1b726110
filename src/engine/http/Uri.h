#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Exception.h"

namespace kestrel::engine {

class UriFormatException : public Exception {
public:
    using Exception::Exception;
};

/// An absolute address (RFC 3986) in normal form: scheme and host in lower case, dot segments removed, characters
/// that an address may not hold escaped. The default one is empty.
class Uri {
public:
    Uri() = default;
    /// Throws UriFormatException unless the text is an absolute address. The message never quotes the text.
    explicit Uri(std::string_view text);

    [[nodiscard]] static std::optional<Uri> TryParse(std::string_view text);
    /// Absolute, and with nothing in it that would need escaping.
    [[nodiscard]] static bool IsWellFormedAbsolute(std::string_view text);

    /// The reference resolved against this address. A base path without a trailing slash loses its last segment.
    [[nodiscard]] Uri Resolve(std::string_view reference) const;

    [[nodiscard]] bool IsEmpty() const { return _scheme.empty(); }
    [[nodiscard]] const std::string& Scheme() const { return _scheme; }
    /// Without user or port; an IPv6 address keeps its brackets.
    [[nodiscard]] std::string Host() const;
    /// The port that the address names, if it names one: its digits as written, however many, up to 99999999.
    [[nodiscard]] std::optional<int> Port() const;
    [[nodiscard]] const std::string& Path() const { return _path; }
    [[nodiscard]] std::string PathAndQuery() const;
    [[nodiscard]] bool IsLoopback() const;
    [[nodiscard]] std::string ToString() const;

    bool operator==(const Uri&) const = default;

private:
    static Uri Split(std::string_view reference);
    bool Normalize();

    std::string _scheme;
    std::optional<std::string> _authority;
    std::string _path;
    std::optional<std::string> _query;
    std::optional<std::string> _fragment;
};

} // namespace kestrel::engine
