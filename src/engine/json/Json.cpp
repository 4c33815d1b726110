/*
 * Holds a JSON value as one of several kinds in a variant, gives typed access to it and writes it
 * as text. The typed accessors rest on As, which hands out the stored value or throws a
 * JsonTypeException that names the expected and the found kind. Text and PrettyText share the
 * recursive Write and differ only in the depth they start from. Equality, too, goes by the compact
 * text.
 */
#include "engine/json/Json.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace kestrel::engine {
namespace {

// Takes the place of a depth when all goes on one line. WriteList hands it down unchanged, so
// nested lists break no lines either.
constexpr int Compact = -1;

void WriteString(std::string& text, std::string_view value) {
    // The two texts match by position: the line feed is at index 4 of Special, and index 4 of
    // Escapes is 'n'.
    constexpr std::string_view Special = "\"\\\b\f\n\r\t";
    constexpr std::string_view Escapes = "\"\\bfnrt";
    text += '"';
    for (const char letter : value) {
        // The cast lets the bytes of UTF-8 above 0x7F through unchanged; as negative chars they
        // would count as control characters.
        if (letter != '"' && letter != '\\' && static_cast<unsigned char>(letter) >= 0x20) {
            text += letter;
        } else if (const std::size_t index = Special.find(letter); index != std::string_view::npos) {
            text += {'\\', Escapes[index]};
        } else {
            text += fmt::format("\\u{:04x}", static_cast<int>(letter));
        }
    }
    text += '"';
}

// Keeping the number's own type matters for a float: 0.1f is written as 0.1, where the same value
// as a double would need 0.10000000149011612.
template <class Number>
void WriteNumber(std::string& text, Number value) {
    // Large enough, because fixed notation is used only from 1e-5 to below 1e15, and a 64-bit
    // integer takes at most 20 characters.
    char digits[64];
    if constexpr (std::floating_point<Number>) {
        if (!std::isfinite(value)) {
            // JSON has no notation for infinity or NaN.
            text += "null";
            return;
        }
        // Left to itself, to_chars would turn 100000 into 1e+05.
        if (std::abs(value) >= 1e-5 && std::abs(value) < 1e15) {
            text.append(digits, std::to_chars(digits, std::end(digits), value, std::chars_format::fixed).ptr);
            return;
        }
    }
    // Integers, zero and very small or large fractions arrive here; 1e20 is written as 1e+20.
    text.append(digits, std::to_chars(digits, std::end(digits), value).ptr);
}

void BreakLine(std::string& text, int depth) {
    if (depth != Compact) {
        text += '\n';
        text.append(static_cast<std::size_t>(depth) * 2, ' ');
    }
}

template <class Items, class WriteItem>
void WriteList(std::string& text, int depth, std::string_view brackets, const Items& items, WriteItem writeItem) {
    const int inner = depth == Compact ? Compact : depth + 1;
    text += brackets[0];
    for (const auto& item : items) {
        // Compares addresses, not values, so that a later item equal to the first still gets its
        // comma.
        if (&item != &*items.begin()) {
            text += ',';
        }
        BreakLine(text, inner);
        writeItem(item, inner);
    }
    // An empty list stays "[]" in the pretty form as well.
    if (!items.empty()) {
        BreakLine(text, depth);
    }
    text += brackets[1];
}

} // namespace

Json::Json() = default;
Json::Json(float value) : _value(value) {}
Json::Json(double value) : _value(value) {}
Json::Json(std::string value) : _value(std::move(value)) {}
Json::Json(std::string_view value) : _value(std::string(value)) {}
Json::Json(const char* value) : _value(std::string(value)) {}
Json::Json(Array value) : _value(std::move(value)) {}
Json::Json(Object value) : _value(std::move(value)) {}
Json::Json(const Json&) = default;
Json::Json(Json&&) noexcept = default;
Json::~Json() = default;

// The parameter is a copy or a moved value of its own, so a part can be assigned to its whole, as
// in json = json["a"], before the old tree goes.
Json& Json::operator=(Json other) noexcept {
    _value = std::move(other._value);
    return *this;
}

