#pragma once

#include "engine/assets/Asset.h"
#include "gamedata/DataTag.h"

#include <algorithm>

// The districts as content lists them, which the run builds its track from and the menus show.

namespace kestrel::economy {

using ThemeConfigReference = AssetRef;

/// A district's theme layers by address, the most specific first.
struct ThemeStackReferences {
    DataTag Tag;
    std::vector<ThemeConfigReference> References;

    /// Null for an empty stack.
    [[nodiscard]] const ThemeConfigReference* MostSpecific() const {
        return References.empty() ? nullptr : &References.front();
    }
    [[nodiscard]] const ThemeConfigReference* LeastSpecific() const {
        return References.empty() ? nullptr : &References.back();
    }
    [[nodiscard]] bool Contains(const ThemeConfigReference& reference) const {
        return std::ranges::find(References, reference) != References.end();
    }
};

class ThemeStackConfig final : public Asset {
public:
    DataTag Tag; ///< The district.
    std::vector<ThemeConfigReference> References;
    KESTREL_FIELDS(Tag, References)

    [[nodiscard]] ThemeStackReferences AsReferences() const { return {Tag, References}; }
};

/// One of the city's areas that the track runs through.
class DistrictConfig final : public Asset {
public:
    std::string NameKey;
    DataTag DistrictTag;
    std::string BundleLabel; ///< Names the content that must be present before the district can be played.
    AssetRef SpriteReference;
    AssetRef Preview; ///< A template.
    std::shared_ptr<ThemeStackConfig> ThemeStack;
    KESTREL_FIELDS(NameKey, DistrictTag, BundleLabel, SpriteReference, Preview, ThemeStack)
};

/// Its order is that of every list of districts.
class DistrictSetConfig final : public Asset {
public:
    std::vector<std::shared_ptr<DistrictConfig>> Districts;
    KESTREL_FIELDS(Districts)
};

} // namespace kestrel::economy
