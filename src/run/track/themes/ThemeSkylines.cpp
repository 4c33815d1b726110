/*
 * Gives each skyline an instance in the scene and an entity that holds it with its layer id and
 * curves. Create leaves it hidden, Activate picks the one to show for a stack and marks it with
 * ThemeSkylineActive, and the system moves just the marked one after the camera. The packed entity
 * from Create is the handle for Destroy.
 */
#include "run/track/themes/ThemeSkylines.h"

#include "engine/render/Camera.h"
#include "run/camera/CameraComponents.h"
#include "run/track/leveldata/BaseLevelData.h"

namespace kestrel::run {

PackedEntity ThemeSkylines::Create(int layerID, const ThemeConfig::SkylineConfig& settings,
                                   const Ref<SceneObject>& root) const {
    const Ref<BaseLevelData> instance = Instantiate(settings.Skyline, root)->GetComponent<BaseLevelData>();
    instance->Spawn(SpawnContext::Basic(World()), {});
    instance->Object().SetName(settings.Skyline->Name());
    instance->Object().SetActive(false);
    const Entity entity = World().NewEntity();
    World().Add(entity, ThemeSkyline{layerID, instance, settings.XCurve, settings.YCurve, settings.ZCurve});
    return World().Pack(entity);
}

bool ThemeSkylines::Destroy(PackedEntity packed) const {
    // Unpacking a stale or default-made handle yields nothing, so a layer without a skyline can be
    // passed here too.
    const auto entity = packed.Unpack(World());
    if (!entity) {
        return false;
    }
    // The instance may have been destroyed with its parent already; the entity must still go.
    if (const Ref<BaseLevelData> instance = World().Get<ThemeSkyline>(*entity).Instance) {
        instance->Despawn({World()});
        engine::Destroy(instance->Object());
    }
    World().DelEntity(*entity);
    return true;
}

void ThemeSkylines::Activate(const ThemeStack& stack) const {
    bool found = false;
    for (const Entity entity : World().Filter<ThemeSkyline>()) {
        const ThemeSkyline& skyline = World().Get<ThemeSkyline>(entity);
        // When several skylines match, the first in the filter's order wins, not the first in the
        // stack. Without a match all are hidden.
        const bool shown = !found && std::ranges::count(stack.Configs, skyline.LayerID, &ThemeConfig::LayerID) > 0;
        found |= shown;
        if (shown) {
            World().GetOrAdd<ThemeSkylineActive>(entity);
        } else {
            World().Del<ThemeSkylineActive>(entity);
        }
        skyline.Instance->Object().SetActive(shown);
    }
}

void ThemeSkylineSystem::Run(EcsSystems&) {
    const auto* camera = World().Find<CameraComponent>(World().FirstEntityWithComponent<CameraComponent>());
    if (!camera) {
        return;
    }
    const Vec3 eye = camera->Camera->Object().Position();
    for (const Entity entity : World().Filter<ThemeSkyline, ThemeSkylineActive>()) {
        const ThemeSkyline& skyline = World().Get<ThemeSkyline>(entity);
        // The z is taken over unchanged, so a camera at z 500 puts the skyline at z 500 and it is
        // never reached. Sideways and upward movement goes through the curves.
        skyline.Instance->Object().SetPosition({skyline.XCurve.Evaluate(eye.x), skyline.YCurve.Evaluate(eye.y), eye.z});
    }
}

} // namespace kestrel::run
