#pragma once

#include "engine/assets/Asset.h"
#include "gamedata/DataTag.h"

namespace kestrel::economy {

struct OverviewAssetInfo {
    gamedata::DataTag DataTag;
    AssetRef Sprite;
    KESTREL_FIELDS(DataTag, Sprite)
};

/// The pictures of the perks.
struct PerkReferenceConfig : Asset {
    OverviewAssetInfo Default;
    std::vector<OverviewAssetInfo> PerkOverviews;
    KESTREL_FIELDS(Default, PerkOverviews)

    /// Warns and gives the default for a perk that is not listed.
    [[nodiscard]] const OverviewAssetInfo& GetPerkOverviewInfo(DataTag tag) const;
};

} // namespace kestrel::economy
