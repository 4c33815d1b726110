#pragma once

#include "engine/base/Count.h"
#include "engine/base/Curve.h"
#include "engine/base/Enum.h"
#include "engine/base/Fields.h"
#include "engine/base/Math.h"
#include "engine/json/Json.h"

#include <charconv>
#include <limits>
#include <map>
#include <memory>
#include <optional>

/// Typed values to and from JSON: `FromJson<Mail>(Json::Parse(text))`, `ToJson(mail).Text()`.
///
/// Known here: flags, numbers, texts, enumerations, records with `Describe` (Fields.h), lists, sets, arrays, maps with
/// text or integer keys, vectors, colours, curves, and optional and shared_ptr, which may be null. A missing key leaves
/// its field as it is; null empties a text, list or map. Teach it another type by specialising JsonCodec.
namespace kestrel::engine {

struct JsonDialect {
    bool EnumsAsNumbers = false; ///< Otherwise written by name, and read by name or number.
    bool RejectUnknownKeys = false;
    /// Written by hand: a key's first letter may be lower case, and tags and assets go by name.
    bool Content = false;
    /// A file that the game keeps for itself: a member that cannot be read (of the wrong kind or out of range) reads
    /// as it stood before, its default, and is noted in the reader's `Mended`; every other member is still read.
    bool Lenient = false;
};
inline constexpr JsonDialect ContentDialect{.RejectUnknownKeys = true, .Content = true};

template <class T>
struct JsonCodec;

/// Whether null is a value of the type: the type of a record that may be absent.
template <class T>
inline constexpr bool IsOptional = false;
template <class T>
inline constexpr bool IsOptional<std::optional<T>> = true;
class JsonReader;
class SceneObject;

namespace detail {

using ReadFunction = void (*)(JsonReader&, const Json&, void*);
struct FieldSlot {
    std::string_view Name;
    void* Value;
    ReadFunction Read;
};

} // namespace detail

/// Reads values while keeping track of where it is, so that an error can name the place.
class JsonReader {
public:
    /// `source` names the document in errors.
    explicit JsonReader(JsonDialect dialect = {}, std::string source = {})
        : Dialect(dialect), _source(std::move(source)) {}

    const JsonDialect Dialect;
    /// While a template is read: its root, and the object whose component is being read.
    SceneObject* TemplateRoot = nullptr;
    SceneObject* TemplateObject = nullptr;

    /// For codecs. After a failure the reader still stands at the faulty value.
    template <class T>
    void Read(const Json& json, T& value) {
        JsonCodec<T>::Read(*this, json, value);
    }
    template <class T>
    void Read(std::string_view key, const Json& json, T& value) {
        Enter(key);
        Read(json, value);
        Leave();
    }
    void Enter(std::string_view key) { _path.push_back({key, 0, false}); }
    void Enter(std::size_t index) { _path.push_back({{}, index, false}); }
    /// A map's entry, which is one of many like a list's element.
    void EnterEntry(std::string_view key) { _path.push_back({key, 0, true}); }
    void Leave() { _path.pop_back(); }

    /// A field, a list's element or a map's value. Leniently read, a value that cannot be read is put back as it was
    /// and noted in `Mended`.
    template <class T>
    void ReadMember(const Json& json, T& value);
    /// Whether a map's key could be read; leniently read, an entry whose key cannot be is noted and left out.
    template <class T>
    [[nodiscard]] bool ReadKey(const Json& json, T& key);

    /// Runs `read` and puts the source and the place in front of the message of an error, keeping its type.
    void Locating(const std::function<void()>& read);

    /// With a lenient dialect: one line for each field that could not be read, naming the source and the place, as
    /// "Stored profile: wallet[0].count: "500" is not a whole number, read as 0". The elements of a list or the
    /// entries of a map share one line, the first one's, which ends with how many there were in all.
    [[nodiscard]] std::vector<std::string> TakeMended();

