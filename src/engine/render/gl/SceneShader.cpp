/*
 * Writes the scene's shaders and fills the uniforms they read. Light, fog and shading are worked
 * out once a vertex; the fragment shader passes the colour on or, for blending over a picture with
 * brightness in alpha, splits it into two outputs. LookReader::Read makes the view's uniforms and
 * SurfaceUniforms::Of the material's. SceneDrawer uploads both straight from memory, so their
 * fields have to keep the order of the View block and of `surface` in the shader text.
 */
#include "engine/render/gl/SceneShader.h"

#include "engine/base/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/DistanceFog.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderWorld.h"

#include <bit>

namespace kestrel::engine {
namespace {

// The instance rows place a vertex relative to the camera, so its length is the distance, and
// `bend.w`, the camera's height, is added to get the height in the world. Light and the fog's
// distance use the place before the bend. Finishes are compared by range, so their numbers matter:
// above Window is unlit, Shadow to BoardShadow is shadow. Sunlight on what is no character is
// saturate(0.8 * cosine + 0.3): 0.3 edge-on, full from a cosine of 0.875. Colour leaves multiplied
// by alpha.
constexpr std::string_view VertexBody = R"(
layout(std140) uniform View {
    mat4 viewProjection;
    vec4 bend, toLight, light, shade, characterShade, bounce, dirt, grading;
    vec4 fogInner, fogOuter, fogRanges, sky, skyShape;
    vec4 metal[3], glass[3];
    vec4 glint, overrideColor, boardShadow;
};
uniform vec4 surface[3];
// For an opaque draw whose edges a pass over the pixels smooths: alpha carries the brightness, which is worked out
// once a vertex here rather than four times a pixel there.
uniform bool brightnessInAlpha;

layout(location = 0) in vec3 position;
layout(location = 1) in vec4 normalAndFinish;
layout(location = 2) in vec4 paint;
layout(location = 3) in vec4 row0;
layout(location = 4) in vec4 row1;
layout(location = 5) in vec4 row2;
layout(location = 6) in vec4 tint;
out vec4 color;

const float Glow = 1.0, Metal = 2.0, Glass = 3.0, Window = 4.0, Shadow = 5.0;
const float CharacterShadow = 6.0, BoardShadow = 7.0, Additive = 8.0, Sky = 9.0;

float saturate(float value) { return clamp(value, 0.0, 1.0); }

vec3 reflection(vec4 bands[3], float up) {
    return mix(bands[1].rgb, up < 0.0 ? bands[0].rgb : bands[2].rgb, saturate(abs(up) * 1.5));
}

vec2 bendOffset(float distance) {
    float d = clamp(distance - FlatWithin, 0.0, HiddenFrom);
    float fall = max(distance - FallsFrom, 0.0);
    return bend.x * vec2(bend.z * d * d, (bend.y * d - Curvature) * d * d - FallCurvature * fall * fall);
}

vec3 illuminate(vec3 base, vec3 normal, vec3 toEye, float height, float finish, float character) {
    float facing = dot(normal, toEye);
    // Characters are round, and keep more of their shading.
    float sunlit = saturate(dot(normal, toLight.xyz) * mix(0.8, 0.62, character) + 0.3);
    vec3 lighting = mix(mix(shade.rgb, characterShade.rgb, character), light.rgb, sunlit);
    lighting += bounce.rgb * (bounce.a * saturate(0.4 - normal.y * 0.6));
    lighting += character * toLight.w * 0.25 * facing;
    float grime = saturate((height - grading.x) * grading.y + 1.0) * dirt.a * (1.0 - abs(normal.y)) * (1.0 - character);
    lighting *= mix(vec3(1.0), dirt.rgb, grime);
    lighting *= mix(vec3(1.0), vec3(0.42, 0.46, 0.74), grading.w * (1.0 - character * 0.6));
    vec3 lit = base * lighting;

#if SHINES
    vec3 mirrored = 2.0 * facing * normal - toEye;
    float highlight = saturate(dot(mirrored, glint.xyz));
    highlight *= highlight;
    vec3 metallic = mix(lit, base * reflection(metal, mirrored.y) * 1.25, 0.55) + highlight * highlight * 0.3;
    vec3 glassy = mix(lit, reflection(glass, mirrored.y + fract(height * 0.23) - 0.4), 0.4);
    lit = finish == Metal ? metallic : finish == Glass || finish == Window ? glassy : lit;
    lit = mix(lit, vec3(1.0, 0.85, 0.48), finish == Window ? saturate(grading.w * 2.2) : 0.0);
#endif

#if CHARACTER
    float rim = saturate(1.0 - facing);
    rim *= rim;
    // Where a character's outline turns to the sky it catches the sky's light, so that close up it stands out from
    // what is behind it.
    vec3 skyRim = mix(vec3(1.0), sky.rgb, 0.35) * (rim * rim * saturate(0.45 + normal.y) * 0.6);
    lit += character * (rim * (0.07 + overrideColor.rgb * overrideColor.a * 0.7) + skyRim);
#endif
    return lit;
}

void main() {
    float finish = normalAndFinish.w;
#if CHARACTER
    float character = surface[2].x;
#else
    const float character = 0.0;
#endif
    vec4 local = vec4(position, 1.0);
    vec3 world = vec3(dot(row0, local), dot(row1, local), dot(row2, local));
    vec3 normal = normalAndFinish.xyz;
    normal = normalize(vec3(dot(row0.xyz, normal), dot(row1.xyz, normal), dot(row2.xyz, normal)) + 1e-9);
    float height = world.y + bend.w;
    float distance = length(world) + 1e-6;
    vec3 toEye = -world / distance;
    world.xy += bendOffset(world.z) * surface[1].y;
    gl_Position = viewProjection * vec4(world, 1.0);

    vec4 base = paint * tint * surface[0];
    bool unlit = finish == Glow || finish > Window || surface[1].z > 0.0;
    vec3 rgb = unlit ? base.rgb : illuminate(base.rgb, normal, toEye, height, finish, character);
#if SHINES
    // See-through glass is clear where it faces the camera, like a soap bubble.
    float edge = 1.0 - abs(dot(normal, toEye));
    base.a = finish == Glass && base.a < 1.0 ? saturate(base.a * (0.15 + 3.0 * edge * edge)) : base.a;
#endif
    rgb = mix(rgb, overrideColor.rgb, overrideColor.a * 0.08);
    rgb = mix(rgb, vec3(0.09, 0.1, 0.2), surface[2].y * 0.92);

    bool ofBoard = finish == BoardShadow || (finish == Shadow && surface[2].w > 0.0);
    vec4 shadow = finish == Shadow ? shade : characterShade;
    shadow = ofBoard ? boardShadow * vec4(1.0, 1.0, 1.0, 0.55) : shadow * vec4(0.2, 0.2, 0.3, 1.0);
    bool isShadow = finish >= Shadow && finish <= BoardShadow;
    rgb = isShadow ? shadow.rgb : rgb;
    float alpha = base.a * (isShadow ? shadow.a : 1.0) * saturate((height - surface[2].z) * 4.0);

    // The far fog takes the colour of the sky behind it, so that what it covers truly disappears. Where the sky is
    // the far fog's colour alone, SkyBelowGradient gives the same.
    float elevation = world.y / mix(max(abs(gl_Position.w), 1.0), distance, skyShape.w) * skyShape.x;
    vec3 backdrop = mix(fogOuter.rgb, sky.rgb, smoothstep(skyShape.y, max(skyShape.z, skyShape.y + 0.001), elevation));
    vec2 fog = clamp(distance / FogReach * fogRanges.xz + fogRanges.yw, 0.0, 1.0) * (fogOuter.w * surface[1].x);
    bool adds = finish == Additive || surface[1].w > 0.0;
    rgb = mix(rgb, fogInner.rgb, adds ? 0.0 : fog.x * fogInner.a);
    rgb = mix(rgb, adds ? vec3(0.0) : backdrop, finish == Sky ? 1.0 : fog.y * fog.y);

    rgb *= mix(light.w, 1.0, character);
    rgb = mix(vec3(dot(rgb, vec3(0.3, 0.59, 0.11))), rgb, 1.0 + grading.z);
    rgb = clamp(rgb, 0.0, 1.0) * alpha;
    color = vec4(rgb, brightnessInAlpha ? dot(rgb, vec3(0.3, 0.59, 0.11)) : adds ? 0.0 : alpha);
}
)";

// Bottom, middle, top: reflection() in the shader starts from the middle one and has wholly
// reached an outer one at two thirds up or down, as 1.5 * 2/3 = 1. They also stand in for a
// texture without pixels.
constexpr ReflectionBands PlainBands{Vec4(0.55f, 0.5f, 0.5f, 1), Vec4(1, 0.98f, 0.92f, 1), Vec4(0.8f, 0.9f, 1, 1)};

/// The light that lights the fewest layers beyond those of the camera.
const DirectionalLight* LightFor(const Camera& camera) {
    // Counts the layers that only one of the two masks has, those the light lacks included. For a
    // camera mask of 0110, a light of 0111 scores 1 and one of 1111 scores 2.
    const auto misfit = [&](const DirectionalLight* light) {
        return std::popcount(light->CullingMask.Bits ^ camera.CullingMask.Bits);
    };
    const DirectionalLight* best = nullptr;
    for (const DirectionalLight* light : PerGame<RenderWorld>().Lights()) {
        // A light that shares no layer is never taken, and a tie keeps the earlier one. Null is
        // left when none qualifies, which Read allows for.
        if ((light->CullingMask.Bits & camera.CullingMask.Bits) != 0 && (!best || misfit(light) < misfit(best))) {
            best = light;
        }
    }
    return best;
}

} // namespace

