/*
 * Translates tags to and from the names that content uses, and makes their analytics labels. One
 * table of names feeds the lookups in both directions and the labels, each map being built once on
 * first use. Composite tags are not in that table: they are put together or taken apart through
 * DataTag::Composite. The JSON codec at the end relies on FromName to read content.
 */
#include "gamedata/DataTags.h"

#include "engine/base/Strings.h"

#include <cctype>

namespace kestrel::gamedata {
namespace {

struct NamedTag {
    DataTag Tag;
    std::string_view Name;
};

constexpr NamedTag NamedTags[] = {
#include "gamedata/DataTagNames.inc"
};

// "Currencies.Coin" gives "coin". For a name without a dot, `find` returns npos, and adding 1
// wraps to 0, so the whole name is kept.
std::string LabelOf(std::string_view name) {
    std::string label(name.substr(name.find('.') + 1));
    for (char& letter : label) {
        letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    }
    return label;
}

std::unordered_map<DataTag, std::string> MakeLabels() {
    std::unordered_map<DataTag, std::string> labels;
    // Single tags go first, because the composites below fetch both of their labels with `at`,
    // which throws for a missing one.
    for (const auto& [tag, name] : NamedTags) {
        labels.emplace(tag, LabelOf(name));
    }
    const auto addComposites = [&](DataTag currency, std::span<const DataTag> items) {
        for (const DataTag item : items) {
            // RiderToken with the rider Ilko becomes "ridertoken_ilko". `emplace` keeps the label
            // already there if two ids coincide.
            labels.emplace(DataTag::Composite(currency, item), labels.at(currency) + "_" + labels.at(item));
        }
    };
    addComposites(DataTags::Currencies::BoardToken, DataTags::Boards::Tags);
    addComposites(DataTags::Currencies::BoardUnlock, DataTags::Boards::Tags);
    addComposites(DataTags::Currencies::RiderToken, DataTags::Character::Tags);
    addComposites(DataTags::Currencies::RiderUnlock, DataTags::Character::Tags);
    return labels;
}

} // namespace

const std::map<DataTagNamespace, std::span<const DataTag>>& DataTags::NamespaceTags() {
    static const std::map<DataTagNamespace, std::span<const DataTag>> namespaces = {
#include "gamedata/DataTagNamespaces.inc"
    };
    return namespaces;
}

const std::unordered_map<DataTag, std::string>& DataTags::DataTagLabelMap() {
    static const auto labels = MakeLabels();
    return labels;
}

std::optional<DataTag> DataTags::FromName(std::string_view name) {
    static const auto tags = [] {
        std::unordered_map<std::string_view, DataTag> byName{{"None", DataTag::None}};
        for (const auto& [tag, tagName] : NamedTags) {
            byName.emplace(tagName, tag);
        }
        return byName;
    }();

    DataTag result;
    // With `<=`, an empty name or a trailing '^' still looks up an empty part instead of ending
    // the loop early.
    for (std::size_t start = 0; start <= name.size();) {
        const std::size_t end = std::min(name.find('^', start), name.size());
        const auto part = tags.find(name.substr(start, end - start));
        if (part == tags.end()) {
            return std::nullopt;
        }
        // `result` starts at id 0, so a single name yields its own tag and the order of the parts
        // makes no difference. A part given twice cancels itself out.
        result = DataTag::Composite(result, part->second);
        start = end + 1;
    }
    return result;
}

std::string DataTags::NameOf(DataTag tag) {
    const auto named = [](DataTag part) {
        // Searches the table from its start, so the first name listed for an id is the one
        // returned.
        const auto* found = std::ranges::find(NamedTags, part, &NamedTag::Tag);
        return found != std::end(NamedTags) ? std::optional<std::string_view>(found->Name) : std::nullopt;
    };
    if (const auto name = named(tag)) {
        return std::string(*name);
    }
    // The riders' and boards' own currencies, as content writes them.
    const std::pair<DataTag, std::span<const DataTag>> composites[] = {
        {Currencies::BoardToken, Boards::Tags},
        {Currencies::BoardUnlock, Boards::Tags},
        {Currencies::RiderToken, Character::Tags},
        {Currencies::RiderUnlock, Character::Tags},
    };
    for (const auto& [currency, items] : composites) {
        if (DataTag::IsComposite(items, tag, currency)) {
            // Written as "Currencies.RiderToken^Character.Ilko", which FromName reads back. Both
            // dereferences need the currency and its items to be in NamedTags.
            return fmt::format("{}^{}", *named(currency), *named(DataTag::Composite(tag, currency)));
        }
    }
    return tag.ToString();
}

bool BelongsToNamespace(DataTag tag, DataTagNamespace space) {
    const auto found = DataTags::NamespaceTags().find(space);
    return found != DataTags::NamespaceTags().end() && std::ranges::find(found->second, tag) != found->second.end();
}

} // namespace kestrel::gamedata

namespace kestrel::engine {

void JsonCodec<DataTag>::Read(JsonReader& reader, const Json& json, DataTag& value) {
    // Content may still give a plain number; outside content a tag is always read as an integer,
    // never looked up by name.
    if (!reader.Dialect.Content || !json.IsString()) {
        std::int32_t id = 0;
        reader.Read(json, id);
        value = id;
    } else if (const auto named = DataTags::FromName(json.AsString())) {
        value = *named;
    } else {
        throw JsonValueException(fmt::format("{} is not a tag of tags.txt", Strings::Quote(json.AsString())));
    }
}

Json JsonCodec<DataTag>::Write(const DataTag& value, JsonDialect) {
    // The number is written in every dialect, and Read accepts it in every dialect too.
    return value.Id();
}

} // namespace kestrel::engine
