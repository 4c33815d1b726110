/*
 * Keeps header lines in the order they were added and turns statuses and failures into names.
 * Setting and adding share one check that runs before the list is touched, and lookups share one
 * comparison of names. The status name is derived from the reason phrase table, so a status
 * missing there shows as its number.
 */
#include "engine/http/HttpMessages.h"

#include <algorithm>
#include <ranges>

namespace kestrel::engine {
namespace {

// Names of different lengths are never equal. The characters are taken as unsigned because
// std::tolower is undefined for negative values other than EOF.
bool SameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b,
                              [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

} // namespace

void HttpHeaders::Set(std::string name, std::string value) {
    CheckLine(name, value);
    // Removes every earlier line of the name, not just one; the new line goes to the end, not to
    // the old place.
    std::erase_if(_lines, [&](const Line& line) { return SameName(line.first, name); });
    _lines.emplace_back(std::move(name), std::move(value));
}

void HttpHeaders::Add(std::string name, std::string value) {
    CheckLine(name, value);
    _lines.emplace_back(std::move(name), std::move(value));
}

void HttpHeaders::CheckLine(std::string_view name, std::string_view value) {
    // The length is given because the set includes a NUL, at which a view built from the bare
    // literal would end.
    constexpr std::string_view LineBreaks("\r\n\0", 3);
    if (name.find_first_of(LineBreaks) != std::string::npos || value.find_first_of(LineBreaks) != std::string::npos) {
        throw ArgumentException("A header may not hold a line break.");
    }
}

std::optional<std::string> HttpHeaders::Find(std::string_view name) const {
    // Searches from the back so that the latest line wins: after adding "A: 1" and "a: 2", finding
    // "A" gives "2".
    const auto found = std::ranges::find_if(_lines | std::views::reverse,
                                            [&](const Line& line) { return SameName(line.first, name); });
    return found == _lines.rend() ? std::nullopt : std::optional(found->second);
}

std::string HttpResponse::StatusName() const {
    std::string name(StandardReasonPhrase(Status));
    // 404 becomes "NotFound"; 418, which has no phrase in the table, becomes "418".
    std::erase(name, ' ');
    return name.empty() ? std::to_string(Status) : name;
}

std::optional<DateTime> HttpResponse::Date() const {
    return DateTime::TryParseHttp(Headers.Find("Date").value_or(""));
}

std::string_view StandardReasonPhrase(int status) {
    static constexpr std::pair<int, std::string_view> Phrases[] = {
        {200, "OK"},
        {201, "Created"},
        {202, "Accepted"},
        {204, "No Content"},
        {301, "Moved Permanently"},
        {302, "Found"},
        {304, "Not Modified"},
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {402, "Payment Required"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {405, "Method Not Allowed"},
        {406, "Not Acceptable"},
        {408, "Request Timeout"},
        {409, "Conflict"},
        {410, "Gone"},
        {411, "Length Required"},
        {412, "Precondition Failed"},
        {413, "Request Entity Too Large"},
        {415, "Unsupported Media Type"},
        {422, "Unprocessable Entity"},
        {429, "Too Many Requests"},
        {500, "Internal Server Error"},
        {501, "Not Implemented"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
        {504, "Gateway Timeout"},
    };
    // The views returned point at string literals, so callers may keep them. A status that is not
    // listed, such as 307, gives an empty view.
    const auto found = std::ranges::find(Phrases, status, [](const auto& phrase) { return phrase.first; });
    return found == std::end(Phrases) ? "" : found->second;
}

std::string_view HttpFailureName(HttpFailure failure) {
    switch (failure) {
    case HttpFailure::NameResolutionFailure:
        return "NameResolutionFailure";
    case HttpFailure::ConnectFailure:
        return "ConnectFailure";
    case HttpFailure::ProxyNameResolutionFailure:
        return "ProxyNameResolutionFailure";
    case HttpFailure::Timeout:
        return "Timeout";
    case HttpFailure::TooLarge:
        return "TooLarge";
    // Leaves the switch for the shared return below, so this failure is named "UnknownError" and
    // not after its enumerator.
    case HttpFailure::Other:
        break;
    }
    return "UnknownError";
}

} // namespace kestrel::engine
