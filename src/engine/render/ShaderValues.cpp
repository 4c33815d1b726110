/*
 * Keeps shader values in one unsorted table per type, searched from the front by property; setting
 * a known property overwrites its entry.
 */
#include "engine/render/ShaderValues.h"

namespace kestrel::engine {
namespace {

template <class T>
void Store(std::vector<std::pair<ShaderProperty, T>>& table, ShaderProperty property, T value) {
    for (auto& [known, stored] : table) {
        if (known == property) {
            stored = std::move(value);
            return;
        }
    }
    // Reached only when nothing matched, so a property stays unique: setting 1 and then 2 leaves
    // one entry holding 2.
    table.emplace_back(property, std::move(value));
}

template <class T>
T Look(const std::vector<std::pair<ShaderProperty, T>>& table, ShaderProperty property, T fallback) {
    for (const auto& [known, stored] : table) {
        if (known == property) {
            return stored;
        }
    }
    // Each type has its own table, so a property set only as a colour still gives the fallback
    // when read as a float.
    return fallback;
}

} // namespace

void ShaderValues::SetFloat(ShaderProperty property, float value) {
    Store(_floats, property, value);
}

void ShaderValues::SetColor(ShaderProperty property, const Color& value) {
    Store(_colors, property, value);
}

void ShaderValues::SetTexture(ShaderProperty property, std::shared_ptr<Texture> value) {
    Store(_textures, property, std::move(value));
}

float ShaderValues::GetFloat(ShaderProperty property, float fallback) const {
    return Look(_floats, property, fallback);
}

Color ShaderValues::GetColor(ShaderProperty property, const Color& fallback) const {
    return Look(_colors, property, fallback);
}

std::shared_ptr<Texture> ShaderValues::GetTexture(ShaderProperty property) const {
    // A texture never set and one stored as null both read as null.
    return Look(_textures, property, {});
}

} // namespace kestrel::engine
