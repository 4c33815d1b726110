#pragma once

// A field of game data that names something of the content it is shown with (a text, a picture, a rider, a board, a
// district) says so in its type, `Naming<Value, What>`: that type is the one declaration of what the field names, and
// the rules (GamedataRules) look every such field up in the content as it lies when the set is accepted. A text that a
// screen looks up by a key made of the field, "missions.{0}.description", names its keys by the same patterns that
// the screens fill.

#include "engine/base/Format.h"
#include "gamedata/DataTag.h"
#include "gamedata/records/Nullable.h"

#include <array>
#include <functional>
#include <set>

namespace kestrel::gamedata {

/// What the content holds that game data may name, read from the content as it lies (the package's files and the
/// bundles laid over them) when a set is accepted. A plain copy, so that the rules may run on any thread.
struct ShownContent {
    std::set<std::string, std::less<>> Texts; ///< The keys that the string table of every language holds.
    /// Whether the picture of an address is one that its atlas lists, found as the game finds it.
    std::function<bool(std::string_view address)> HasSprite = [](std::string_view) { return false; };
    std::set<DataTag> Riders;
    std::set<DataTag> Boards; ///< The default board among them.
    std::set<DataTag> Districts;
    /// Only the districts are known, and the rest goes unlooked-up.
    bool OnlyDistricts = false;

    /// The districts alone, which every set is held to (GamedataGate).
    [[nodiscard]] ShownContent Districted() const { return {.Districts = Districts, .OnlyDistricts = true}; }
};

/// The keys by which the screens show a text of game data; "{0}" stands for the field's text.
namespace ShownTexts {
inline constexpr std::string_view MissionDescription = "missions.{0}.description";
inline constexpr std::string_view MissionNotification = "missions.{0}.notification";
inline constexpr std::string_view BoardName = "boards.{0}.name";
inline constexpr std::string_view SeasonTitle = "seasons.{0}.title";
/// The daily shop heads a section with the text of the section's name, which is a key itself.
inline constexpr std::string_view ShopSectionName = "{0}";

/// The key that a screen looks up for `text`: MissionDescription and "mm_score" give "missions.mm_score.description".
[[nodiscard]] inline std::string Key(std::string_view pattern, std::string_view text) {
    return Format(pattern, text);
}
} // namespace ShownTexts

/// What a field names, the second argument of `Naming`.
namespace Names {
/// The texts of these keys, each made of the field's text.
template <const std::string_view&... Patterns>
struct Texts {
    static constexpr std::array<std::string_view, sizeof...(Patterns)> Keys{Patterns...};
};
/// A picture by its address, "ui/shop/CoinChest".
struct Sprite {};
struct Rider {};
struct Board {};
struct District {};
} // namespace Names

/// A field that names `What` in the content. It reads, writes, compares and converts as its `Value`.
template <class Value, class What>
class Naming : public Value {
public:
    using Named = What;
    using Value::Value;
    Naming() = default;
    Naming(const Value& value) : Value(value) {}
};

using MissionTextId =
    Naming<NullableText, Names::Texts<ShownTexts::MissionDescription, ShownTexts::MissionNotification>>;

} // namespace kestrel::gamedata

namespace kestrel::engine {

template <class Value, class What>
struct JsonCodec<gamedata::Naming<Value, What>> {
    static void Read(JsonReader& reader, const Json& json, gamedata::Naming<Value, What>& value) {
        reader.Read(json, static_cast<Value&>(value));
    }
    static Json Write(const gamedata::Naming<Value, What>& value, JsonDialect dialect) {
        return JsonCodec<Value>::Write(value, dialect);
    }
};

} // namespace kestrel::engine

template <class Value, class What>
struct fmt::formatter<kestrel::gamedata::Naming<Value, What>> : fmt::formatter<Value> {};

template <class Value, class What>
struct std::hash<kestrel::gamedata::Naming<Value, What>> : std::hash<Value> {};
