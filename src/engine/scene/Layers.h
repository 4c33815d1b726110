#pragma once

#include "engine/json/JsonCodec.h"

namespace kestrel::engine {

/// Every scene object is on one of 32 layers, by which queries and cameras choose what they see.
struct Layers {
    enum Index : int {
        Default = 0,
        Water = 4,
        UI = 5,
        Posed = 6,
        Character = 7,
        Ground = 8,
        Ramp = 9,
        Obstacle = 10,
        Pickup = 11,
        Scenery = 12,
        Skyline = 13,
        Effects = 14,
        Preview = 15,
        DistrictPreview = 16, ///< A piece of a district drawn into a texture, lit by its own lights.
    };
    BOOST_DESCRIBE_NESTED_ENUM(Index, Default, Water, UI, Posed, Character, Ground, Ramp, Obstacle, Pickup, Scenery,
                               Skyline, Effects, Preview, DistrictPreview)
    static constexpr int Count = 32;
};

/// Content writes a list of layer names, or "all".
struct LayerMask {
    std::uint32_t Bits = 0;

    [[nodiscard]] static constexpr LayerMask All() { return {~0u}; }
    [[nodiscard]] static constexpr LayerMask Of(auto... layers) { return {((1u << layers) | ... | 0u)}; }
    [[nodiscard]] constexpr bool Contains(int layer) const { return (Bits >> layer & 1) != 0; }
    constexpr LayerMask operator~() const { return {~Bits}; }
    constexpr LayerMask operator|(LayerMask other) const { return {Bits | other.Bits}; }
    bool operator==(const LayerMask&) const = default;
};
KESTREL_JSON_CODEC(LayerMask);

/// Reads a layer's name or number.
[[nodiscard]] int ReadLayer(JsonReader& reader, const Json& json);

} // namespace kestrel::engine
