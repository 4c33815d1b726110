#pragma once

#include "engine/assets/Asset.h"
#include "engine/base/Enum.h"
#include "engine/render/Mesh.h"
#include "engine/render/ShaderValues.h"
#include "engine/render/Texture.h"

namespace kestrel::engine {

enum class BlendMode { Opaque, Alpha, Additive };
BOOST_DESCRIBE_ENUM(BlendMode, Opaque, Alpha, Additive)

/// How something is drawn. Meshes carry their own colours, so most need no material at all.
class Material : public Asset {
public:
    [[nodiscard]] std::shared_ptr<Material> Copy() const { return std::make_shared<Material>(*this); }

    BlendMode Blend = BlendMode::Opaque;
    engine::Color Color = engine::Color::White; ///< Multiplies the vertex colours.
    bool Unlit = false;
    bool DoubleSided = false;
    bool Grayscale = false;                   ///< For UI images.
    bool BoardShadow = false;                 ///< Its shadows take the colour "_BoardShadowColor".
    float Fog = 1;                            ///< The share of the fog that it takes.
    float Bend = 1;                           ///< The share of the world's bend that it takes.
    std::shared_ptr<engine::Texture> Texture; ///< For particles in the UI.
    std::shared_ptr<engine::Mesh> Mesh;       ///< For a sky box.
    KESTREL_FIELDS(Blend, Color, Unlit, DoubleSided, Grayscale, BoardShadow, Fog, Bend, Texture, Mesh)

    /// Set by code: "_IsPlayer" (lit as a character), "_UseDarken" (a silhouette at 1), and "_Height" (particles
    /// fade out just above this world height).
    ShaderValues Values;
};

} // namespace kestrel::engine
