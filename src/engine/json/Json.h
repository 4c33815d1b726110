#pragma once

#include "engine/base/Exception.h"
#include "engine/base/OrderedMap.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kestrel::engine {

KESTREL_EXCEPTION(JsonException, Exception);
/// The text is not JSON.
KESTREL_EXCEPTION(JsonSyntaxException, JsonException);
/// A value is of the wrong kind or out of range.
KESTREL_EXCEPTION(JsonTypeException, JsonException);
/// null stands where a record that cannot be absent is expected.
KESTREL_EXCEPTION(JsonNullRecordException, JsonException);
/// A text is not an enumerator's name, a date or the like.
KESTREL_EXCEPTION(JsonValueException, JsonException);

/// A JSON value. Objects keep their key order, integers are exact, and a float prints as a float (0.1f is 0.1).
/// Records go through JsonCodec.h; use this tree only where the shape really is open.
class Json {
public:
    using Array = std::vector<Json>;
    using Object = OrderedMap<std::string, Json>;

    Json();
    Json(std::nullptr_t) : Json() {}
    template <std::same_as<bool> T>
    Json(T value) : _value(value) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Json(T value) {
        if (std::in_range<std::int64_t>(value)) {
            _value = static_cast<std::int64_t>(value);
        } else {
            _value = static_cast<std::uint64_t>(value);
        }
    }
    Json(float value);
    Json(double value);
    Json(std::string value);
    Json(std::string_view value);
    Json(const char* value);
    Json(Array value);
    Json(Object value);
    Json(const Json&);
    Json(Json&&) noexcept;
    Json& operator=(Json other) noexcept;
    ~Json();

    /// Skips a byte-order mark; of duplicate keys the last wins. Throws JsonSyntaxException, also for invalid UTF-8
    /// and for nesting deeper than 128.
    [[nodiscard]] static Json Parse(std::string_view text, bool allowComments = false);
    /// Compact, with raw UTF-8. A number that is not finite is written as null.
    [[nodiscard]] std::string Text() const;
    /// Indented by two spaces.
    [[nodiscard]] std::string PrettyText() const;

    [[nodiscard]] bool IsNull() const { return Is<std::monostate>(); }
    [[nodiscard]] bool IsBool() const { return Is<bool>(); }
    [[nodiscard]] bool IsInteger() const { return Is<std::int64_t>() || Is<std::uint64_t>(); }
    /// An integer that AsInt64 gives: only one above its range is held otherwise.
    [[nodiscard]] bool IsInt64() const { return Is<std::int64_t>(); }
    [[nodiscard]] bool IsNumber() const { return IsInteger() || Is<float>() || Is<double>(); }
    [[nodiscard]] bool IsString() const { return Is<std::string>(); }
    [[nodiscard]] bool IsArray() const { return Is<Array>(); }
    [[nodiscard]] bool IsObject() const { return Is<Object>(); }

    /// These throw JsonTypeException for another kind.
    [[nodiscard]] bool AsBool() const;
    [[nodiscard]] std::int64_t AsInt64() const;
    [[nodiscard]] std::uint64_t AsUInt64() const;
    [[nodiscard]] double AsDouble() const;
    [[nodiscard]] float AsFloat() const;
    [[nodiscard]] const std::string& AsString() const;
    [[nodiscard]] const Array& AsArray() const;
    [[nodiscard]] Array& AsArray();
    [[nodiscard]] const Object& AsObject() const;
    [[nodiscard]] Object& AsObject();

    /// Null when this is no object or lacks the key.
    [[nodiscard]] const Json* Find(std::string_view key) const;
    [[nodiscard]] Json* Find(std::string_view key);
    /// The member, or a null value.
    [[nodiscard]] const Json& operator[](std::string_view key) const;
    /// Adds the member if it is missing; a null value becomes an object first.
    Json& operator[](std::string_view key);

    /// Equal when they print the same.
    bool operator==(const Json& other) const;

private:
    template <class T>
    [[nodiscard]] bool Is() const {
        return std::holds_alternative<T>(_value);
    }
    template <class T>
    const T& As(std::string_view expected) const;
    void Write(std::string& text, int depth) const;

    std::variant<std::monostate, bool, std::int64_t, std::uint64_t, float, double, std::string, Array, Object> _value;
};

} // namespace kestrel::engine
