#pragma once

#include "economy/districts/DistrictConfigs.h"

namespace kestrel::run {

class ThemeConfig;
using economy::ThemeConfigReference;
using economy::ThemeStackConfig;
using economy::ThemeStackReferences;

/// A stack whose layers are loaded.
struct ThemeStack {
    DataTag Tag;
    std::uint32_t Key = 0; ///< The hash of `Name`.
    std::string Name;
    std::vector<std::shared_ptr<ThemeConfig>> Configs;
};

} // namespace kestrel::run
