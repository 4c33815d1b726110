#pragma once

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "gamedata/DataTag.h"

namespace kestrel::run {

/// One look of the world: its fog, sky, light and bend. docs/content/looks.md says what each value does.
struct GlobalShaderValues {
    static constexpr ShaderProperty CustomReflectionProperty = "_CustomReflection";
    static constexpr ShaderProperty CustomReflectionTargetProperty = "_CustomReflectionTarget";
    static constexpr ShaderProperty ReflectionBlendProperty = "ReflectionBlend";
    static constexpr ShaderProperty GlassReflectionProperty = "_GlassReflection";
    static constexpr ShaderProperty MenuLightProperty = "MenuLight";
    static constexpr ShaderProperty BendIntensityProperty = "_BendIntensity";

    Color FogInnerColor = Color::Clear;
    float FogInnerScale = 1;
    float FogInnerOffset = 0;
    Color FogOuterColor = Color::Clear;
    float FogOuterScale = 1;
    float FogOuterOffset = 0;
    Color SkyColor = Color::Clear;
    Color ShadowColor = Color::Clear;
    Color CharShadowColor = Color::Clear;
    Color BounceColor = Color::Clear;
    Color DirtColor = Color::Clear;
    float DirtOffset = 0;
    float DirtScale = -0.4f;
    float FogIntensity = 0;
    float MetalRotation = 0;
    float DarkenIntensity = 1;
    float MenuLightIntensity = 0;
    float SaturationIntensity = 0;
    float NightIntensity = 0;
    float BendIntensity = 1;
    float BendHeightOffset = 3.4e-6f;
    std::shared_ptr<Texture> ReflectionTexture;
    std::shared_ptr<Texture> GlassReflectionTexture;
    Color GlassColor = Color::Clear;
    float SkyGradientScale = 0;
    float SkyGradientOffset1 = 0;
    float SkyGradientOffset2 = 0;
    float SkyGradientSpherify = 0;
    Vec3 LightDirection;
    float LightIntensity = 0;
    Color LightColor = Color::Clear;
    std::shared_ptr<Material> SkyBoxMaterial;
    KESTREL_FIELDS(FogInnerColor, FogInnerScale, FogInnerOffset, FogOuterColor, FogOuterScale, FogOuterOffset, SkyColor,
                   ShadowColor, CharShadowColor, BounceColor, DirtColor, DirtOffset, DirtScale, FogIntensity,
                   MetalRotation, DarkenIntensity, MenuLightIntensity, SaturationIntensity, NightIntensity,
                   BendIntensity, BendHeightOffset, ReflectionTexture, GlassReflectionTexture, GlassColor,
                   SkyGradientScale, SkyGradientOffset1, SkyGradientOffset2, SkyGradientSpherify, LightDirection,
                   LightIntensity, LightColor, SkyBoxMaterial)

    static void ApplyValues(DirectionalLight& light, const GlobalShaderValues& values);
    /// The textures and the sky box change in the first frame, at a `t` of 0. The menu light is left as it is.
    static void ApplyBlendedValues(DirectionalLight& light, const GlobalShaderValues& from,
                                   const GlobalShaderValues& to, float t);
    void UpdateShaderProperties(DirectionalLight& light) const { ApplyValues(light, *this); }
};

struct GlobalShaderConfig : Asset {
    GlobalShaderValues Values;
    KESTREL_FIELDS(Values)
};

/// Which look goes with a look tag, in one district or (with none) in all.
struct GlobalShaderMappingConfig : Asset {
    struct GlobalShaderThemeMapping {
        DataTag Tag;
        DataTag District;
        std::shared_ptr<GlobalShaderConfig> Config;
        KESTREL_FIELDS(Tag, District, Config)
    };

    Ref<SceneObject> Light; ///< A template.
    std::vector<GlobalShaderThemeMapping> Mappings;
    KESTREL_FIELDS(Light, Mappings)

    void Check() const override;
};

/// Applies one look every frame, for previews of art.
class UpdateThemeShaderValues : public Component {
public:
    std::shared_ptr<GlobalShaderConfig> ShaderConfig;
    Ref<engine::DirectionalLight> DirectionalLight;
    KESTREL_FIELDS(ShaderConfig, DirectionalLight)

    void Update() override;
};

} // namespace kestrel::run
