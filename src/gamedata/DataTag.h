#pragma once

#include "engine/json/JsonCodec.h"

#include <fmt/format.h>

#include <algorithm>
#include <compare>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace kestrel::gamedata {

/// Names one item of the game's vocabulary: a rider, a currency, a level object, a screen. See DataTags.h for them all.
/// Any id is accepted; nothing checks that it is in the registry.
class DataTag {
public:
    static const DataTag None;

    constexpr DataTag() = default;
    constexpr DataTag(std::int32_t id) : _id(id) {}
    constexpr operator std::int32_t() const { return _id; }

    [[nodiscard]] constexpr std::int32_t Id() const { return _id; }
    [[nodiscard]] std::string ToString() const { return "DataTag(" + std::to_string(_id) + ")"; }

    /// A currency that belongs to one item, such as a rider's tokens. Combined with either part it gives the other.
    [[nodiscard]] static constexpr DataTag Composite(DataTag x, DataTag y) { return x._id ^ y._id; }

    /// Whether `composite` was made from `partTag` and one of `tags`.
    [[nodiscard]] static constexpr bool IsComposite(std::span<const DataTag> tags, DataTag composite, DataTag partTag) {
        return std::find(tags.begin(), tags.end(), Composite(composite, partTag)) != tags.end();
    }

    constexpr bool operator==(const DataTag&) const = default;
    constexpr bool operator==(std::int32_t id) const { return _id == id; }
    constexpr auto operator<=>(const DataTag&) const = default;

private:
    std::int32_t _id = 0;
};

inline constexpr DataTag DataTag::None{};

} // namespace kestrel::gamedata

namespace kestrel::engine {
/// A plain integer everywhere but in content, which writes tags by name.
KESTREL_JSON_CODEC(gamedata::DataTag);
} // namespace kestrel::engine

template <>
struct std::hash<kestrel::gamedata::DataTag> {
    std::size_t operator()(kestrel::gamedata::DataTag tag) const noexcept {
        return static_cast<std::uint32_t>(tag.Id());
    }
};

template <>
struct fmt::formatter<kestrel::gamedata::DataTag> : fmt::formatter<std::string> {
    auto format(kestrel::gamedata::DataTag tag, auto& context) const {
        return fmt::formatter<std::string>::format(tag.ToString(), context);
    }
};
