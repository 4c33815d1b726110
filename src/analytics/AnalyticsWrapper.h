#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kestrel::analytics {

struct AdData {
    std::optional<std::string> AuctionId, AdUnit, Country, AB, SegmentName, AdNetwork, InstanceName, InstanceId;
    double Revenue = 0;
    std::optional<std::string> Precision;
    double LifetimeRevenue = 0;
    std::optional<std::string> EncryptedCPM;
    int LoadingTimeMS = 0;
};

struct AdImpressionData {
    std::int64_t AdDisplayTimeMS = 0;
    std::optional<std::string> AuctionId, AdUnit, AdNetwork, InstanceName, InstanceId, Country, Placement;
    std::optional<double> Revenue;
    std::optional<std::string> Precision, Ab, SegmentName;
    std::optional<double> LifetimeRevenue;
    std::optional<std::string> EncryptedCPM;
    std::optional<int> ConversionValue;
};

struct BootstrapStepData {
    std::optional<std::string> Id, Sequence, Stage, Item, Status;
    std::optional<std::string> Error; ///< Why the step failed.
    int TimeMS = 0;
    int TotalTimeMS = 0;
    int OrderId = 0;
};

enum class TransactionStatus {
    CannotValidate,
    TransactionValidated,
    TransactionNotValidated,
    TransactionCancelledByThePlayer,
    TransactionCancelled,
    IAPAlreadyPurchased,
    PurchaseDeferred,
    PurchaseDeferredClaimed,
};

struct TransactionData {
    TransactionStatus IAPStatus = TransactionStatus::CannotValidate;
    std::optional<std::string> ProductID, ProductType, SalesID, SalesType;
    int InternalErrorCode = 0;
    float LocalCurrencyValue = 0;
    std::optional<std::string> CurrencyCode, TransactionID;
};

struct TransactionClickData {
    std::optional<std::string> ProductID, ProductType, SalesID, SalesType;
    float LocalCurrencyValue = 0;
    std::optional<std::string> CurrencyCode;
};

/// What start-up, the adverts, consent and the network report through. Each event goes to the analytics library and,
/// as a breadcrumb, into the crash report. For the main thread. The game's own events are in events/GameEvents.h.
class AnalyticsWrapper {
public:
    using Text = std::optional<std::string>;

    static void PostAdLoadedEvent(const AdData& adData);
    static void PostAdImpressionEvent(const AdImpressionData& data);
    static void PostAdRequestedEvent(const Text& adUnit);
    static void PostAdErrorEvent(const Text& adUnit, const Text& errorType, int errorCode);
    static void PostAdWillPlayEvent(const Text& adUnit, const Text& auctionId, const Text& placement,
                                    const Text& adNetwork);

    static void PostDataRequest(const std::string& type);
    static void PostDataResponse(const std::string& type, const std::string& response, int timeMS);

    static void PostBootstrapStart(const std::string& id, int totalTimeMS);
    static void PostBootstrapStep(const BootstrapStepData& data);
    static void PostBootstrapEnd(const std::string& id, int totalTimeMS, const std::string& error = {});

    static void PostGameData(const std::string& fileName, const std::string& sha1);
    static void PostTransaction(const TransactionData& data);
    static void PostTransactionClick(const TransactionClickData& data);

    static void UpdateIDFA(const std::string& value);
    static void UpdateNetworkStatus(const std::string& value);
    static void UpdateNetworkPing(int value);
    static void UpdateUserBackendID(const std::string& id);

    // A change of age or consent posts "session_data": at once, or once for all of them at the end of start-up.
    static void UpdateConsentData(std::optional<int> age, std::optional<bool> gdpr);
    static void UpdateSessionAge(int value);
    static void UpdateSessionGDPR(bool value);
    /// The answer itself is not kept.
    static void UpdateSessionAtt(bool value);
};

} // namespace kestrel::analytics
