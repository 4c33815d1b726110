#pragma once

#include "core/container/DiContainer.h"
#include "economy/rewards/ClaimResult.h"
#include "economy/rewards/RewardConfigs.h"
#include "profile/PlayerProfile.h"

namespace kestrel::economy {

class IBoardService;
class IMysteryBoxProvider;
class IRiderService;
class IUpgradeService;

/// False, with one error logged, for a negative amount: whatever the game data says, a grant never takes from the
/// wallet.
[[nodiscard]] bool IsPayable(DataTag currency, int amount);

/// Whether the reward can be granted whole: by the reward service itself, or, for a box unlock, by opening a box that
/// `boxes` holds and that grants something (WhyBoxGrantsNothing). A payer asks before it records a claim or takes a
/// price.
[[nodiscard]] bool CanGrant(const Reward& reward, const IMysteryBoxProvider& boxes);

/// A granted reward as the screens show it.
struct RewardLayoutData {
    DataTag RewardDataTag;
    std::string Title;
    int Amount = 0;
    AssetRef CurrencyIcon;
    AssetRef PortraitSprite;
    AssetRef CurrencyMaterial;
    std::string RewardName; ///< This and the rest are about the rider or board that the reward belongs to.
    int UpgradeTokenCost = 0;
    int CurrentTokenAmount = 0;
    bool HasReachedMaxLevel = false;
};

/// The one place where a reward becomes owned. It does not write the profile.
class IRewardService {
public:
    virtual ~IRewardService() = default;

    [[nodiscard]] virtual std::optional<RewardLayoutData>
    TryGetRewardLayoutData(const ClaimResult& claimResult) const = 0;
    /// Grants the reward whatever it returns; true when this call recorded the step. A step with several rewards is
    /// claimed by one call for each.
    virtual bool TryClaimRiderLadderReward(const std::string& id, DataTag rider, const Reward& reward,
                                           ClaimResult& claimResult) = 0;
    virtual bool TryClaimPlayerLadderReward(const std::string& id, const Reward& reward, ClaimResult& claimResult) = 0;
    /// Experience and season points have services of their own, and are not granted here.
    virtual ClaimResult Claim(const Reward& reward) = 0;
    /// Gives only the results of what was granted.
    virtual std::vector<ClaimResult> ClaimAllInstantly(std::span<const Reward> rewards) = 0;
};

class RewardService final : public IRewardService {
public:
    /// What a rider or board that the player already has is worth.
    static constexpr int UNLOCK_TO_TOKENS = 250;

    using Dependencies = Needs<profile::PlayerProfile&, IRiderService&, IBoardService&, IUpgradeService&,
                               ICurrencyConfig&, IRiderLadderRewardConfig&>;
    RewardService(profile::PlayerProfile& profile, IRiderService& riders, IBoardService& boards,
                  const IUpgradeService& upgrades, const ICurrencyConfig& currencies,
                  const IRiderLadderRewardConfig& rewards);

    std::optional<RewardLayoutData> TryGetRewardLayoutData(const ClaimResult& claimResult) const override;
    bool TryClaimRiderLadderReward(const std::string& id, DataTag rider, const Reward& reward,
                                   ClaimResult& claimResult) override;
    bool TryClaimPlayerLadderReward(const std::string& id, const Reward& reward, ClaimResult& claimResult) override;
    ClaimResult Claim(const Reward& reward) override;
    std::vector<ClaimResult> ClaimAllInstantly(std::span<const Reward> rewards) override;

private:
    profile::PlayerProfile& _profile;
    IRiderService& _riders;
    IBoardService& _boards;
    const IUpgradeService& _upgrades;
    std::map<DataTag, CurrencyReference> _currencyReferences;
    std::map<DataTag, AssetRef> _portraits;
};

} // namespace kestrel::economy
