/*
 * Fits a rectangle to the safe area, corrects the scale of 3D objects inside the UI, and registers
 * the library's types for content.
 */
#include "ui/library/UIUtilities.h"

#include "core/container/SceneObjectContext.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/base/Application.h"
#include "engine/canvas/Canvas.h"
#include "ui/library/Layouts.h"
#include "ui/library/UIScreen.h"

namespace kestrel::ui {

void UISafeRect::Awake() {
    const Box2 safe = Canvas::SafeArea();
    const Vec2 screen(PerGame<Application>().ScreenSize);
    UIRect::Of(Object()).SetAnchors(safe.Min / screen, safe.Max / screen);
}

void UI3DWorldScale::OnEnable() {
    const Vec3 world = Object().WorldScale();
    // A zero on any axis would be divided by, so such an object keeps its scale. Local 2 under a
    // world scale of 4 with target 1 becomes 0.5.
    if (world.x != 0 && world.y != 0 && world.z != 0) {
        Object().SetLocalScale(Object().LocalScale() * _targetWorldScale / world);
    }
}

void RegisterUILibraryTypes(TypeRegistry& types) {
    types.Add<SceneBinder, UIScreen, UITouchable, UISafeRect, UI3DWorldScale, UIReferencesConfig>();
}

} // namespace kestrel::ui
