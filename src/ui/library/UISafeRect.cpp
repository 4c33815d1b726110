/*
 * Turns the safe area into anchors as shares of the screen: 1900 safe pixels of 2000 end at 0.95.
 */
#include "ui/library/UISafeRect.h"

#include "engine/base/Application.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/layout/UIRect.h"

namespace kestrel::ui {

void UISafeRect::Awake() {
    const Box2 safe = Canvas::SafeArea();
    const Vec2 screen(PerGame<Application>().ScreenSize);
    UIRect::Of(Object()).SetAnchors(safe.Min / screen, safe.Max / screen);
}

} // namespace kestrel::ui