    void ReadFields(const Json& json, std::span<const detail::FieldSlot> fields);
    [[nodiscard]] long long ReadEnum(const Json& json, std::span<const Enumerator> enumerators) const;

private:
    [[nodiscard]] std::string Located(std::string_view message) const;
    /// How the default reads in a line: a number, flag, text or enumerator as itself; a record or a list would make
    /// too long a line.
    template <class T>
    [[nodiscard]] static std::string DefaultText(const T& value);
    void Mend(const std::exception& error, std::string_view readAs);
    void LeaveOut(const std::exception& error);

    struct Step {
        std::string_view Key;
        std::size_t Index;
        bool Entry;
    };
    struct Group {
        std::size_t Line;
        std::size_t Count;
    };
    /// Notes one more value that could not be read; false when its field already has a line.
    bool CountInGroup();

    std::string _source;
    std::vector<Step> _path;
    std::vector<std::string> _mended;
    /// By the place with every index and entry left out: "riderProfiles[].level".
    std::map<std::string, Group, std::less<>> _groups;
};

template <class T>
[[nodiscard]] Json ToJson(const T& value, JsonDialect dialect = {}) {
    return JsonCodec<T>::Write(value, dialect);
}

/// Reads over `value`. Throws a JsonException that names `source` and the place.
template <class T>
void ReadJson(const Json& json, T& value, JsonDialect dialect = {}, std::string source = {}) {
    JsonReader reader(dialect, std::move(source));
    reader.Locating([&] { reader.Read(json, value); });
}

template <class T>
[[nodiscard]] T FromJson(const Json& json, JsonDialect dialect = {}, std::string source = {}) {
    T value{};
    ReadJson(json, value, dialect, std::move(source));
    return value;
}

/// Reads a file that the game keeps for itself over `value`, leniently (JsonDialect::Lenient), and gives one line for
/// each member that read as its default. Throws as ReadJson does only when the document as a whole is unusable.
template <class T>
[[nodiscard]] std::vector<std::string> ReadStoredJson(const Json& json, T& value, JsonDialect dialect,
                                                      std::string source) {
    // The game writes null for a stored record only where the record may be absent; in place of any other, null is
    // no empty record but a file that cannot be used.
    if constexpr (!IsOptional<T>) {
        if (json.IsNull()) {
            throw JsonNullRecordException(source + ": the file holds null, where a record belongs");
        }
    }
    dialect.Lenient = true;
    JsonReader reader(dialect, std::move(source));
    reader.Locating([&] { reader.Read(json, value); });
    return reader.TakeMended();
}

template <class T>
void JsonReader::ReadMember(const Json& json, T& value) {
    if constexpr (std::is_copy_assignable_v<T>) {
        if (Dialect.Lenient) {
            T before = value;
            try {
                Read(json, value);
            } catch (const Exception& error) {
                value = std::move(before);
                Mend(error, DefaultText(value));
            }
            return;
        }
    }
    Read(json, value);
}

template <class T>
std::string JsonReader::DefaultText(const T& value) {
    if constexpr (std::is_arithmetic_v<T> || std::same_as<T, std::string>) {
        return Json(value).Text();
    } else if constexpr (std::same_as<T, Count>) {
        return Json(value.Value()).Text();
    } else if constexpr (std::is_enum_v<T>) {
        return Json(EnumName(value)).Text();
    } else if constexpr (requires {
                             value.has_value();
                             *value;
                         }) {
        return value ? DefaultText(*value) : "null";
    } else {
        return "its default";
    }
}

template <class T>
bool JsonReader::ReadKey(const Json& json, T& key) {
    if (!Dialect.Lenient) {
        Read(json, key);
        return true;
    }
    try {
        Read(json, key);
        return true;
    } catch (const Exception& error) {
        LeaveOut(error);
        return false;
    }
}

#define KESTREL_JSON_CODEC(T)                                                                                          \
    template <>                                                                                                        \
    struct JsonCodec<T> {                                                                                              \
        static void Read(JsonReader& reader, const Json& json, T& value);                                              \
        static Json Write(const T& value, JsonDialect dialect);                                                        \
    }

KESTREL_JSON_CODEC(Json);
KESTREL_JSON_CODEC(bool);
KESTREL_JSON_CODEC(float);
KESTREL_JSON_CODEC(double);
KESTREL_JSON_CODEC(std::string);
/// A vector is a list, or one number for all of its members.
KESTREL_JSON_CODEC(Vec2);
KESTREL_JSON_CODEC(Vec3);
KESTREL_JSON_CODEC(Vec4);
/// Euler angles in degrees.
KESTREL_JSON_CODEC(Quat);
KESTREL_JSON_CODEC(Color);
KESTREL_JSON_CODEC(Curve);

namespace detail {

/// Throws JsonTypeException, saying whether `json` is a number out of the range of a whole number of the codec's
/// type, or something else: "1e+300", "2147483648" and -1 for an unsigned count lie out of range, while "500", 1.5,
/// 500.0 and null are no whole number.
[[noreturn]] void FailAsWholeNumber(const Json& json, double min, double max);

} // namespace detail

template <std::integral T>
struct JsonCodec<T> {
    static void Read(JsonReader&, const Json& json, T& value) {
        constexpr auto min = static_cast<double>(std::numeric_limits<T>::min());
        constexpr auto max = static_cast<double>(std::numeric_limits<T>::max());
        if constexpr (std::unsigned_integral<T> && sizeof(T) == 8) {
            if (json.IsInteger() && json.AsDouble() >= 0) {
                value = json.AsUInt64();
                return;
            }
        } else if (json.IsInt64() && std::in_range<T>(json.AsInt64())) {
            value = static_cast<T>(json.AsInt64());
            return;
        }
        detail::FailAsWholeNumber(json, min, max);
    }
    static Json Write(T value, JsonDialect) { return value; }
};

/// The same plain number as an `int`.
template <>
struct JsonCodec<Count> {
    static void Read(JsonReader& reader, const Json& json, Count& value) {
        int number = value.Value();
        JsonCodec<int>::Read(reader, json, number);
        value = number;
    }
    static Json Write(Count value, JsonDialect) { return value.Value(); }
};

template <class T>
    requires std::is_enum_v<T>
struct JsonCodec<T> {
    static void Read(JsonReader& reader, const Json& json, T& value) {
        value = static_cast<T>(reader.ReadEnum(json, Enumerators<T>()));
    }
    static Json Write(T value, JsonDialect dialect) {
        return dialect.EnumsAsNumbers ? Json(static_cast<long long>(value)) : Json(EnumName(value));
    }
};

namespace detail {

template <class T>
void ReadErased(JsonReader& reader, const Json& json, void* value) {
    reader.ReadMember(json, *static_cast<T*>(value));
}

struct SlotCollector {
    std::vector<FieldSlot> Slots;
    void Add(std::string_view name, void* value, ReadFunction read);
    template <class T>
    void operator()(std::string_view name, T& value) {
        Add(name, &value, &ReadErased<T>);
    }
};

struct MemberWriter {
    JsonDialect Dialect;
    Json Result = Json::Object();
    template <class T>
    void operator()(std::string_view name, const T& value) {
        Result[name] = ToJson(value, Dialect);
    }
};

template <class T>
concept JsonMap = requires { typename T::mapped_type; };
template <class T>
concept JsonList = !JsonMap<T> && !DescribedRecord<T> && !std::derived_from<T, std::string> &&
                   requires(T list, typename T::value_type item) { list.insert(list.end(), std::move(item)); };

} // namespace detail

/// The field-by-field codec. A record with a shorthand of its own specialises JsonCodec and falls back on this.
template <class T>
struct RecordCodec {
    static void Read(JsonReader& reader, const Json& json, T& value) {
        detail::SlotCollector fields;
        value.Describe(fields);
        reader.ReadFields(json, fields.Slots);
    }
    static Json Write(const T& value, JsonDialect dialect) {
        detail::MemberWriter writer{dialect};
        const_cast<T&>(value).Describe(writer);
        return std::move(writer.Result);
    }
};
template <DescribedRecord T>
struct JsonCodec<T> : RecordCodec<T> {};

template <class T>
struct JsonCodec<std::optional<T>> {
    static void Read(JsonReader& reader, const Json& json, std::optional<T>& value) {
        if (json.IsNull()) {
            value.reset();
        } else {
            value = T();
            reader.Read(json, *value);
        }
    }
    static Json Write(const std::optional<T>& value, JsonDialect dialect) {
        return value ? ToJson(*value, dialect) : Json();
    }
};

/// Defined with the asset store, for types that derive from Asset.
template <class T>
struct AssetCodec;
class Asset;

template <class T>
struct JsonCodec<std::shared_ptr<T>> {
    static void Read(JsonReader& reader, const Json& json, std::shared_ptr<T>& value) {
        if (json.IsNull()) {
            value.reset();
        } else if constexpr (std::is_base_of_v<Asset, T>) {
            value = AssetCodec<T>::Read(reader, json);
        } else {
            auto made = std::make_shared<std::remove_const_t<T>>();
            reader.Read(json, *made);
            value = std::move(made);
        }
    }
    static Json Write(const std::shared_ptr<T>& value, JsonDialect dialect) {
        return value ? ToJson(*value, dialect) : Json();
    }
};

template <detail::JsonList T>
struct JsonCodec<T> {
    static void Read(JsonReader& reader, const Json& json, T& value) {
        value.clear();
        if (json.IsNull()) {
            return;
        }
        std::size_t index = 0;
        for (const Json& element : json.AsArray()) {
            typename T::value_type item{};
            reader.Enter(index++);
            reader.ReadMember(element, item);
            reader.Leave();
            value.insert(value.end(), std::move(item));
        }
    }
    static Json Write(const T& value, JsonDialect dialect) {
        Json::Array elements;
        for (const typename T::value_type& item : value) {
            elements.push_back(ToJson(item, dialect));
        }
        return elements;
    }
};

template <class T, std::size_t Count>
struct JsonCodec<std::array<T, Count>> {
    static void Read(JsonReader& reader, const Json& json, std::array<T, Count>& value) {
        if (json.AsArray().size() != Count) {
            throw JsonTypeException(fmt::format("expected a list of {}", Count));
        }
        for (std::size_t i = 0; i < Count; ++i) {
            reader.Enter(i);
            reader.Read(json.AsArray()[i], value[i]);
            reader.Leave();
        }
    }
    static Json Write(const std::array<T, Count>& value, JsonDialect dialect) {
        return ToJson(std::vector<T>(value.begin(), value.end()), dialect);
    }
};

/// A key of another type than text is read as that type from its number, or else from its text (a name).
template <detail::JsonMap T>
struct JsonCodec<T> {
    using Key = typename T::key_type;

    static void Read(JsonReader& reader, const Json& json, T& value) {
        value.clear();
        if (json.IsNull()) {
            return;
        }
        for (const auto& [name, member] : json.AsObject()) {
            std::int64_t number = 0;
            const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
            const bool numeric = !std::same_as<Key, std::string> && error == std::errc() && *end == '\0';
            Key key{};
            reader.EnterEntry(name);
            if (reader.ReadKey(numeric ? Json(number) : Json(name), key)) {
                reader.ReadMember(member, value[key]);
            }
            reader.Leave();
        }
    }
    static Json Write(const T& value, JsonDialect dialect) {
        Json::Object members;
        for (const auto& [key, item] : value) {
            const Json name = ToJson(key, dialect);
            members.Append(name.IsString() ? name.AsString() : name.Text(), ToJson(item, dialect));
        }
        return members;
    }
};

} // namespace kestrel::engine
