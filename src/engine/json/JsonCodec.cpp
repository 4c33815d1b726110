/*
 * Converts between the Json tree and typed values: numbers, vectors, colours, curves, enumerations
 * and records with described fields. A record's read passes through ReadFields, which calls each
 * slot's function, and that leads back into the reader for the member's own codec. All of them
 * share the reader's path of steps, pushed by Enter and popped by Leave. An exception skips the
 * Leave, so the path still points at the faulty value when Locating or Mend builds a message from
 * it. With a lenient dialect failures become lines in `_mended`, which TakeMended hands over once
 * the reading is done.
 */
#include "engine/json/JsonCodec.h"
#include "engine/base/Strings.h"

#include <algorithm>
#include <cmath>

namespace kestrel::engine {
namespace {

// The result is built in a local, so a wrong length or a bad element throws before the caller's
// value is assigned.
template <class Vector>
Vector ReadVector(const Json& json) {
    // One number fills every component: 2 read as a Vec3 gives (2, 2, 2).
    if (json.IsNumber()) {
        return Vector(json.AsFloat());
    }
    if (json.AsArray().size() != Vector::length()) {
        throw JsonTypeException(fmt::format("expected {} numbers", Vector::length()));
    }
    Vector vector;
    for (int i = 0; i < Vector::length(); ++i) {
        vector[i] = json.AsArray()[i].AsFloat();
    }
    return vector;
}

template <class Vector>
Json WriteVector(const Vector& vector) {
    Json::Array numbers;
    for (int i = 0; i < Vector::length(); ++i) {
        numbers.emplace_back(vector[i]);
    }
    return numbers;
}

/// Content writes "fitHeight" for the field FitHeight, and a list of known keys should read as the file does;
/// "UIReferences" stays as it is.
std::string ListNames(const auto& items, bool asContentWritesThem) {
    std::string names;
    for (const auto& item : items) {
        std::string name(item.Name);
        // The casts to unsigned char are needed because the character functions are undefined for
        // negative values, which a plain char may hold.
        if (asContentWritesThem && name.size() > 1 && std::isupper(static_cast<unsigned char>(name[0])) &&
            std::islower(static_cast<unsigned char>(name[1]))) {
            name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
        }
        names += fmt::format("{}{}", names.empty() ? "" : ", ", name);
    }
    return names;
}

} // namespace

// Called once a codec has found that the value does not fit, so it only chooses the message and
// always throws.
void detail::FailAsWholeNumber(const Json& json, double min, double max) {
    if (json.IsNumber()) {
        const double number = json.AsDouble();
        // An integer that gets here has already failed the exact check, so it is out of range
        // without comparing. The comparison could miss it: the largest int64, 9223372036854775807,
        // rounds up to 9223372036854775808 as a double, and an integer of just that size would not
        // count as greater.
        if (json.IsInteger() || !std::isfinite(number) || number < min || number > max) {
            throw JsonTypeException("the number is out of range");
        }
        // Shortest form, with a point kept where the file had one: 500.0 is read as the fraction that it is.
        std::string text = Json(number).Text();
        if (text.find_first_of(".e") == std::string::npos) {
            text += ".0";
        }
        throw JsonTypeException(text + " is not a whole number");
    }
    std::string what = json.IsString()   ? Strings::Quote(json.AsString())
                       : json.IsArray()  ? "a list"
                       : json.IsObject() ? "an object"
                                         : json.Text();
    throw JsonTypeException(what + " is not a whole number");
}

// The slot keeps a bare pointer and a view of the name, so the record and its names must outlive
// the collector's use.
void detail::SlotCollector::Add(std::string_view name, void* value, ReadFunction read) {
    Slots.push_back({name, value, read});
}

// Keys are joined by points and indexes put in brackets, so the steps "wallet", 0, "count" give
// "wallet[0].count". A step is an index when its key has null data; testing for an empty key
// instead would mistake a member named "" for one.
std::string JsonReader::Located(std::string_view message) const {
    std::string place;
    for (const auto& [key, index, entry] : _path) {
        // A key is the file's own text, and may be of any length.
        const std::string shown = key.size() > Strings::QuotedLength ? Strings::Quote(key) : std::string(key);
        place += key.data() ? fmt::format("{}{}", place.empty() ? "" : ".", shown) : fmt::format("[{}]", index);
    }
    return fmt::format("{}{}{}{}{}", _source, _source.empty() ? "" : ": ", place, place.empty() ? "" : ": ", message);
}

// On true the caller must push its line onto `_mended` at once, because the new group has stored
// the current size as the index of that line.
bool JsonReader::CountInGroup() {
    // Without a list or map on the path the place occurs only once, so it gets its own line and no
    // group.
    if (std::ranges::none_of(_path, [](const Step& step) { return !step.Key.data() || step.Entry; })) {
        return true;
    }
    std::string field;
    for (const auto& [key, index, entry] : _path) {
        if (!key.data()) {
            field += "[]";
        } else if (entry) {
            field += "{}";
        } else {
            field += fmt::format("{}{}", field.empty() ? "" : ".", key);
        }
    }
    if (const auto group = _groups.find(field); group != _groups.end()) {
        ++group->second.Count;
        return false;
    }
    _groups.emplace(std::move(field), Group{_mended.size(), 1});
    return true;
}

void JsonReader::Mend(const std::exception& error, std::string_view readAs) {
    if (CountInGroup()) {
        _mended.push_back(Located(fmt::format("{}, read as {}", error.what(), readAs)));
    }
}

void JsonReader::LeaveOut(const std::exception& error) {
    if (CountInGroup()) {
        _mended.push_back(Located(fmt::format("{}, left out", error.what())));
    }
}

std::vector<std::string> JsonReader::TakeMended() {
    for (const auto& [field, group] : _groups) {
        if (group.Count > 1) {
            _mended[group.Line] += fmt::format(" ({} of {} in all)", group.Count, field);
        }
    }
    _groups.clear();
    return std::move(_mended);
}

// Rethrows by type, so callers can still tell the kinds apart. The handler for Exception must stay
// last, as it would catch the others too; whatever engine error reaches it leaves as a
// JsonValueException.
void JsonReader::Locating(const std::function<void()>& read) {
    const auto located = [this](const std::exception& error) { return Located(error.what()); };
    try {
        read();
    } catch (const JsonTypeException& error) {
        throw JsonTypeException(located(error));
    } catch (const JsonNullRecordException& error) {
        throw JsonNullRecordException(located(error));
    } catch (const JsonSyntaxException& error) {
        throw JsonSyntaxException(located(error));
    } catch (const ContentException& error) {
        throw ContentException(located(error));
    } catch (const Exception& error) {
        throw JsonValueException(located(error));
    }
}

// Walks the keys of the document, not the fields, which is why a field without a key keeps its
// value.
void JsonReader::ReadFields(const Json& json, std::span<const detail::FieldSlot> fields) {
    // Tested ahead of AsObject, which would report null as a plain type error and lose the
    // distinction.
    if (json.IsNull()) {
        throw JsonNullRecordException("expected an object, found null");
    }
    for (const auto& [key, member] : json.AsObject()) {
        const auto field = std::ranges::find_if(fields, [&](const detail::FieldSlot& slot) {
            return Dialect.Content ? NamesField(key, slot.Name) : key == slot.Name;
        });
        // Entered before the lookup is judged, so that the error for an unknown key names that key
        // as the place.
        Enter(key);
        if (field != fields.end()) {
            field->Read(*this, member, field->Value);
        } else if (Dialect.RejectUnknownKeys && !(Dialect.Content && key == "type")) {
            throw JsonValueException(fmt::format("unknown key (known: {})", ListNames(fields, Dialect.Content)));
        }
        Leave();
    }
}

long long JsonReader::ReadEnum(const Json& json, std::span<const Enumerator> enumerators) const {
    // A list combines flags: names with the values 1 and 4 give 5, and an empty list gives 0.
    if (json.IsArray() && Dialect.Content) {
        long long flags = 0;
        for (const Json& flag : json.AsArray()) {
            flags |= ReadEnum(flag, enumerators);
        }
        return flags;
    }
    if (!json.IsString() || (Dialect.EnumsAsNumbers && !Dialect.Content)) {
        // Numbers are checked only against the range of int, not against the enumerators, so a
        // value without a name is accepted.
        if (!std::in_range<int>(json.AsInt64())) {
            throw JsonTypeException("the number is out of range");
        }
        return json.AsInt64();
    }
    for (const Enumerator& known : enumerators) {
        if (Dialect.Content ? NamesField(json.AsString(), known.Name) : json.AsString() == known.Name) {
            return known.Value;
        }
    }
    // A value without a name is written as its number in quotes, and what was written must be readable.
    const std::string_view text = json.AsString();
    int number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    // Comparing with the number printed again demands the whole text in its plain form. "12x"
    // parses as 12 but is not "12", "007" is not "7", and a text that does not parse leaves 0,
    // which matches only "0".
    if (!Dialect.Content && text == std::to_string(number)) {
        return number;
    }
    throw JsonValueException(fmt::format("{} is not one of {}", Strings::Quote(text), ListNames(enumerators, false)));
}

void JsonCodec<Json>::Read(JsonReader&, const Json& json, Json& value) {
    value = json;
}
Json JsonCodec<Json>::Write(const Json& value, JsonDialect) {
    return value;
}
void JsonCodec<bool>::Read(JsonReader&, const Json& json, bool& value) {
    value = json.AsBool();
}
Json JsonCodec<bool>::Write(const bool& value, JsonDialect) {
    return value;
}
void JsonCodec<float>::Read(JsonReader&, const Json& json, float& value) {
    value = json.AsFloat();
}
Json JsonCodec<float>::Write(const float& value, JsonDialect) {
    return value;
}
void JsonCodec<double>::Read(JsonReader&, const Json& json, double& value) {
    value = json.AsDouble();
}
Json JsonCodec<double>::Write(const double& value, JsonDialect) {
    return value;
}
void JsonCodec<Vec2>::Read(JsonReader&, const Json& json, Vec2& value) {
    value = ReadVector<Vec2>(json);
}
Json JsonCodec<Vec2>::Write(const Vec2& value, JsonDialect) {
    return WriteVector(value);
}
void JsonCodec<Vec3>::Read(JsonReader&, const Json& json, Vec3& value) {
    value = ReadVector<Vec3>(json);
}
Json JsonCodec<Vec3>::Write(const Vec3& value, JsonDialect) {
    return WriteVector(value);
}
void JsonCodec<Vec4>::Read(JsonReader&, const Json& json, Vec4& value) {
    value = ReadVector<Vec4>(json);
}
Json JsonCodec<Vec4>::Write(const Vec4& value, JsonDialect) {
    return WriteVector(value);
}
// Takes three angles, not the four components of the quaternion.
void JsonCodec<Quat>::Read(JsonReader&, const Json& json, Quat& value) {
    value = Euler(ReadVector<Vec3>(json));
}
// Different angles can describe the same rotation, so the numbers written may differ from those
// once read.
Json JsonCodec<Quat>::Write(const Quat& value, JsonDialect) {
    return WriteVector(EulerAngles(value));
}

// Null reads as an empty text here, whereas other kinds, numbers included, are refused by
// AsString.
void JsonCodec<std::string>::Read(JsonReader&, const Json& json, std::string& value) {
    value = json.IsNull() ? std::string() : json.AsString();
}

Json JsonCodec<std::string>::Write(const std::string& value, JsonDialect) {
    return value;
}

void JsonCodec<Color>::Read(JsonReader&, const Json& json, Color& value) {
    if (json.IsArray()) {
        // Three numbers are an opaque colour with alpha 1; any other length must be four or
        // ReadVector throws.
        const Vec4 rgba = json.AsArray().size() == 3 ? Vec4(ReadVector<Vec3>(json), 1) : ReadVector<Vec4>(json);
        value = {rgba.r, rgba.g, rgba.b, rgba.a};
    } else if (const auto parsed = Color::Parse(json.AsString())) {
        value = *parsed;
    } else {
        throw JsonValueException(fmt::format("{} is not a colour", Strings::Quote(json.AsString())));
    }
}

Json JsonCodec<Color>::Write(const Color& value, JsonDialect) {
    return WriteVector(value.Rgba());
}

// Accepts one number for a constant curve, or a list of keys. All rows are checked before `Keys`
// is touched, so a bad row leaves the curve as it was; null gives no rows and so an empty curve.
void JsonCodec<Curve>::Read(JsonReader& reader, const Json& json, Curve& value) {
    if (json.IsNumber()) {
        value.Keys = {{0, json.AsFloat()}};
        return;
    }
    std::vector<std::vector<float>> rows;
    reader.Read(json, rows);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Equal times pass, which allows a jump in value at one moment; only a falling time is
        // refused.
        if (rows[i].size() < 2 || rows[i].size() > 4 || (i > 0 && rows[i][0] < rows[i - 1][0])) {
            throw JsonValueException("keys are [time, value] with up to two slopes, by rising time");
        }
    }
    // Slope of the straight line from key i to the next. It is 0 after the last key, and also
    // between keys of equal time, where the division would be by zero.
    const auto slopeAfter = [&](std::size_t i) {
        const bool rises = i < rows.size() - 1 && rows[i + 1][0] > rows[i][0];
        return rises ? (rows[i + 1][1] - rows[i][1]) / (rows[i + 1][0] - rows[i][0]) : 0;
    };
    value.Keys.clear();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::vector<float>& row = rows[i];
        // Two numbers take the slopes of the neighbouring lines: in [[0,0],[2,4],[4,4]] the middle
        // key gets 2 coming in and 0 going out. With three numbers `row.back()` is `row[2]`, so
        // one slope serves both sides; with four it is the outgoing one.
        value.Keys.push_back(row.size() == 2 ? Curve::Key{row[0], row[1], i > 0 ? slopeAfter(i - 1) : 0, slopeAfter(i)}
                                             : Curve::Key{row[0], row[1], row[2], row.back()});
    }
}

// Writes both slopes for each key, so reading the list back derives none of them.
Json JsonCodec<Curve>::Write(const Curve& value, JsonDialect) {
    Json::Array keys;
    for (const Curve::Key& key : value.Keys) {
        keys.push_back(WriteVector(Vec4(key.Time, key.Value, key.SlopeIn, key.SlopeOut)));
    }
    return keys;
}

} // namespace kestrel::engine
