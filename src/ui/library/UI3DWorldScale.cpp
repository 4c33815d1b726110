/*
 * Multiplies the local scale by target over world scale, so local 2 at world 4 with target 1
 * becomes 0.5; a zero on any axis would divide by zero and leaves the scale alone.
 */
#include "ui/library/UI3DWorldScale.h"

#include "engine/scene/SceneObject.h"

namespace kestrel::ui {

void UI3DWorldScale::OnEnable() {
    const Vec3 world = Object().WorldScale();
    if (world.x != 0 && world.y != 0 && world.z != 0) {
        Object().SetLocalScale(Object().LocalScale() * _targetWorldScale / world);
    }
}

} // namespace kestrel::ui
