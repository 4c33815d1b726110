#include "net/pylon/HttpDownloader.h"

#include "engine/base/Strings.h"
#include "net/pylon/PylonExceptions.h"
#include "net/pylon/PylonIdentifiers.h"

namespace kestrel::net {

Task<std::string> HttpDownloader::Download(DownloadAddress address, CancellationToken token) {
    const auto masked = [&](const std::string& text) {
        return address.Secret.empty() ? text : Strings::Replace(text, address.Secret, SecretMask);
    };
    const std::string shown = masked(address.Url);
    HttpRequest request("GET", Uri(address.Url), address.Limits);
    request.MaskedAddress = shown;
    // A failure is said once, by the caller that knows what it costs: the message names the address, masked.
    HttpResponse response = co_await _requester->Request(std::move(request), token);
    if (response.IsSuccess()) {
        co_return std::move(response.Body);
    }
    // A server may quote the path in its reason.
    const std::string reason = masked(response.ReasonPhrase);
    const std::string message = Format("Failed downloading: {0}, reason: {1}", shown, reason);
    if (response.Status == 403 || response.Status == 404) {
        throw NotfoundException(message);
    }
    if (response.Status == 502 || response.Status == 503) {
        throw OfflineException(message);
    }
    throw NetworkException(
        Format("Failed downloading: {0}, status: {1} reason: {2}", shown, response.StatusName(), reason));
}

} // namespace kestrel::net