template <class T>
const T& Json::As(std::string_view expected) const {
    if (const T* value = std::get_if<T>(&_value)) {
        return *value;
    }
    // Indexed by the variant's alternative, so the order must follow that of the alternatives;
    // float and double share a name.
    constexpr std::string_view Kinds[] = {"null",       "a flag", "an integer", "a huge integer", "a fraction",
                                          "a fraction", "a text", "a list",     "an object"};
    throw JsonTypeException(fmt::format("expected {}, found {}", expected, Kinds[_value.index()]));
}

bool Json::AsBool() const {
    return As<bool>("true or false");
}
std::int64_t Json::AsInt64() const {
    return As<std::int64_t>("an integer");
}
const std::string& Json::AsString() const {
    return As<std::string>("a text");
}
const Json::Array& Json::AsArray() const {
    return As<Array>("a list");
}
Json::Array& Json::AsArray() {
    // The cast is sound because this overload runs only on a Json that is not const.
    return const_cast<Array&>(std::as_const(*this).AsArray());
}
const Json::Object& Json::AsObject() const {
    return As<Object>("an object");
}
Json::Object& Json::AsObject() {
    return const_cast<Object&>(std::as_const(*this).AsObject());
}

std::uint64_t Json::AsUInt64() const {
    // A number that is not negative may be held signed or unsigned, and both are accepted. For
    // anything that is no integer, AsInt64 below throws.
    if (Is<std::uint64_t>()) {
        return std::get<std::uint64_t>(_value);
    }
    if (AsInt64() < 0) {
        throw JsonTypeException("expected an integer that is not negative");
    }
    return static_cast<std::uint64_t>(AsInt64());
}

double Json::AsDouble() const {
    if (IsInteger()) {
        return Is<std::int64_t>() ? static_cast<double>(AsInt64()) : static_cast<double>(AsUInt64());
    }
    return Is<float>() ? std::get<float>(_value) : As<double>("a number");
}

float Json::AsFloat() const {
    const auto value = static_cast<float>(AsDouble());
    // A value such as 1e39 fits a double but becomes infinite as a float.
    if (std::isinf(value)) {
        throw JsonTypeException("the number is out of range");
    }
    return value;
}

const Json* Json::Find(std::string_view key) const {
    return IsObject() ? AsObject().Find(key) : nullptr;
}
Json* Json::Find(std::string_view key) {
    return IsObject() ? AsObject().Find(key) : nullptr;
}

// A missing key, or a value that is no object, gives a shared null, so look-ups can be chained:
// json["a"]["b"] is null if "a" is missing.
const Json& Json::operator[](std::string_view key) const {
    static const Json null;
    const Json* found = Find(key);
    return found ? *found : null;
}

// Unlike the const form, this one creates: a null becomes an object, and a missing key is appended
// with a null value. On another kind, such as a list, AsObject throws.
Json& Json::operator[](std::string_view key) {
    if (IsNull()) {
        _value = Object();
    }
    Json* found = Find(key);
    return found ? *found : AsObject().Append(std::string(key), {});
}

bool Json::operator==(const Json& other) const {
    // By their text, the integer 1 and the fraction 1.0 are equal, as both are written "1".
    return Text() == other.Text();
}

std::string Json::Text() const {
    std::string text;
    Write(text, Compact);
    return text;
}

std::string Json::PrettyText() const {
    std::string text;
    Write(text, 0);
    return text;
}

// Each nested value is written at the inner depth that WriteList passes in, two spaces further in
// per level.
void Json::Write(std::string& text, int depth) const {
    std::visit(
        [&]<class T>(const T& value) {
            if constexpr (std::same_as<T, std::monostate>) {
                text += "null";
            } else if constexpr (std::same_as<T, bool>) {
                text += value ? "true" : "false";
            } else if constexpr (std::same_as<T, std::string>) {
                WriteString(text, value);
            } else if constexpr (std::same_as<T, Array>) {
                WriteList(text, depth, "[]", value, [&](const Json& item, int inner) { item.Write(text, inner); });
            } else if constexpr (std::same_as<T, Object>) {
                WriteList(text, depth, "{}", value, [&](const Object::value_type& member, int inner) {
                    WriteString(text, member.first);
                    text += depth == Compact ? ":" : ": ";
                    member.second.Write(text, inner);
                });
            } else {
                WriteNumber(text, value);
            }
        },
        _value);
}

} // namespace kestrel::engine
