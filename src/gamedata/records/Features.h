#pragma once

#include "gamedata/records/Nullable.h"

namespace kestrel::gamedata {

struct FeatureDataEntry {
    NullableText Feature;
    NullableText FeatureState; ///< "true", "enabled", "false", "disabled", or empty for unset.

    void Describe(auto& field) {
        field("feature", Feature);
        field("state", FeatureState);
    }
};

struct FeatureData {
    NullableArray<FeatureDataEntry> Entries;

    void Describe(auto& field) { field("features", Entries); }
};

} // namespace kestrel::gamedata
