#pragma once

#include "engine/base/Enum.h"
#include "engine/tasks/Task.h"

#include <functional>
#include <optional>

// The device's side of tracking: its permission prompt and its advertising identifier.

namespace kestrel::ads {

enum class ATTrackingManagerAuthorizationStatus {
    ATTrackingManagerAuthorizationStatusNotDetermined = 0,
    ATTrackingManagerAuthorizationStatusRestricted = 1,
    ATTrackingManagerAuthorizationStatusDenied = 2,
    ATTrackingManagerAuthorizationStatusAuthorized = 3,
    ATTrackingManagerAuthorizationNotSupported = 99999,
};
BOOST_DESCRIBE_ENUM(ATTrackingManagerAuthorizationStatus, ATTrackingManagerAuthorizationStatusNotDetermined,
                    ATTrackingManagerAuthorizationStatusRestricted, ATTrackingManagerAuthorizationStatusDenied,
                    ATTrackingManagerAuthorizationStatusAuthorized, ATTrackingManagerAuthorizationNotSupported)

/// The permission prompt, `PerGame<ATTrackingAuthorizationPlugin>()`. This platform has none, so every request ends as
/// not supported, a turn later.
class ATTrackingAuthorizationPlugin {
public:
    std::function<void()> OnUserInputShow;
    std::function<void(ATTrackingManagerAuthorizationStatus)> OnUserInputReceived;

    Task<ATTrackingManagerAuthorizationStatus> RequestAuthorization(const CancellationToken& token);
    void OnRequestComplete(ATTrackingManagerAuthorizationStatus status, bool fromUserInput);

private:
    std::optional<TaskCompletionSource<ATTrackingManagerAuthorizationStatus>> _tcs;
};

using AdvertisingIdCallback =
    std::function<void(const std::string& advertisingId, bool trackingEnabled, const std::string& error)>;

/// The advertising identifier, `PerGame<AdvertisingIdHelper>()`.
struct AdvertisingIdHelper {
    static constexpr std::string_view ZeroIdentifier = "00000000-0000-0000-0000-000000000000";

    /// The platform's source. Without one, the answer is that of a device whose owner has switched tracking off.
    std::function<std::string()> ReadIdentifier;

    /// Calls back once, on a later turn.
    void RequestAdvertisingIdentifierAsync(AdvertisingIdCallback callback) const;
};

} // namespace kestrel::ads
