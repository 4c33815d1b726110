#pragma once

#include "engine/assets/Asset.h"
#include "gamedata/DataTag.h"

namespace kestrel::run {

class ThemeConfig;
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

/// A stack whose layers are loaded.
struct ThemeStack {
    DataTag Tag;
    std::uint32_t Key = 0; ///< The hash of `Name`.
    std::string Name;
    std::vector<std::shared_ptr<ThemeConfig>> Configs;
};

} // namespace kestrel::run