// `{:d}` writes the flags as 0 or 1 for #if, and `{:f}` writes a decimal point, which the shader
// language needs as it does not turn whole numbers into floats. It keeps only six decimals, so a
// constant below 0.0000005 would become 0.
std::string SceneShader::VertexSource(SceneShader::Variant variant) {
    return fmt::format("#define CHARACTER {:d}\n#define SHINES {:d}\n"
                       "const float FlatWithin = {:f}, FallsFrom = {:f}, HiddenFrom = {:f}, Curvature = {:f}, "
                       "FallCurvature = {:f}, FogReach = {:f};{}",
                       variant.Character, variant.Shines, WorldBend::FlatWithin, WorldBend::FallsFrom,
                       WorldBend::HiddenFrom, WorldBend::Curvature, WorldBend::FallCurvature, DistanceFog::Reach,
                       VertexBody);
}

std::string_view SceneShader::FragmentSource(bool keepsBrightness) {
    // Serves opaque draws with brightness too, as the vertex shader has put it into alpha by then.
    if (!keepsBrightness) {
        return "in vec4 color; out vec4 pixel; void main() { pixel = color; }";
    }
    // The colour and its brightness are blended by the second output's alpha, so that the brightness in alpha is that
    // of the blended colour.
    return R"(#extension GL_EXT_blend_func_extended : require
in vec4 color;
layout(location = 0, index = 0) out vec4 pixel;
layout(location = 0, index = 1) out vec4 coverage;
void main() {
    pixel = vec4(color.rgb, dot(color.rgb, vec3(0.3, 0.59, 0.11)));
    coverage = color;
})";
}

