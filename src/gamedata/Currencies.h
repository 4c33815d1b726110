#pragma once

#include "gamedata/DataTag.h"
#include "gamedata/records/Rewards.h"

namespace kestrel::gamedata {

/// The vocabulary of currency tags. A composite currency is a base currency combined with the rider, board, district
/// or box that it belongs to.
struct Currencies {
    struct Types {
        DataTag Base; ///< None for a tag that is no currency.
        DataTag Item; ///< None for a base currency.
        bool operator==(const Types&) const = default;
    };

    [[nodiscard]] static Types GetCurrencyTypes(DataTag currency);
    [[nodiscard]] static Types GetCurrencyTypes(const Reward& reward) { return GetCurrencyTypes(reward.RewardType); }
    [[nodiscard]] static DataTag GetBaseCurrencyOrDefault(DataTag currency) { return GetCurrencyTypes(currency).Base; }
    [[nodiscard]] static DataTag GetBaseCurrencyOrDefault(const Reward& reward) {
        return GetCurrencyTypes(reward).Base;
    }
    [[nodiscard]] static bool CurrencyExists(DataTag currency) {
        return GetCurrencyTypes(currency).Base != DataTag::None;
    }
    [[nodiscard]] static std::optional<DataTag> TryGetCompositeTokenCurrency(DataTag itemTag, DataTag currencyTag);
    /// The token currency of a rider or a board; None for anything else.
    [[nodiscard]] static DataTag GetTokenCurrencyOrDefault(DataTag dataTag);
    /// The rich-text tag of the currency's symbol. Throws ArgumentOutOfRangeException for what is no currency.
    [[nodiscard]] static std::string GetGlyph(DataTag dataTag);
};

} // namespace kestrel::gamedata
