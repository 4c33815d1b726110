#pragma once

#include "core/storage/Streams.h"
#include "engine/json/DateTimeJson.h"
#include "engine/json/JsonCodec.h"

#include <ostream>

namespace kestrel::core {

/// A document is malformed, truncated or holds a value of the wrong kind. The reader's own error is the cause.
KESTREL_EXCEPTION(ParseException, Exception);

/// Turns the game's own records into JSON and back: compact, enumerations by name, dates in ISO 8601.
/// Game data and settings files have dialects of their own.
class KestrelJson {
public:
    KestrelJson() = delete;

    /// For components that call the JSON reader and writer themselves.
    static constexpr JsonDialect Resolver{};

    /// Throws ParseException. A text that names no enumerator or date is a JsonValueException.
    template <class T>
    [[nodiscard]] static T Deserialize(std::string_view text) {
        T value{};
        Parse(text, [&](const Json& json) { ReadJson(json, value, Resolver); });
        return value;
    }
    template <class T>
    [[nodiscard]] static T Deserialize(const ByteStream& stream) {
        return Deserialize<T>(Convert::ToBytes(stream));
    }

    /// A file that the game keeps for itself, which `source` names ("Stored profile"): a member that cannot be read
    /// reads as its default, and `mended` gets one line for each. Throws as Deserialize does only when the document as
    /// a whole cannot be read.
    template <class T>
    [[nodiscard]] static T DeserializeStored(std::string_view text, std::string source,
                                             std::vector<std::string>& mended) {
        T value{};
        Parse(text, [&](const Json& json) { mended = ReadStoredJson(json, value, Resolver, std::move(source)); });
        return value;
    }

    /// UTF-8, which serves as text and as bytes.
    template <class T>
    [[nodiscard]] static std::string Serialize(const T& value) {
        return ToJson(value, Resolver).Text();
    }
    /// Writes at the stream's position. With `rewind`, a stream that can seek is then put back at its start.
    template <class T, std::derived_from<std::ostream> S>
    static std::shared_ptr<S> Serialize(const T& value, std::shared_ptr<S> stream, bool rewind) {
        Write(Serialize(value), *stream, rewind);
        return stream;
    }
    template <class T>
    [[nodiscard]] static std::string SerializeToBytes(const T& value) {
        return Serialize(value);
    }
    template <class T>
    [[nodiscard]] static std::string SerializePretty(const T& value) {
        return ToJson(value, Resolver).PrettyText();
    }

private:
    static void Parse(std::string_view text, const std::function<void(const Json&)>& read);
    static void Write(std::string_view text, std::ostream& stream, bool rewind);
};

/// The body format of HTTP requests that carry the game's own records.
struct KestrelHttpJsonSerializer {
    static const KestrelHttpJsonSerializer Instance;

    template <class T>
    [[nodiscard]] std::string Serialize(const T& value) const {
        return KestrelJson::Serialize(value);
    }
    template <class T>
    [[nodiscard]] T Deserialize(std::string_view value) const {
        return KestrelJson::Deserialize<T>(value);
    }
};

inline constexpr KestrelHttpJsonSerializer KestrelHttpJsonSerializer::Instance{};

} // namespace kestrel::core
