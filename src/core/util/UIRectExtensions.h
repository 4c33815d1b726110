#pragma once

#include "engine/canvas/Box2.h"

namespace kestrel::engine {
class UIRect;
} // namespace kestrel::engine

namespace kestrel::core {

struct UIRectExtensions {
    /// Grown around its centre by `sizeAddition`, which is in the rectangle's own units.
    [[nodiscard]] static Box2 GetWorldRect(const UIRect& rect, Vec2 sizeAddition = {});
    /// The anchored position that puts `to` over `from`.
    [[nodiscard]] static Vec2 SwitchToRect(const UIRect& from, const UIRect& to);
    [[nodiscard]] static bool IsTouchOverRect(const UIRect& rect);
};

} // namespace kestrel::core
