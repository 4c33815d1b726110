#pragma once
// Which rider or board a drawn reward goes to. Without a candidate nothing is drawn from the randomizer.

#include "core/container/DiContainer.h"
#include "core/random/Randomizer.h"
#include "gamedata/records/Riders.h"
#include "profile/ProfileService.h"

namespace kestrel::economy {

class IBoardService;
class IRiderService;

struct TokenRewardData {
    DataTag TokenDataTag;
    int MaxLevel = 0;
    int CurrentLevel = 0;
    int TokensNeededToReachMaxLevel = 0;
    int CurrentTokenAmount = 0;
};

class ITokenRewardsProvider {
public:
    virtual ~ITokenRewardsProvider() = default;
    /// One of those that can still use tokens.
    virtual std::optional<DataTag> TryGetRandomToken(std::span<const TokenRewardData> candidates) = 0;
};

class TokenRewardsProvider final : public ITokenRewardsProvider {
public:
    using Dependencies = Needs<std::shared_ptr<IRandomizer>>;
    explicit TokenRewardsProvider(std::shared_ptr<IRandomizer> randomizer) : _randomizer(std::move(randomizer)) {}
    std::optional<DataTag> TryGetRandomToken(std::span<const TokenRewardData> candidates) override;

private:
    std::shared_ptr<IRandomizer> _randomizer;
};

class IRiderRewardProvider {
public:
    virtual ~IRiderRewardProvider() = default;
    virtual std::optional<DataTag> TryGetRandomUnlockedRiderToken() = 0;
    /// A rider of that box whom the player lacks.
    virtual std::optional<DataTag> TryGetRiderFromMysteryBox(DataTag mysteryBox) = 0;
};

class IBoardRewardProvider {
public:
    virtual ~IBoardRewardProvider() = default;
    virtual std::optional<DataTag> TryGetRandomUnlockedBoardToken() = 0;
    virtual std::optional<DataTag> TryGetBoardFromMysteryBox(DataTag mysteryBox) = 0;
};

/// What the two providers are made of; `Service` is the rider service or the board service.
template <class Service>
class ItemRewardProvider {
public:
    using Dependencies =
        Needs<std::shared_ptr<IRandomizer>, Service&, profile::IProfileService&, ITokenRewardsProvider&>;
    ItemRewardProvider(std::shared_ptr<IRandomizer> randomizer, const Service& items,
                       profile::IProfileService& profileService, ITokenRewardsProvider& tokens)
        : _randomizer(std::move(randomizer)),
          _items(items),
          _wallet(profileService.PlayerProfile().ShopProfile()),
          _tokens(tokens) {}

protected:
    [[nodiscard]] TokenRewardData Candidate(DataTag item, int maxLevel, int level) const;

    std::shared_ptr<IRandomizer> _randomizer;
    const Service& _items;
    profile::PlayerShopProfile& _wallet;
    ITokenRewardsProvider& _tokens;
};

class RiderRewardProvider final : public IRiderRewardProvider, public ItemRewardProvider<IRiderService> {
public:
    using ItemRewardProvider::ItemRewardProvider;
    std::optional<DataTag> TryGetRandomUnlockedRiderToken() override;
    std::optional<DataTag> TryGetRiderFromMysteryBox(DataTag mysteryBox) override;
};

class BoardRewardProvider final : public IBoardRewardProvider, public ItemRewardProvider<IBoardService> {
public:
    using ItemRewardProvider::ItemRewardProvider;
    std::optional<DataTag> TryGetRandomUnlockedBoardToken() override;
    std::optional<DataTag> TryGetBoardFromMysteryBox(DataTag mysteryBox) override;
};

/// The tokens of an unlocked rider who still needs some, drawn from the general random source; None without one.
[[nodiscard]] DataTag GetRandomNotMaxedOutUnlockedRiderTokenCurrency(std::span<const Rider> riders,
                                                                     profile::PlayerProfile& playerProfile);

} // namespace kestrel::economy
