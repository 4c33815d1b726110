/*
 * Loads the looks and turns the blend state into shader values frame by frame. The preload fills
 * the `GlobalShaderState` singleton, which `GlobalShaderSystem` reads without a check, so it must
 * have finished before the first run. Each run takes in the override events first, then draws the
 * blend and only then moves its time on. The home screen asks for its look through the same helper
 * as the events do.
 */
#include "run/looks/GlobalShaderSystems.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/base/Strings.h"
#include "engine/physics/Physics.h"
#include "engine/render/Display.h"
#include "engine/render/RenderWorld.h"
#include "gamedata/DataTags.h"
#include "run/flow/ConvertToEntity.h"
#include "run/looks/GlobalShaderValues.h"
#include "run/looks/PassingFadeRenderer.h"

namespace kestrel::run {
namespace {

// Gives the height of the first surface within 14 units below the point, or nothing if the ray
// meets none. The three layers masked out cannot pass for ground.
std::optional<float> SurfaceBelow(Vec3 from) {
    constexpr float Reach = 14;
    constexpr LayerMask Surfaces = ~LayerMask::Of(Layers::Character, Layers::Posed, Layers::Pickup);
    const auto hit = PerGame<Physics>().Raycast(from, -axis::Up, Reach, Surfaces);
    return hit ? std::optional(hit->Point.y) : std::nullopt;
}

} // namespace

Task<> GlobalShaderPreloadSystem::Load(EcsSystems&) {
    const auto group = _assets.SetAssetReferences({_mapping});
    co_await net::LoadDependencyGroupAsync(_assets);
    const auto config = group->GetAsset<GlobalShaderMappingConfig>(_mapping);
    if (!config) {
        throw ContentException(fmt::format("the looks {} did not load", Strings::Quote(_mapping.Address)));
    }
    // Parent of the light, so that destroying this one object in `Destroy` takes the light with
    // it.
    _root = SceneObject::Create("Theming");
    const Ref<SceneObject> light = Instantiate(config->Light, _root);
    light->SetName(config->Light->Name());

    GlobalShaderState state{.Light = light->GetComponent<DirectionalLight>()};
    for (const auto& [tag, district, look] : config->Mappings) {
        // The aliasing `shared_ptr` points at the values inside the asset while keeping the whole
        // asset alive. A missing look gets default values of its own, so no pointer in the table
        // is null and the code below may dereference them.
        state.Mapping.push_back(
            {look ? look->AssetName() : "<none>", tag, district,
             look ? SharedShaderValues(look, &look->Values) : std::make_shared<GlobalShaderValues>()});
    }
    _state.Set(std::move(state));
    PerGame<RenderWorld>().GroundBelow = SurfaceBelow;
}

void GlobalShaderPreloadSystem::Destroy(EcsSystems&) {
    engine::Destroy(_root);
    _assets.Dispose();
}

void GlobalShaderSystem::Run(EcsSystems&) {
    for (const GlobalShaderConfigOverrideEvent event : _shared->Events.All<GlobalShaderConfigOverrideEvent>()) {
        // An event that ends the override asks for the empty tag, whatever its `ConfigTag` says,
        // just as `BlendToClearOverride` does.
        _looks.MaybeStartBlendTo(event.DisableOverride ? DataTag() : event.ConfigTag, event.BlendTime,
                                 !event.DisableOverride);
    }
    GlobalShaderState& state = _state.Get();
    if (!_picturesPrefetched && Display::IsOpen()) {
        // A look's reflections are first drawn in the frame that blends it in, as a district begins: decoded now and
        // held, so that no such frame waits for their decoding. They are a few pixels each.
        _picturesPrefetched = true;
        for (const auto& mapping : state.Mapping) {
            for (const std::shared_ptr<Texture>& picture :
                 {mapping.Values->ReflectionTexture, mapping.Values->GlassReflectionTexture}) {
                if (picture) {
                    picture->Prefetch(true);
                }
            }
        }
    }
    GlobalShaderBlendState& blend = state.Blend;
    // The exchange marks the state as drawn and tells whether it was already, so a fixed look is
    // written once and not every frame.
    if (!std::exchange(blend.Applied, true) && blend.Kind == GlobalShaderBlendKind::Fixed) {
        GlobalShaderValues::ApplyValues(*state.Light, *blend.Fixed.Src);
    }
    if (blend.Kind == GlobalShaderBlendKind::Mixed) {
        GlobalShaderBlendState::StateMixed& mixed = blend.Mixed;
        // Drawn before the time moves on, so a timed blend starts at a `T` of 0, where the
        // textures are set. With a duration of 1 and frames of 0.4, it draws at 0, 0.4 and 0.8;
        // then `Elapsed` stops at 1 and the next frame writes the fixed look.
        GlobalShaderValues::ApplyBlendedValues(*state.Light, *mixed.Src, *mixed.Dst, mixed.T());
        blend.Applied = false;
        mixed.Elapsed = std::max(std::min(mixed.Elapsed + _shared->Time.Delta, mixed.Duration), 0.0f);
        if (mixed.T() >= 1) {
            // `mixed` lies inside `blend`. The new state is built from a copy of `Dst` before the
            // assignment overwrites both.
            blend = GlobalShaderBlendState::MakeFixed(mixed.Dst, blend.Overriding);
        }
    }
}

void HomeGlobalShaderBlendSystem::Run(EcsSystems&) {
    const bool ready = _intent.Get().Ready();
    // Fires on the change to ready only. The flag follows `ready` in every frame, so losing
    // readiness arms it again: no, yes, yes, no, yes fires twice.
    if (!std::exchange(_state.Get().Fired, ready) && ready) {
        _looks.BlendToOverride(DataTags::Themed::ShaderValues_Menu, 0);
    }
}

void ConfigureBendSystem::Init(EcsSystems&) {
    // The looks write this same property, so the value lasts until the next look is applied.
    PerGame<ShaderGlobals>().SetFloat(GlobalShaderValues::BendIntensityProperty, _intensity);
}

void RegisterLookTypes(TypeRegistry& types) {
    types.Add<GlobalShaderConfig, GlobalShaderMappingConfig, UpdateThemeShaderValues, PassingFadeRenderer>();
    types.AddAs<MonoEventProvider<GlobalShaderConfigOverrideEvent>>("GlobalShaderConfigTrigger");
}

} // namespace kestrel::run
