#pragma once

#include "engine/base/Math.h"

#include <memory>
#include <string_view>
#include <vector>

namespace kestrel::engine {

class Texture;

/// The id of a shader property's name; the same in every process, so it can be a constant.
class ShaderProperty {
public:
    constexpr ShaderProperty(std::string_view name) {
        for (const char letter : name) {
            _id = (_id ^ static_cast<unsigned char>(letter)) * 16777619U;
        }
    }
    constexpr ShaderProperty(const char* name) : ShaderProperty(std::string_view(name)) {}
    ShaderProperty(const std::string& name) : ShaderProperty(std::string_view(name)) {}

    bool operator==(const ShaderProperty&) const = default;

private:
    unsigned _id = 2166136261U;
};

/// Named values for the shaders. A value that was never set reads as the given fallback.
class ShaderValues {
public:
    void SetFloat(ShaderProperty property, float value);
    void SetInt(ShaderProperty property, int value) { SetFloat(property, static_cast<float>(value)); }
    void SetColor(ShaderProperty property, const Color& value);
    void SetTexture(ShaderProperty property, std::shared_ptr<Texture> value);

    [[nodiscard]] float GetFloat(ShaderProperty property, float fallback = 0) const;
    [[nodiscard]] Color GetColor(ShaderProperty property, const Color& fallback = {0, 0, 0, 0}) const;
    [[nodiscard]] std::shared_ptr<Texture> GetTexture(ShaderProperty property) const;

private:
    template <class T>
    using Table = std::vector<std::pair<ShaderProperty, T>>;

    Table<float> _floats;
    Table<Color> _colors;
    Table<std::shared_ptr<Texture>> _textures;
};

class Material;

/// The values that every material reads, reached with `PerGame<ShaderGlobals>()`. docs/content/looks.md lists them.
class ShaderGlobals : public ShaderValues {
public:
    /// Its mesh (clouds, a sun) is drawn round the camera, in front of the sky's gradient.
    std::shared_ptr<Material> SkyBox;
};

} // namespace kestrel::engine
