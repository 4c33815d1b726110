#pragma once

// The registry of tags, generated from content/tags.txt: `DataTagNamespace`, and for each namespace its constants
// (`DataTags::Currencies::Coin`) and their array (`DataTags::Currencies::Tags`).

#include "gamedata/DataTag.h"

#include <array>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace kestrel::gamedata {

#include "gamedata/DataTagRegistry.inc"

namespace DataTags {

const std::map<DataTagNamespace, std::span<const DataTag>>& NamespaceTags();

/// Lower-case labels for analytics: of every tag, and of the riders' and boards' token and unlock currencies.
const std::unordered_map<DataTag, std::string>& DataTagLabelMap();

/// The tag that content writes as "Currencies.Coin", as a composite "Currencies.RiderToken^Character.Ilko" or as
/// "None".
std::optional<DataTag> FromName(std::string_view name);

/// The name that content uses, for messages and tools; the tag's `ToString` when it has none.
std::string NameOf(DataTag tag);

} // namespace DataTags

/// False for composites and for a value that names no namespace.
[[nodiscard]] bool BelongsToNamespace(DataTag tag, DataTagNamespace space);

/// Draws one of `tags`, which must not be empty, with anything that has the integer `Range` of a randomizer.
[[nodiscard]] DataTag GetRandomDataTag(std::span<const DataTag> tags, auto& randomizer) {
    return tags[static_cast<std::size_t>(randomizer.Range(0, static_cast<int>(tags.size())))];
}

} // namespace kestrel::gamedata
