#pragma once

#include "engine/base/Math.h"

#include <array>
#include <map>
#include <memory>

namespace kestrel::engine {

class Camera;
class Material;
class RenderQueue;
class Texture;
struct ViewUniforms;

/// The shader of the scene, in versions. All light, fog and sky is worked out per vertex, as a software rasteriser pays
/// dearly for every operation on a pixel.
struct SceneShader {
    /// What a draw needs of the shader. A software device shades vertices on the thread that draws, and a draw without
    /// a character or a shine is shaded faster by a version that leaves them out.
    struct Variant {
        bool Character = false; ///< A surface with the characters' light and outline.
        bool Shines = false;    ///< Some of its vertices are metal, glass or windows.

        [[nodiscard]] int Index() const { return (Character ? 2 : 0) + (Shines ? 1 : 0); }
    };
    static constexpr int Variants = 4;

    [[nodiscard]] static std::string VertexSource(Variant variant);
    /// `keepsBrightness`: for what is blended over a picture that carries its brightness in alpha; needs the device
    /// to blend by a second output.
    [[nodiscard]] static std::string_view FragmentSource(bool keepsBrightness = false);
    /// The colour that the vertex shader gives the sky below where its gradient starts, for the clear to give where
    /// the sky is left out.
    [[nodiscard]] static Vec3 SkyBelowGradient(const ViewUniforms& view);
};

/// The colours at the bottom, middle and top of what a surface reflects.
using ReflectionBands = std::array<Vec4, 3>;

/// The shader's `View` block.
struct ViewUniforms {
    Mat4 ViewProjection;
    Vec4 Bend;    ///< Intensity, height correction, sway, the camera's height.
    Vec4 ToLight; ///< w: menu light.
    Vec4 Light;   ///< w: darkening.
    Vec4 Shade;   ///< What faces away from the light takes; w: the opacity of shadows on the ground.
    Vec4 CharacterShade;
    Vec4 Bounce;
    Vec4 Dirt;
    Vec4 Grading; ///< Dirt offset, dirt scale, saturation, night.
    Vec4 FogInner;
    Vec4 FogOuter;  ///< w: the intensity of both fogs.
    Vec4 FogRanges; ///< Scale and offset of the inner and the outer fog.
    Vec4 Sky;
    Vec4 SkyShape; ///< Scale, the two offsets, roundness.
    ReflectionBands Metal;
    ReflectionBands Glass;
    Vec4 Glint; ///< Where the highlight on metal comes from.
    Vec4 Override;
    Vec4 BoardShadow;
};

/// The shader's `Surface` array.
struct SurfaceUniforms {
    Vec4 Color;
    Vec4 Shares; ///< Fog, bend, unlit, additive.
    Vec4 Marks;  ///< Character, silhouette, the height at which it fades out, board shadow.

    [[nodiscard]] static SurfaceUniforms Of(const Material& material);
};

/// Turns the global shader values and the light into uniforms.
class LookReader {
public:
    [[nodiscard]] ViewUniforms Read(const Camera& camera, const RenderQueue& queue);

private:
    ReflectionBands BandsOf(const std::shared_ptr<Texture>& texture);

    std::map<std::weak_ptr<Texture>, ReflectionBands, std::owner_less<>> _bands;
};

} // namespace kestrel::engine
