#include "net/content/BundleTransfer.h"

#include "core/logging/Logs.h"
#include "core/settings/Settings.h"
#include "engine/base/Runtime.h"
#include "engine/crypto/Digest.h"
#include "engine/tasks/TaskScheduler.h"
#include "net/content/CDN.h"

namespace kestrel::net {
namespace {

constexpr TimeSpan CatalogPatience = TimeSpan::FromSeconds(5);
constexpr TimeSpan BundlePatience = TimeSpan::FromSeconds(15);
constexpr std::int64_t MaxBundleBytes = std::int64_t{64} << 20;

/// How long nothing has arrived of an answer, as seen once a frame: the one figure by which a stalled transfer is given
/// up and that its line gives, so that the line says the time that passed since the last byte.
class Silence {
public:
    explicit Silence(std::shared_ptr<std::atomic<std::int64_t>> received)
        : _received(std::move(received)), _seen(*_received), _movedAt(RealSeconds()) {}

    /// Seconds since the count last moved.
    double Seconds() {
        const double now = RealSeconds();
        if (const std::int64_t count = *_received; count != _seen) {
            _seen = count;
            _movedAt = now;
        }
        return now - _movedAt;
    }

private:
    std::shared_ptr<std::atomic<std::int64_t>> _received;
    std::int64_t _seen;
    double _movedAt;
};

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
    const auto silence = std::make_shared<Silence>(request.BytesReceived);
    const Task<HttpResponse> send = PerGame<HttpClient>().Send(request, stop.Token());
    const Task<> stalled =
        WaitUntil([silence, patience] { return silence->Seconds() >= patience.TotalSeconds(); }, stop.Token());
    if (co_await WhenAny(send, stalled) != 0) {
        stop.Cancel();
        const std::string why = Format("nothing arrived for {0:F0} s", silence->Seconds());
        // A bundle's is named in its download's line.
        if (type != ResourceType::AssetBundle) {
            Logs::Addressables().WarningFormat("{0}, error: {1}", failed, why);
        }
        throw TimeoutException(Format("{0}: {1}", failed, why));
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
