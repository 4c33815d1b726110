#pragma once

#include "engine/assets/Asset.h"

#include <memory>
#include <string>
#include <vector>

namespace kestrel::ads {

/// A rule that holds ads back, deciding from its own state.
class ClientCappingConditional : public Asset {
public:
    [[nodiscard]] virtual bool IsPlacementCapped() const = 0;
};

struct PlacementConditionalEntry {
    std::string PlacementName;
    std::shared_ptr<ClientCappingConditional> Conditional;
    KESTREL_FIELDS(PlacementName, Conditional)
};

/// The capping that the game applies before it asks the provider.
class ClientCappingConditionalList : public Asset {
public:
    enum class AdUnit { RewardedAd, Interstitial };
    using Conditionals = std::vector<std::shared_ptr<ClientCappingConditional>>;

    std::vector<PlacementConditionalEntry> PlacementConditionals;
    Conditionals RewardedAdConditionals;
    Conditionals InterstitialConditionals;

    [[nodiscard]] bool IsPlacementCapped(AdUnit adUnit, std::string_view placementName) const;
    [[nodiscard]] bool ContainsEntryForPlacement(std::string_view placementName) const;
    [[nodiscard]] bool ContainsEntryForAdUnit(AdUnit unit, std::string_view conditionalTypeName) const;

    KESTREL_FIELDS(PlacementConditionals, RewardedAdConditionals, InterstitialConditionals)

private:
    [[nodiscard]] const ClientCappingConditional* ConditionalForPlacement(std::string_view placement) const;
    [[nodiscard]] const Conditionals& ConditionalsOf(AdUnit unit) const;
};

/// The base of every provider's configuration.
class AdConfiguration : public Asset {
public:
    std::shared_ptr<ads::ClientCappingConditionalList> ClientCappingConditionalList;
    int MaxAdRequestRetries = 10;
    /// Seconds for which error reports are held back after one was posted offline.
    double AnalyticsSamplingTime = 120;

    KESTREL_FIELDS(ClientCappingConditionalList, MaxAdRequestRetries, AnalyticsSamplingTime)
};

/// The identifier of a mediated network's adapter.
struct AdAdapter {
    static constexpr std::string_view EmptyDisplayName = "Empty";

    std::string Id;

    [[nodiscard]] static AdAdapter Empty() { return {}; }
    /// The listed adapter of that identifier, else the empty one.
    [[nodiscard]] static AdAdapter FromId(std::string_view id);
    [[nodiscard]] static AdAdapter FromIndex(int index);
    /// The place in the list, or the list's length.
    [[nodiscard]] int Index() const;
    [[nodiscard]] std::string_view DisplayName() const { return Id.empty() ? EmptyDisplayName : Id; }

    bool operator==(const AdAdapter&) const = default;
    KESTREL_FIELDS(Id)
};

class AdAdapterList : public Asset {
public:
    std::vector<AdAdapter> Adapters{AdAdapter::Empty()};

    [[nodiscard]] static std::shared_ptr<AdAdapterList> Instance();
    [[nodiscard]] AdAdapter AdapterWithId(std::string_view id) const;

    KESTREL_FIELDS(Adapters)
};

} // namespace kestrel::ads