Vec3 SceneShader::SkyBelowGradient(const ViewUniforms& view) {
    // As the sky's vertices take it: the far fog's colour as the backdrop, darkened and saturated as all else.
    const Vec3 rgb = Vec3(view.FogOuter) * view.Light.w;
    const Vec3 grey(glm::dot(rgb, Vec3(0.3f, 0.59f, 0.11f)));
    // A Grading.z of 0 keeps the colour, -1 leaves grey, and more than 0 goes past the colour,
    // which the clamp limits. Red (1, 0, 0) has grey 0.3, so at -0.5 it becomes (0.65, 0.15,
    // 0.15).
    return glm::clamp(Lerp(grey, rgb, 1 + view.Grading.z), 0.0f, 1.0f);
}

SurfaceUniforms SurfaceUniforms::Of(const Material& material) {
    const ShaderValues& values = material.Values;
    // SceneDrawer picks the character variant where the last vector's x is not 0. Its z is the
    // height at which the surface has faded out; it is full again 0.25 above, where (height - z) *
    // 4 reaches 1. The fallback of -1e6 lies so low that nothing fades.
    return {material.Color.Rgba(),
            {material.Fog, material.Bend, material.Unlit, material.Blend == BlendMode::Additive},
            {values.GetFloat("_IsPlayer"), values.GetFloat("_UseDarken"), values.GetFloat("_Height", -1e6f),
             material.BoardShadow}};
}

