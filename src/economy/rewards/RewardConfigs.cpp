/*
 * Finds by tag how a currency or a reward is drawn. An unlisted currency gets a fallback picture
 * and a warning, while an unlisted ladder reward throws.
 */
#include "economy/rewards/RewardConfigs.h"

#include "core/logging/Logs.h"
#include "economy/Catalogues.h"
#include "gamedata/DataTags.h"

namespace kestrel::economy {

const CurrencyReference& CurrencyConfig::GetCurrencyConfig(DataTag dataTag) const {
    if (const CurrencyReference* reference = catalogue::Find(_references, dataTag)) {
        return *reference;
    }
    Logs::Game().WarningFormat("Currency with id {0} couldn't found!", dataTag.Id());
    return _fallbackReference;
}

void CurrencyConfig::Check() const {
    // Stops at the first currency without a reference. Once this passes, only a tag outside this
    // list can reach the fallback.
    for (const DataTag currency : DataTags::Currencies::Tags) {
        if (!catalogue::Find(_references, currency)) {
            throw ContentException(DataTags::NameOf(currency) + " has no reference");
        }
    }
}

const IRiderLadderRewardConfig::Reward& RiderLadderRewardConfig::GetRewardConfig(DataTag dataTag) const {
    // The projection calls the DataTag method, so the match is against the composite of currency
    // and item.
    const auto found = std::ranges::find(_rewardConfigs, dataTag, &Reward::DataTag);
    if (found == _rewardConfigs.end()) {
        throw ArgumentException(fmt::format("{} has no corresponding RewardConfig.", dataTag));
    }
    return *found;
}

} // namespace kestrel::economy
