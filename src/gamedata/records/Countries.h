/*
 * Lists countries by name and code, where a missing text or list stays distinct from an empty one.
 */
#pragma once

#include "gamedata/records/Nullable.h"

namespace kestrel::gamedata {

struct CountryData {
    NullableText Name;
    NullableText Code;

    void Describe(auto& field) {
        field("name", Name);
        field("code", Code);
    }
};

struct CountriesCollection {
    NullableArray<CountryData> Countries;

    void Describe(auto& field) { field("countries", Countries); }
};

} // namespace kestrel::gamedata