ViewUniforms LookReader::Read(const Camera& camera, const RenderQueue& queue) {
    const ShaderGlobals& globals = PerGame<ShaderGlobals>();
    // A studio camera, like a world without a look, takes the fallbacks below.
    const ShaderValues nothing;
    const ShaderValues& look = camera.DrawsWithLook() ? globals : nothing;
    const auto number = [&](ShaderProperty name, float fallback = 0) { return look.GetFloat(name, fallback); };
    const auto color = [&](ShaderProperty name, Color fallback = Color::Clear) {
        return look.GetColor(name, fallback);
    };
    const DirectionalLight* light = LightFor(camera);
    // This is the way the light travels; ToLight holds its opposite. Without a light it turns with
    // the camera, so things are lit from the same side of the view.
    const Vec3 direction = light ? light->Object().Forward() : queue.CameraRotation() * Vec3(0.4f, -0.7f, 0.6f);
    // Turns the highlight about the vertical axis: 0 degrees points it to (0, 0.35, -1) and 90 to
    // (1, 0.35, 0), both before they are normalised.
    const float glintAngle = glm::radians(number("_MetalRotation"));
    const Color glassCast = color("_GlassColorCast");

    // Override and BoardShadow are read from the globals directly rather than from `look`, and so
    // reach studio cameras too.
    ViewUniforms view{
        .ViewProjection = queue.ViewProjection(),
        .Bend = {queue.Bend().Intensity, queue.Bend().HeightCorrection, queue.Bend().Sway, queue.CameraPosition().y},
        .ToLight = {-Normalized(direction), number("MenuLight", 0.3f)},
        .Light = {light ? light->Color.Rgb() * light->Intensity : Vec3(1.04f), number("Darken", 1)},
        .Shade = color("GlobalShadowColor", {0.58f, 0.6f, 0.76f, 0.4f}).Rgba(),
        .CharacterShade = color("CharShadowColor", {0.68f, 0.66f, 0.8f, 0.45f}).Rgba(),
        .Bounce = color("BounceLightColor", {1, 0.8f, 0.6f, 0.12f}).Rgba(),
        .Dirt = color("_DirtColor").Rgba(),
        .Grading = {number("_DirtOffset"), number("DirtCastGradient"), number("_Saturation"),
                    number("_NightIntensity")},
        .FogInner = color("FogDeepColor").Rgba(),
        .FogOuter = {color("FogColor", {0.85f, 0.93f, 1}).Rgb(), number("_FogIntensity")},
        .FogRanges = {number("_FogInnerScale", 1), number("_FogInnerOffset"), number("_FogOuterScale", 1),
                      number("_FogOuterOffset")},
        .Sky = color("_SkyColor", {0.35f, 0.65f, 1}).Rgba(),
        .SkyShape = {number("_SkyGradientScale", 1), number("_SkyGradientOffset1"), number("_SkyGradientOffset2", 0.5f),
                     number("_SkyGradientSpherify")},
        .Metal = BandsOf(look.GetTexture("_CustomReflection")),
        .Glass = BandsOf(look.GetTexture("_GlassReflection")),
        .Glint = {Normalized({std::sin(glintAngle), 0.35f, -std::cos(glintAngle)}), 0},
        .Override = globals.GetColor("_OverrideColor").Rgba(),
        .BoardShadow = globals.GetColor("_BoardShadowColor").Rgba()};
    const std::shared_ptr<Texture> target = look.GetTexture("_CustomReflectionTarget");
    for (std::size_t band = 0; band < view.Metal.size(); ++band) {
        // Without a target the weight is 0, so the plain bands that BandsOf gives for null change
        // nothing.
        view.Metal[band] = Lerp(view.Metal[band], BandsOf(target)[band], target ? number("ReflectionBlend") : 0);
        // The cast's alpha is its strength: a channel of 0.2 at alpha 0.5 multiplies the band by 1
        // + (0.2 - 1) * 0.5 = 0.6, and at alpha 0 the band stays.
        view.Glass[band] *= Lerp(Vec4(1), glassCast.Rgba(), glassCast.A);
    }
    return view;
}

ReflectionBands LookReader::BandsOf(const std::shared_ptr<Texture>& texture) {
    if (!texture) {
        return PlainBands;
    }
    // A texture's pixels are read once and its bands found here afterwards, so a later change to
    // the pixels does not show in them.
    if (const auto known = _bands.find(texture); known != _bands.end()) {
        return known->second;
    }
    // The keys do not keep textures alive. Those that are gone are swept out only when an unknown
    // texture comes, so known ones cost a lookup and no more.
    std::erase_if(_bands, [](const auto& entry) { return entry.first.expired(); });
    const Bitmap bitmap = texture->Pixels();
    ReflectionBands bands = PlainBands;
    for (int band = 0; band < 3 && !bitmap.Pixels.empty(); ++band) {
        // Takes the middle column from the bottom row up, the order that reflection() expects: in
        // a bitmap 64 high, with its top row first, the rows are 63, 31 and 0.
        const std::uint8_t* pixel = bitmap.At(bitmap.Width / 2, (bitmap.Height - 1) * (2 - band) / 2);
        bands[static_cast<std::size_t>(band)] = Vec4(pixel[0], pixel[1], pixel[2], 255) / 255.0f;
    }
    return _bands[texture] = bands;
}

} // namespace kestrel::engine
