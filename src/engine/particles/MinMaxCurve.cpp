/*
 * Reads a value from an object by its fields and from other JSON as a range, and writes it by its
 * fields.
 */
#include "engine/particles/MinMaxCurve.h"

namespace kestrel::engine {
namespace {

// A plain copy of the fields without the codec below, which would otherwise call itself.
struct Written {
    float Min = 0;
    float Max = 0;
    Curve Shape;
    KESTREL_FIELDS(Min, Max, Shape)
};

} // namespace

void JsonCodec<MinMaxCurve>::Read(JsonReader& reader, const Json& json, MinMaxCurve& value) {
    if (json.IsObject()) {
        Written written;
        reader.Read(json, written);
        value = {written.Min, written.Max};
        value.Shape = std::move(written.Shape);
        return;
    }
    Vec2 range;
    reader.Read(json, range);
    value = {range.x, range.y};
}

Json JsonCodec<MinMaxCurve>::Write(const MinMaxCurve& value, JsonDialect dialect) {
    return ToJson(Written{value.Min, value.Max, value.Shape}, dialect);
}

} // namespace kestrel::engine
