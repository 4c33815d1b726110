#include "ui/library/UIUtilities.h"

#include "core/container/SceneObjectContext.h"
#include "engine/assets/TypeRegistry.h"
#include "ui/library/Layouts.h"
#include "ui/library/UIScreen.h"

namespace kestrel::ui {

void UI3DWorldScale::OnEnable() {
    const Vec3 world = Object().WorldScale();
    if (world.x != 0 && world.y != 0 && world.z != 0) {
        Object().SetLocalScale(Object().LocalScale() * _targetWorldScale / world);
    }
}

void RegisterUILibraryTypes(TypeRegistry& types) {
    types.Add<SceneBinder, UIScreen, UITouchable, UI3DWorldScale, UIReferencesConfig>();
}

} // namespace kestrel::ui
