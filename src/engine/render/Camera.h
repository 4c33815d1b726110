#pragma once

#include "engine/base/Enum.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"

#include <array>

namespace kestrel::engine {

enum class CameraClear { Sky, Color, Depth };
BOOST_DESCRIBE_ENUM(CameraClear, Sky, Color, Depth)

/// Draws the scene, looking along its object's z, to the screen or into a texture.
/// One that draws into a texture is a studio: it has no fog, bend, sky box or shadows (but those on its `Floor`), and
/// does not take the look of the world, unless `TakesLook` is set, as for a preview of a piece of the world.
class Camera : public Component {
public:
    float FieldOfView = 60; ///< Vertical, in degrees.
    float NearClip = 0.3f;
    float FarClip = 200;
    LayerMask CullingMask = LayerMask::All();
    int Depth = 0; ///< Cameras draw in rising order.
    CameraClear Clear = CameraClear::Sky;
    Color Background = Color::Clear;
    bool TakesLook = false; ///< Into a texture too, with the world's fog, bend, sky box, shadows and shading.
    KESTREL_FIELDS(FieldOfView, NearClip, FarClip, CullingMask, Depth, Clear, Background, TakesLook)

    /// Whether it draws with the world's look: every camera of the screen, and a studio that takes it.
    [[nodiscard]] bool DrawsWithLook() const { return !TargetTexture || TakesLook; }

    std::shared_ptr<RenderTexture> TargetTexture;
    /// A studio's floor, as a height in the world: the shadows of what stands in the studio lie on it. A studio
    /// without one draws no shadows.
    std::optional<float> Floor;
    /// Per layer; 0 means the far clip.
    std::array<float, 32> LayerCullDistances{};
    /// Used in place of `ProjectionMatrix() * ViewMatrix()` to decide what is in view.
    std::optional<Mat4> CullingMatrix;

    /// The enabled camera that draws to the screen first; null when there is none.
    [[nodiscard]] static Camera* Main();

    [[nodiscard]] Vec2 PixelSize() const;
    [[nodiscard]] float Aspect() const;
    [[nodiscard]] Mat4 ViewMatrix() const;
    [[nodiscard]] Mat4 ProjectionMatrix() const;
    /// x and y in pixels from the bottom left, z the distance along the view. The world's bend is not applied.
    [[nodiscard]] Vec3 WorldToScreenPoint(Vec3 point) const;
    [[nodiscard]] Vec3 ScreenToWorldPoint(Vec3 point) const;

    void OnEnable() override;
    void OnDisable() override;
};

/// Parallel light along its object's z. A camera takes the light that fits its layers most closely.
class DirectionalLight : public Component {
public:
    engine::Color Color = engine::Color::White;
    float Intensity = 1;
    LayerMask CullingMask = LayerMask::All();
    KESTREL_FIELDS(Color, Intensity, CullingMask)

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace kestrel::engine
