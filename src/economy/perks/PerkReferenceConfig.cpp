/*
 * Finds a perk's picture by tag, taking the first match; the returned reference points into this
 * config and is valid only while it lives.
 */
#include "economy/perks/PerkReferenceConfig.h"

#include "core/logging/Logs.h"

namespace kestrel::economy {

const OverviewAssetInfo& PerkReferenceConfig::GetPerkOverviewInfo(DataTag tag) const {
    const auto found = std::ranges::find(PerkOverviews, tag, &OverviewAssetInfo::DataTag);
    if (found == PerkOverviews.end()) {
        Logs::Game().WarningFormat("Perk overview not found for {0}", tag.ToString());
        return Default;
    }
    return *found;
}

} // namespace kestrel::economy
