#include "net/content/BundleTransfer.h"

#include "core/logging/Logs.h"
#include "core/settings/Settings.h"
#include "engine/base/Runtime.h"
#include "engine/crypto/Digest.h"
#include "net/content/CDN.h"

namespace kestrel::net {
namespace {

constexpr TimeSpan CatalogPatience = TimeSpan::FromSeconds(5);
constexpr TimeSpan BundlePatience = TimeSpan::FromSeconds(15);
constexpr std::int64_t MaxBundleBytes = std::int64_t{64} << 20;

} // namespace

HttpLimits BundleLimits(const BundleLocation& bundle) {
    return {.Bytes = bundle.Size > 0 ? std::min(bundle.Size, MaxBundleBytes) : MaxBundleBytes,
            .Deadline = TimeSpan::FromMinutes(2)};
}

std::string SuccessfulBody(HttpResponse response, const std::string& what) {
    if (!response.IsSuccess()) {
        throw NetworkException(Format("Failed downloading: {0}, status: {1}", what, response.StatusName()));
    }
    return std::move(response.Body);
}

void VerifyHash(const BundleLocation& bundle, std::string_view bytes) {
    if (const std::string hash = Digest::Sha1Hex(bytes); hash != bundle.Hash) {
        throw BundleHashException(
            Format("Bundle {0} had invalid hash, expected: {1} got: {2}", bundle.Name(), bundle.Hash, hash));
    }
}

Task<HttpResponse> FetchWatched(Uri address, ResourceType type, HttpLimits limits,
                                std::shared_ptr<std::atomic<std::int64_t>> received, CancellationToken token) {
    HttpRequest request("GET", address, limits);
    // A catalogue from a server names the bundles' addresses.
    if (const HostPolicy policy = Settings::Fetch<ContentDeliverySettings>()->ContentPolicy();
        !policy.Allows(request.Address)) {
        throw RefusedAddressException(Format("the catalogue names {0}, which the settings do not allow ({1})",
                                             request.Address.Resolve("/"), policy.Describe()));
    }
    request.BytesReceived = received ? received : std::make_shared<std::atomic<std::int64_t>>(0);
    const TimeSpan patience = type == ResourceType::AssetBundle ? BundlePatience : CatalogPatience;
    const std::string failed = "Failed: GET " + request.Display();

    const CancellationSource stop = CancellationSource::Linked({token});
    const Task<HttpResponse> send = PerGame<HttpClient>().Send(request, stop.Token());
    for (std::int64_t seen = 0; co_await WhenAny(send, Delay(patience, stop.Token())) != 0;) {
        const std::int64_t now = *request.BytesReceived;
        if (std::exchange(seen, now) == now) {
            stop.Cancel();
            // A bundle's is named in its download's line.
            if (type != ResourceType::AssetBundle) {
                Logs::Addressables().WarningFormat("{0}, error: nothing arrived for {1} s", failed,
                                                   patience.TotalSeconds());
            }
            throw TimeoutException(Format("{0}: nothing arrived for {1} s", failed, patience.TotalSeconds()));
        }
    }
    stop.Cancel();
    try {
        co_return send.Result();
    } catch (const HttpTransportException& error) {
        // Offline, which the callers take for no news without a word; any other fault of a bundle's answer is the
        // bundle's, which its download refuses in one line of its own.
        if (error.Failure() != HttpFailure::NameResolutionFailure && type != ResourceType::AssetBundle) {
            Logs::Addressables().WarningFormat("{0}, error: {1}", failed, error);
        }
        throw;
    }
}

} // namespace kestrel::net
