/*
 * Parses, normalizes and resolves addresses. Split cuts a text into its parts without judging
 * them; Normalize then lowers, tidies and checks those parts, so the public constructor, TryParse
 * and Resolve run Split first and Normalize after it. Host, Port and IsLoopback work out their
 * answer from the stored authority at each call, and ToString joins the parts again.
 */
#include "engine/http/Uri.h"

#include <algorithm>
#include <vector>

#include <arpa/inet.h>
#include <fmt/format.h>

namespace kestrel::engine {
namespace {

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsOneOf(char c, std::string_view set) {
    return set.find(c) != std::string_view::npos;
}

bool IsUnreserved(char c) {
    return IsLetter(c) || IsDigit(c) || IsOneOf(c, "-._~");
}

// The percent sign counts as allowed, so Escape leaves "%20" as it is and does not make "%2520" of
// it.
bool IsAllowed(char c) {
    return IsUnreserved(c) || IsOneOf(c, ":/?#[]@!$&'()*+,;=%");
}

bool IsScheme(std::string_view text) {
    return !text.empty() && IsLetter(text.front()) &&
           std::ranges::all_of(text, [](char c) { return IsLetter(c) || IsDigit(c) || IsOneOf(c, "+-."); });
}

void LowerFrom(std::string& text, std::size_t start) {
    for (std::size_t i = start; i < text.size(); ++i) {
        // Setting bit 0x20 turns 'A' (0x41) into 'a' (0x61). Without the test for a letter it
        // would also turn '[' into '{'.
        text[i] = IsLetter(text[i]) ? static_cast<char>(text[i] | 0x20) : text[i];
    }
}

std::string Escape(std::string_view text, bool (*keeps)(char)) {
    std::string escaped;
    for (const char c : text) {
        // Works byte by byte; the cast keeps a byte above 0x7F from being formatted as a negative
        // number. With IsAllowed, a space gives "%20" and a UTF-8 é gives "%C3%A9".
        escaped += keeps(c) ? std::string(1, c) : fmt::format("%{:02X}", static_cast<unsigned char>(c));
    }
    return escaped;
}

/// Cuts the text at the first separator and gives what followed it.
std::optional<std::string> CutTail(std::string_view& text, char separator) {
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    // A separator with nothing behind it gives an empty tail, not nullopt, so "/a?" keeps its
    // question mark in PathAndQuery.
    std::string tail = Escape(text.substr(at + 1), IsAllowed);
    text = text.substr(0, at);
    return tail;
}

// Walks the path segment by segment and drops the last kept one at each "..": "/a/b/../c" becomes
// "/a/c". A ".." at the root has nothing to drop and vanishes. A path that does not start with a
// slash is returned unchanged.
std::string WithoutDotSegments(std::string_view path) {
    if (!path.starts_with('/')) {
        return std::string(path);
    }
    std::vector<std::string_view> segments;
    while (!path.empty()) {
        path.remove_prefix(1);
        const std::string_view segment = path.substr(0, path.find('/'));
        path.remove_prefix(segment.size());
        if (segment == ".." && !segments.empty()) {
            segments.pop_back();
        }
        if (segment != "." && segment != "..") {
            segments.push_back(segment);
        } else if (path.empty()) {
            // A dot segment at the end leaves an empty segment, which keeps the trailing slash:
            // "/a/b/.." becomes "/a/".
            segments.emplace_back();
        }
    }
    std::string result;
    for (const std::string_view segment : segments) {
        result.append("/").append(segment);
    }
    return result;
}

std::size_t HostStart(std::string_view authority) {
    const std::size_t at = authority.rfind('@');
    return at == std::string_view::npos ? 0 : at + 1;
}

} // namespace

Uri::Uri(std::string_view text) : Uri(Split(text)) {
    if (!Normalize()) {
        throw UriFormatException("Invalid URI: the text is not an absolute address.");
    }
}

std::optional<Uri> Uri::TryParse(std::string_view text) {
    Uri uri = Split(text);
    return uri.Normalize() ? std::optional(std::move(uri)) : std::nullopt;
}

bool Uri::IsWellFormedAbsolute(std::string_view text) {
    // The raw text has to be tested, because TryParse escapes what is not allowed in a path and
    // would accept it.
    return std::ranges::all_of(text, IsAllowed) && TryParse(text);
}

Uri Uri::Split(std::string_view reference) {
    Uri uri;
    // The fragment is cut off before the query, since a question mark behind '#' belongs to the
    // fragment: "/a#b?c" has no query.
    uri._fragment = CutTail(reference, '#');
    uri._query = CutTail(reference, '?');
    // A colon alone makes no scheme: in "//host:80/" the text before it is "//host", which
    // IsScheme refuses.
    if (const std::size_t colon = reference.find(':');
        colon != std::string_view::npos && IsScheme(reference.substr(0, colon))) {
        uri._scheme = reference.substr(0, colon);
        reference.remove_prefix(colon + 1);
    }
    if (reference.starts_with("//")) {
        reference.remove_prefix(2);
        uri._authority = reference.substr(0, reference.find('/'));
        reference.remove_prefix(uri._authority->size());
    }
    uri._path = Escape(reference, IsAllowed);
    return uri;
}

bool Uri::Normalize() {
    LowerFrom(_scheme, 0);
    _path = WithoutDotSegments(_path);
    if (_authority) {
        // Starts at the host, so that a user name before '@' keeps its case.
        LowerFrom(*_authority, HostStart(*_authority));
        // What is left behind the host. Nothing, ":" and ":8080" pass; "[::1]x" fails, because the
        // rest is "x".
        const std::string_view port = std::string_view(*_authority).substr(HostStart(*_authority) + Host().size());
        if (!std::ranges::all_of(*_authority, IsAllowed) ||
            (!port.empty() && (port.front() != ':' || !std::ranges::all_of(port.substr(1), IsDigit)))) {
            return false;
        }
    }
    if (_scheme == "http" || _scheme == "https") {
        _path = _path.empty() ? "/" : _path;
        return !Host().empty();
    }
    return !_scheme.empty();
}

Uri Uri::Resolve(std::string_view reference) const {
    Uri target = Split(reference);
    if (target._scheme.empty()) {
        target._scheme = _scheme;
        if (!target._authority) {
            target._authority = _authority;
            if (target._path.empty()) {
                target._path = _path;
                target._query = target._query ? target._query : _query;
            } else if (!target._path.starts_with('/')) {
                target._path.insert(0, _authority && _path.empty() ? "/" : _path.substr(0, _path.rfind('/') + 1));
            }
        }
    }
    // Must follow the merge, which can leave dot segments in the middle: "../c" against "/a/b" is
    // "/a/../c" here and "/c" afterwards.
    if (!target.Normalize()) {
        throw UriFormatException("Invalid URI: the reference does not resolve to an absolute address.");
    }
    return target;
}

std::string Uri::Host() const {
    if (!_authority) {
        return {};
    }
    const std::string host = _authority->substr(HostStart(*_authority));
    // Without a closing bracket, npos + 1 wraps to 0 and the host is empty. Normalize then refuses
    // the address, as the rest begins with '[' and not with a colon.
    return host.substr(0, host.starts_with('[') ? host.find(']') + 1 : host.find(':'));
}

std::optional<int> Uri::Port() const {
    if (!_authority) {
        return std::nullopt;
    }
    const std::string_view authority = *_authority;
    // What follows the host is nothing, or a colon and digits (Normalize makes sure of that).
    const std::size_t colon = HostStart(authority) + Host().size();
    const std::string_view digits = colon < authority.size() ? authority.substr(colon + 1) : std::string_view();
    if (digits.empty()) {
        return std::nullopt;
    }
    constexpr int Largest = 99'999'999;
    std::int64_t port = 0;
    for (const char digit : digits) {
        // Capping at every digit keeps the sum from overflowing, however long the number is: it
        // never exceeds 99,999,999 * 10 + 9 before the cap.
        port = std::min<std::int64_t>(port * 10 + (digit - '0'), Largest);
    }
    return static_cast<int>(port);
}

std::string Uri::PathAndQuery() const {
    return _query ? _path + "?" + *_query : _path;
}

bool Uri::IsLoopback() const {
    const std::string host = Host();
    in_addr address{};
    // The shift leaves the first byte of the IPv4 address, so all of 127.x.x.x counts, not only
    // 127.0.0.1. Other host names are not looked up.
    return host == "localhost" || host == "[::1]" ||
           (inet_pton(AF_INET, host.c_str(), &address) == 1 && ntohl(address.s_addr) >> 24 == IN_LOOPBACKNET);
}

std::string Uri::ToString() const {
    if (IsEmpty()) {
        return {};
    }
    return _scheme + ":" + (_authority ? "//" + *_authority : "") + PathAndQuery() +
           (_fragment ? "#" + *_fragment : "");
}

} // namespace kestrel::engine
