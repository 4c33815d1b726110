#pragma once

#include "engine/ecs/Ecs.h"
#include "run/track/themes/ThemeConfig.h"
#include "run/track/themes/ThemeStack.h"

namespace kestrel::run {

struct ThemeSkyline {
    int LayerID = 0;
    Ref<BaseLevelData> Instance;
    Curve XCurve;
    Curve YCurve;
    Curve ZCurve;
};

/// On the one skyline that is shown.
struct ThemeSkylineActive {};

/// The skylines of the loaded theme layers. A member of a system (`{this}`), or made from a world.
class ThemeSkylines : public EcsWorldHandle<ThemeSkylines> {
public:
    using EcsWorldHandle::EcsWorldHandle;

    /// The new skyline is hidden.
    PackedEntity Create(int layerID, const ThemeConfig::SkylineConfig& settings, const Ref<SceneObject>& root) const;
    /// False when it is gone already.
    bool Destroy(PackedEntity packed) const;
    /// Shows the first skyline that belongs to a layer of the stack, and hides all others.
    void Activate(const ThemeStack& stack) const;
};

/// Keeps the shown skyline at a constant distance from the camera.
class ThemeSkylineSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

} // namespace kestrel::run
