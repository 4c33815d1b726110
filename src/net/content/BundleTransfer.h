#pragma once

// How the content room talks to its server: the bounds of each kind of answer, and a request that gives up once its
// answer has stalled. For the content room's own files only.

#include "engine/http/HttpClient.h"
#include "net/content/ContentBundles.h"

namespace kestrel::net {

/// The start waits for the two answers about the catalogue.
inline constexpr HttpLimits CatalogHashLimits{.Bytes = 64 << 10, .Deadline = TimeSpan::FromSeconds(5)};
inline constexpr HttpLimits CatalogLimits{.Bytes = ContentBundles::CatalogBound, .Deadline = TimeSpan::FromSeconds(10)};

/// As many bytes as the catalogue lists for the bundle, whose digest they must match.
[[nodiscard]] HttpLimits BundleLimits(const BundleLocation& bundle);

/// The body of a successful answer; throws NetworkException naming `what` for any other.
[[nodiscard]] std::string SuccessfulBody(HttpResponse response, const std::string& what);

/// Whether a request failed because its answer was larger than its limit.
[[nodiscard]] inline bool PassedItsLimit(const HttpTransportException& error) {
    return error.Failure() == HttpFailure::TooLarge;
}

/// Throws BundleHashException where the bytes are not those that the catalogue lists.
void VerifyHash(const BundleLocation& bundle, std::string_view bytes);

/// The bytes of a bundle were not those that its catalogue lists.
KESTREL_EXCEPTION(BundleHashException, FormatException);

/// Sends a GET to `address` within `limits`, counting what arrives in `received`. Gives up when nothing has arrived for
/// a while (throwing TimeoutException), or by the deadline of the limits. A failure other than going unanswered is
/// one warning naming the address, except a bundle's, which its download names in a line of its own.
Task<HttpResponse> FetchWatched(Uri address, ResourceType type, HttpLimits limits,
                                std::shared_ptr<std::atomic<std::int64_t>> received, CancellationToken token);

} // namespace kestrel::net
