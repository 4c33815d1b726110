#pragma once

#include "engine/json/JsonCodec.h"

#include <string>
#include <utility>
#include <vector>

namespace kestrel::gamedata {

/// An array of a document. One that was missing or null is empty like any other, but is written back as null.
template <class T>
class NullableArray : public std::vector<T> {
public:
    NullableArray() = default;
    NullableArray(std::vector<T> items) : std::vector<T>(std::move(items)), _present(true) {}
    NullableArray(std::initializer_list<T> items) : std::vector<T>(items), _present(true) {}

    [[nodiscard]] bool IsAbsent() const { return !_present && this->empty(); }

private:
    bool _present = false;
};

/// A text of a document. One that was missing or null is empty like any other, but is written back as null.
class NullableText : public std::string {
public:
    NullableText() = default;
    NullableText(std::string text) : std::string(std::move(text)), _present(true) {}
    NullableText(const char* text) : std::string(text), _present(true) {}

    [[nodiscard]] bool IsAbsent() const { return !_present && empty(); }
    [[nodiscard]] const std::string& Text() const { return *this; }

private:
    bool _present = false;
};

} // namespace kestrel::gamedata

namespace kestrel::engine {

template <class T>
struct JsonCodec<NullableArray<T>> {
    static void Read(JsonReader& reader, const Json& json, NullableArray<T>& value) {
        std::vector<T> items;
        reader.Read(json, items);
        value = json.IsNull() ? NullableArray<T>() : NullableArray<T>(std::move(items));
    }
    static Json Write(const NullableArray<T>& value, JsonDialect dialect) {
        return value.IsAbsent() ? Json() : ToJson<std::vector<T>>(value, dialect);
    }
};

template <>
struct JsonCodec<NullableText> {
    static void Read(JsonReader&, const Json& json, NullableText& value) {
        value = json.IsNull() ? NullableText() : NullableText(json.AsString());
    }
    static Json Write(const NullableText& value, JsonDialect) { return value.IsAbsent() ? Json() : Json(value.Text()); }
};

} // namespace kestrel::engine

template <>
struct fmt::formatter<kestrel::gamedata::NullableText> : fmt::formatter<std::string> {};
