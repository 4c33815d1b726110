#pragma once
// How rewards are shown.

#include "engine/assets/Asset.h"
#include "gamedata/DataTag.h"

namespace kestrel::economy {

struct CurrencyReference {
    gamedata::DataTag DataTag; ///< A base currency.
    std::string CurrencyLocalizationKey;
    engine::Color Color = engine::Color::White;
    AssetRef Icon;
    AssetRef Material;
    KESTREL_FIELDS(DataTag, CurrencyLocalizationKey, Color, Icon, Material)
};

class ICurrencyConfig {
public:
    virtual ~ICurrencyConfig() = default;
    [[nodiscard]] virtual std::span<const CurrencyReference> References() const = 0;
    /// Warns and gives the fallback for a currency that is not listed.
    [[nodiscard]] virtual const CurrencyReference& GetCurrencyConfig(DataTag dataTag) const = 0;
};

class CurrencyConfig final : public Asset, public ICurrencyConfig {
public:
    KESTREL_FIELDS(_references, _fallbackReference)
    std::span<const CurrencyReference> References() const override { return _references; }
    const CurrencyReference& GetCurrencyConfig(DataTag dataTag) const override;
    void Check() const override;

private:
    std::vector<CurrencyReference> _references;
    CurrencyReference _fallbackReference;
};

class IRiderLadderRewardConfig {
public:
    struct Reward {
        gamedata::DataTag currencyDataTag;
        gamedata::DataTag characterDataTag; ///< The rider, board, district or box; None for a plain currency.
        AssetRef Icon;
        KESTREL_FIELDS(currencyDataTag, characterDataTag, Icon)

        [[nodiscard]] gamedata::DataTag DataTag() const {
            return gamedata::DataTag::Composite(currencyDataTag, characterDataTag);
        }
    };

    virtual ~IRiderLadderRewardConfig() = default;
    [[nodiscard]] virtual std::span<const Reward> RewardConfigs() const = 0;
    /// Throws ArgumentException for a tag without an entry.
    [[nodiscard]] virtual const Reward& GetRewardConfig(DataTag dataTag) const = 0;
};

/// A picture for every exact tag that can be granted.
class RiderLadderRewardConfig final : public Asset, public IRiderLadderRewardConfig {
public:
    KESTREL_FIELDS(_rewardConfigs)
    std::span<const Reward> RewardConfigs() const override { return _rewardConfigs; }
    const Reward& GetRewardConfig(DataTag dataTag) const override;

private:
    std::vector<Reward> _rewardConfigs;
};

} // namespace kestrel::economy
