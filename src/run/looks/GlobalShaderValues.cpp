/*
 * Writes one look, or a mix of two, to the global shader properties and the directional light. Two
 * tables pair shader properties with fields, and `ApplyMix` walks them for fixed looks and blends
 * alike, so both cover the same values. Textures and the sky box cannot be mixed that way, so the
 * two public functions set them themselves. A blend leaves its last details to the `ApplyValues`
 * that follows it.
 */
#include "run/looks/GlobalShaderValues.h"

#include "engine/base/Runtime.h"
#include "gamedata/DataTags.h"

namespace kestrel::run {
namespace {

using Values = GlobalShaderValues;

// A new colour needs a row here to reach the shaders. `LightColor` has none, as it goes to the
// light itself.
constexpr std::pair<ShaderProperty, Color Values::*> Colors[] = {
    {"FogDeepColor", &Values::FogInnerColor},
    {"FogColor", &Values::FogOuterColor},
    {"_SkyColor", &Values::SkyColor},
    {"GlobalShadowColor", &Values::ShadowColor},
    {"CharShadowColor", &Values::CharShadowColor},
    {"BounceLightColor", &Values::BounceColor},
    {"_DirtColor", &Values::DirtColor},
    {"_GlassColorCast", &Values::GlassColor},
};

// The property names do not always follow the fields: `DirtScale` feeds `DirtCastGradient`, for
// one. `MenuLightIntensity` is left out on purpose of blending, so it changes only when a fixed
// look is applied.
constexpr std::pair<ShaderProperty, float Values::*> BlendedFloats[] = {
    {"_FogInnerScale", &Values::FogInnerScale},
    {"_FogInnerOffset", &Values::FogInnerOffset},
    {"_FogOuterScale", &Values::FogOuterScale},
    {"_FogOuterOffset", &Values::FogOuterOffset},
    {"_DirtOffset", &Values::DirtOffset},
    {"DirtCastGradient", &Values::DirtScale},
    {"_FogIntensity", &Values::FogIntensity},
    {"_MetalRotation", &Values::MetalRotation},
    {"Darken", &Values::DarkenIntensity},
    {"_Saturation", &Values::SaturationIntensity},
    {"_NightIntensity", &Values::NightIntensity},
    {Values::BendIntensityProperty, &Values::BendIntensity},
    {"HeightCorrection", &Values::BendHeightOffset},
    {"_SkyGradientScale", &Values::SkyGradientScale},
    {"_SkyGradientOffset1", &Values::SkyGradientOffset1},
    {"_SkyGradientOffset2", &Values::SkyGradientOffset2},
    {"_SkyGradientSpherify", &Values::SkyGradientSpherify},
};

void ApplyMix(DirectionalLight& light, const Values& from, const Values& to, float t) {
    ShaderGlobals& globals = PerGame<ShaderGlobals>();
    for (const auto& [property, field] : Colors) {
        globals.SetColor(property, Lerp(from.*field, to.*field, t));
    }
    for (const auto& [property, field] : BlendedFloats) {
        globals.SetFloat(property, Lerp(from.*field, to.*field, t));
    }
    // The direction vectors are mixed first and the rotation is made from the result: halfway from
    // (1, 0, 0) to (0, -1, 0) the light looks along (0.5, -0.5, 0).
    light.Object().SetRotation(LookRotation(Lerp(from.LightDirection, to.LightDirection, t)));
    light.Intensity = Lerp(from.LightIntensity, to.LightIntensity, t);
    light.Color = Lerp(from.LightColor, to.LightColor, t);
}

} // namespace

void GlobalShaderValues::ApplyValues(DirectionalLight& light, const GlobalShaderValues& values) {
    ShaderGlobals& globals = PerGame<ShaderGlobals>();
    globals.SetTexture(CustomReflectionProperty, values.ReflectionTexture);
    globals.SetTexture(GlassReflectionProperty, values.GlassReflectionTexture);
    globals.SetFloat(MenuLightProperty, values.MenuLightIntensity);
    // The target of the last blend stays set; with the blend at 0 it no longer hides this look's reflection, which a
    // blend of no time (that never passes a `t` of 0) would otherwise leave on screen for good.
    globals.SetFloat(ReflectionBlendProperty, 0);
    globals.SkyBox = values.SkyBoxMaterial;
    // The same look stands on both sides, so the mix returns its values unchanged.
    ApplyMix(light, values, values, 0);
}

void GlobalShaderValues::ApplyBlendedValues(DirectionalLight& light, const GlobalShaderValues& from,
                                            const GlobalShaderValues& to, float t) {
    ShaderGlobals& globals = PerGame<ShaderGlobals>();
    // Needed once per blend, as the textures then stay set while `ReflectionBlend` fades from the
    // old reflection to the target. The glass reflection has no target slot and switches at once.
    // A blend of no time comes in with a `t` of 1, skips this block and gets its textures from
    // `ApplyValues` in the next frame.
    if (t <= 0) {
        globals.SetTexture(CustomReflectionProperty, from.ReflectionTexture);
        globals.SetTexture(CustomReflectionTargetProperty, to.ReflectionTexture);
        globals.SetTexture(GlassReflectionProperty, to.GlassReflectionTexture);
        globals.SkyBox = to.SkyBoxMaterial;
    }
    globals.SetFloat(ReflectionBlendProperty, t);
    ApplyMix(light, from, to, t);
}

void GlobalShaderMappingConfig::Check() const {
    if (!Light || !Light->GetComponent<DirectionalLight>()) {
        throw ContentException("light: a template with a DirectionalLight is needed");
    }
    // `ResolveMapping` falls back to entries without a district, so with these two present both
    // tags resolve wherever the rider is.
    for (const DataTag needed : {DataTag(), DataTag(DataTags::Themed::ShaderValues_Menu)}) {
        if (std::ranges::none_of(Mappings,
                                 [&](const auto& one) { return one.Tag == needed && one.District == DataTag(); })) {
            throw ContentException("mappings: the plain look and the menu look are needed without a district");
        }
    }
}

void UpdateThemeShaderValues::Update() {
    // The look is written whole at each update, so a change to the asset's values shows at the
    // next one. Without a config the shaders are left alone.
    if (ShaderConfig) {
        ShaderConfig->Values.UpdateShaderProperties(*DirectionalLight);
    }
}

} // namespace kestrel::run
