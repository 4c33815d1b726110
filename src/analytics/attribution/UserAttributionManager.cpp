/*
 * Picks the one usable provider, starts it and turns conversion values, opened links and advert
 * impressions into its events. Initialize checks what it needs, subscribes to its own two data
 * signals, starts the provider and only then listens to links and impressions. Links are parsed
 * into key and value pairs; those opened while the game runs travel through
 * OnReceivedAttributionData, while the launch link is tracked directly. The subscriptions capture
 * this object and are held in _subscriptions.
 */
#include "analytics/attribution/UserAttributionManager.h"

#include "analytics/attribution/SingularSDKProvider.h"
#include "engine/assets/Assets.h"
#include "engine/base/Runtime.h"
#include "engine/base/Strings.h"

namespace kestrel::analytics {

UserAttributionManager::UserAttributionManager() {
    Providers["SingularSDKProvider"] = [](Log logger) {
        return std::make_shared<SingularSDKProvider>(std::move(logger));
    };
}

void UserAttributionManager::Initialize(Log logger, UserData user) {
    _logger = std::move(logger);
    if (IsInitialized()) {
        const std::string message = "The UserAttributionManager is already initialized.";
        _logger.Warning(message);
        throw UserAttributionInitException(message);
    }
    _provider = FindValidInstance();
    if (!_provider) {
        Abort("No provider found. Abort!");
    }
    Assets& assets = PerGame<Assets>();
    if (!assets.Exists(ProviderConfiguration::ActiveProviderConfigurationPath)) {
        Abort("Could not find active configuration. Abort!");
    }
    if (user.UserID.empty()) {
        Abort("User Id passed is empty. Abort!");
    }

    // An attempt that threw during the provider's start leaves its subscriptions here while
    // IsInitialized stays false. Without the clearing, a second attempt would track each
    // conversion twice.
    _subscriptions.clear();
    // Subscribed before the provider starts, because the provider's SDK callback raises this
    // signal and a value reported during the start would be missed.
    _subscriptions.push_back(
        OnReceivedConversionData.Subscribe([this](const auto& data) { TrackEvent("user_conversion", data); }));
    _subscriptions.push_back(
        OnReceivedAttributionData.Subscribe([this](const auto& data) { TrackEvent("user_attribution", data); }));
    _provider->Initialize(assets.Load<ProviderConfiguration>(ProviderConfiguration::ActiveProviderConfigurationPath),
                          std::move(user));
    // Follows the provider's start, since a launch link is tracked at once and the provider needs
    // the user's consent by then.
    FollowLinks();
    _subscriptions.push_back(PerGame<AttributionSources>().ImpressionDataReady.Subscribe(
        [this](const AdImpressionData& impression) { TrackImpression(impression); }));
}

void UserAttributionManager::FollowLinks() {
    AttributionSources& sources = PerGame<AttributionSources>();
    _subscriptions.push_back(sources.LinkOpened.Subscribe([this](const std::string& link) {
        if (const auto data = ResolveAttributionData(link)) {
            OnReceivedAttributionData.Raise(*data);
        }
    }));
    if (!sources.LaunchLink.empty()) {
        // The result is empty only for an empty link, which the test above rules out, so it can be
        // dereferenced below.
        ApplicationLaunchAttributionData = ResolveAttributionData(sources.LaunchLink);
        TrackEvent("user_launch_attribution", *ApplicationLaunchAttributionData);
    }
}

// An impression without revenue is reported as 0. The keys given here are among those that
// SingularSDKProvider looks for; other names would be dropped there.
void UserAttributionManager::TrackImpression(const AdImpressionData& impression) {
    TrackAdRevenue("IronSource", "USD", static_cast<float>(impression.Revenue.value_or(0)),
                   {{"ad_unit_id", impression.InstanceId},
                    {"ad_unit_name", impression.InstanceName},
                    {"impression_id", impression.AuctionId},
                    {"network_name", impression.AdNetwork},
                    {"ad_placement_name", impression.Placement},
                    {"ad_type", impression.AdUnit},
                    {"precision", impression.Precision}});
}

// Creates each candidate to ask whether it is valid; one that throws is logged and passed over.
// None and several both give null: with A valid and B throwing, A is returned, but with A and B
// valid neither is, and both names are logged.
std::shared_ptr<BaseProvider> UserAttributionManager::FindValidInstance() const {
    OrderedMap<std::string, std::shared_ptr<BaseProvider>> valid;
    for (const auto& [name, create] : Providers) {
        try {
            if (auto provider = create(_logger); provider->IsValidInstance()) {
                valid.Append(name, std::move(provider));
            }
        } catch (const std::exception& error) {
            _logger.ErrorFormat("Exception while creating instance of type {0}. {1}", name, error);
        }
    }
    if (valid.size() == 1) {
        return valid.begin()->second;
    }
    _logger.Error(valid.empty() ? "Could not find any valid provider!"
                                : "We found multiple valid providers. This should not happen. The found types are:");
    for (const auto& entry : valid) {
        _logger.Error(entry.first);
    }
    return nullptr;
}

std::optional<AttributionData> UserAttributionManager::ResolveAttributionData(const std::string& data) const {
    if (data.empty()) {
        _logger.Error("Received a deep link event with no data. Ignoring.");
        return std::nullopt;
    }
    AttributionData pairs = GetAttributionDataFromUrl(data);
    if (pairs.empty()) {
        _logger.Warning(
            "Could not resolve attribution data received. Adding it to dictionary under the key *attribution*");
        pairs.Append("attribution", data);
    }
    return pairs;
}

AttributionData UserAttributionManager::GetAttributionDataFromUrl(const std::string& url) const {
    AttributionData pairs;
    if (!Strings::Contains(url, "?")) {
        return pairs;
    }
    const std::vector<std::string> pieces = Strings::Split(Strings::Replace(url, "?", "&"), '&');
    for (const std::string& piece : std::span(pieces).subspan(1)) {
        const std::vector<std::string> pair = Strings::Split(piece, '=');
        // Skips a piece without "=" or with several, such as "c" or "d=e=f".
        if (pair.size() != 2) {
            continue;
        }
        if (pairs.contains(pair[0])) {
            _logger.ErrorFormat(
                "Duplicate key {0} with value: {1} found in attribution data. This is not supported. Ignoring.",
                pair[0], pair[1]);
        } else {
            pairs.Append(pair[0], pair[1]);
        }
    }
    return pairs;
}

BaseProvider& UserAttributionManager::Provider() const {
    // Tests for a chosen provider and not for IsInitialized, so that events raised while the
    // provider is still starting get through.
    if (!_provider) {
        throw InvalidOperationException("Attribution has not been initialized");
    }
    return *_provider;
}

// Initialize relies on this not returning: it uses _provider unchecked after its test.
void UserAttributionManager::Abort(const std::string& message) const {
    _logger.Error(message);
    throw UserAttributionInitException(message);
}

} // namespace kestrel::analytics
