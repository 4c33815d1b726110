/*
 * Converts layers and layer masks from and to JSON, with ReadLayer checking each layer before it
 * becomes a bit.
 */
#include "engine/scene/Layers.h"

namespace kestrel::engine {

int ReadLayer(JsonReader& reader, const Json& json) {
    const long long layer = reader.ReadEnum(json, Enumerators<Layers::Index>());
    // LayerMask::Of shifts a 32-bit one by this number, which is undefined from 32 upwards or
    // below 0.
    if (layer < 0 || layer >= Layers::Count) {
        throw JsonValueException("layers are numbered from 0 to 31");
    }
    return static_cast<int>(layer);
}

void JsonCodec<LayerMask>::Read(JsonReader& reader, const Json& json, LayerMask& value) {
    if (json.IsString() && json.AsString() == "all") {
        value = LayerMask::All();
        return;
    }
    value = {};
    for (const Json& layer : json.AsArray()) {
        value = value | LayerMask::Of(ReadLayer(reader, layer));
    }
}

Json JsonCodec<LayerMask>::Write(const LayerMask& value, JsonDialect) {
    Json::Array layers;
    // Writes numbers, not names; a full mask becomes the list from 0 to 31 instead of "all".
    for (int layer = 0; layer < Layers::Count; ++layer) {
        if (value.Contains(layer)) {
            layers.emplace_back(layer);
        }
    }
    return layers;
}

} // namespace kestrel::engine
