/*
 * Answers permission and identifier requests from callbacks posted to the main thread, so neither
 * request is answered inside its own call.
 */
#include "ads/consent/Tracking.h"

namespace kestrel::ads {

Task<ATTrackingManagerAuthorizationStatus>
ATTrackingAuthorizationPlugin::RequestAuthorization(const CancellationToken& token) {
    token.ThrowIfCancellationRequested();
    _tcs.emplace();
    PostToMainThread([this, token, source = *_tcs] {
        // Checked a second time, because the token may be cancelled between the call and this
        // later turn.
        if (token.IsCancellationRequested()) {
            source.TrySetCanceled();
        } else {
            OnRequestComplete(ATTrackingManagerAuthorizationStatus::ATTrackingManagerAuthorizationNotSupported, false);
        }
    });
    return _tcs->GetTask();
}

void ATTrackingAuthorizationPlugin::OnRequestComplete(ATTrackingManagerAuthorizationStatus status, bool fromUserInput) {
    // Emptying _tcs before completing makes a repeated completion do nothing, and keeps a request
    // started from OnUserInputReceived from being cleared.
    if (const auto pending = std::exchange(_tcs, std::nullopt)) {
        pending->TrySetResult(status);
        if (fromUserInput && OnUserInputReceived) {
            OnUserInputReceived(status);
        }
    }
}

void AdvertisingIdHelper::RequestAdvertisingIdentifierAsync(AdvertisingIdCallback callback) const {
    PostToMainThread([read = ReadIdentifier, callback = std::move(callback)] {
        callback(read ? read() : std::string(ZeroIdentifier), read != nullptr, {});
    });
}

} // namespace kestrel::ads
