#pragma once

#include "engine/json/JsonCodec.h"
#include "gamedata/GamedataObjects.h"
#include "gamedata/records/Missions.h"
#include "gamedata/records/Progression.h"

namespace kestrel::gamedata {

KESTREL_EXCEPTION(GamedataParseException, Exception);
KESTREL_EXCEPTION(GamedataWriteException, Exception);

/// Reads and writes the documents of the game data: exact keys, enumerations and tags as integers, every key written,
/// unknown keys skipped.
namespace GamedataJson {

inline constexpr JsonDialect Dialect{.EnumsAsNumbers = true};

/// `document` names the text in errors, which also give the place in it: "riders.json: riders[2].dataTag: ...".
void Read(std::string_view text, const std::function<void(JsonReader&, const Json&)>& read,
          std::string_view document = {});
[[nodiscard]] std::string Write(const std::function<Json()>& write);

/// Throws GamedataParseException for a fault of syntax or type, and InvalidOperationException for null in the place of
/// a record that cannot be absent; either message starts with `document`, when given, and the place.
template <class T>
[[nodiscard]] T Deserialize(std::string_view text, std::string_view document = {}) {
    T value{};
    Read(text, [&](JsonReader& reader, const Json& json) { reader.Read(json, value); }, document);
    return value;
}

/// The name by which errors know the document of this key.
[[nodiscard]] inline std::string DocumentName(std::string_view key) {
    return std::string(key) + ".json";
}

/// Throws KeyNotFoundException when the set has no document of exactly that name.
template <class T>
[[nodiscard]] T Deserialize(const GamedataObjects& objects, std::string_view key) {
    const GamedataObject* object = objects[key];
    if (object == nullptr) {
        throw KeyNotFoundException("Missing gamedata object: " + std::string(key));
    }
    return Deserialize<T>(object->Bytes, DocumentName(key));
}

/// Indented text. Throws GamedataWriteException.
template <class T>
[[nodiscard]] std::string Serialize(const T& value) {
    return Write([&] { return ToJson(value, Dialect); });
}

} // namespace GamedataJson

/// A perk's upgrade of any kind, seen only as the level from which it applies.
struct UnlockLevelView {
    int UnlockLevel = 0;
    KESTREL_FIELDS(UnlockLevel)
};

/// A value held by its interface is written as the interface's properties, and only null can be read back.
template <class Interface>
struct InterfaceCodec {
    static void Read(JsonReader&, const Json& json, std::shared_ptr<Interface>& value) {
        if (!json.IsNull()) {
            throw InvalidOperationException("generated serializer for IInterface does not support deserialize.");
        }
        value.reset();
    }
};

} // namespace kestrel::gamedata

namespace kestrel::engine {

template <>
struct JsonCodec<std::shared_ptr<IMissionData>> : InterfaceCodec<IMissionData> {
    static Json Write(const std::shared_ptr<IMissionData>& value, JsonDialect dialect) {
        return value ? ToJson(*value, dialect) : Json();
    }
};

template <>
struct JsonCodec<std::shared_ptr<UnlockLevelView>> : InterfaceCodec<UnlockLevelView> {
    static Json Write(const std::shared_ptr<UnlockLevelView>& value, JsonDialect dialect) {
        return value ? ToJson(*value, dialect) : Json();
    }
};

template <>
struct JsonCodec<std::shared_ptr<IProgress>> : InterfaceCodec<IProgress> {
    static Json Write(const std::shared_ptr<IProgress>& value, JsonDialect) {
        Json json;
        if (value) {
            json["MaxProgression"] = value->MaxProgression();
        }
        return json;
    }
};

} // namespace kestrel::engine
