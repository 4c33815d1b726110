/*
 * Turns a reference name into the digest of a set by asking the service and searching its answer
 * for a digest. A key that already holds one comes back unchanged, without a request.
 */
#include "net/pylon/gamedata/ReferenceGamedataResolver.h"

#include "engine/base/Strings.h"
#include "net/pylon/PylonExceptions.h"

namespace kestrel::net {
namespace {

/// A reference's answer names one digest.
constexpr HttpLimits ReferenceLimits{.Bytes = 64 << 10};

/// The first word of the text that consists of 40 lower-case hexadecimal digits.
std::optional<std::string> FindDigest(std::string_view text) {
    // SHA-1 has 20 bytes, written as two digits each.
    constexpr std::size_t DigestLength = 40;
    // Takes unsigned char because std::isalnum is undefined for negative values.
    const auto inWord = [](unsigned char c) { return std::isalnum(c) || c == '_'; };
    for (auto start = text.begin(); (start = std::find_if(start, text.end(), inWord)) != text.end();) {
        // Whole words are compared, so 41 hexadecimal digits in a row do not match, while quotes
        // or spaces around a digest do no harm.
        const std::string_view word(start, std::find_if_not(start, text.end(), inWord));
        if (word.size() == DigestLength && word.find_first_not_of("0123456789abcdef") == std::string_view::npos) {
            return std::string(word);
        }
        start += std::ssize(word);
    }
    return std::nullopt;
}

} // namespace

Task<GamedataIdentifier> ReferenceGamedataResolver::Resolve(GamedataIdentifier identifier, CancellationToken token) {
    if (FindDigest(identifier.Key)) {
        co_return identifier;
    }
    if (!_cache.contains(identifier.Key)) {
        const std::string url = Format("https://{0}/v1.0/{1}/{2}", _hostname, identifier.Game, identifier.Key);
        const std::string body = Strings::DecodeText(co_await _downloader->Download({url, {}, ReferenceLimits}, token));
        const auto digest = FindDigest(body);
        if (!digest) {
            const std::string message =
                Format("Failed resolving gamedata reference: {0}, invalid hash: {1}", identifier.Key, body);
            _logger.Error(message);
            throw ValidationException(message);
        }
        // Reached only with a valid digest; after a failure the next call asks again.
        _cache[identifier.Key] = *digest;
    }
    co_return GamedataIdentifier{identifier.Game, _cache[identifier.Key]};
}

} // namespace kestrel::net
