#pragma once

#include "engine/canvas/Box2.h"
#include "engine/scene/SceneObject.h"

namespace kestrel::engine {

/// Covers the screen with the rectangles below its object, drawn and touched in sibling order.
///
/// The canvas is scaled so that the reference size just fits, and is larger than that in the other direction. Its
/// world is measured in canvas units from the middle of the screen. A canvas inside another does nothing.
class Canvas final : public Component {
public:
    Vec2 ReferenceSize{1440, 2880};
    int SortOrder = 0; ///< Higher is drawn later and touched first.

    /// The outermost canvas on or above the object, or null.
    [[nodiscard]] static Canvas* Of(const SceneObject& object);

    /// The part of the screen, in pixels, that no notch or rounded corner hides. A window has neither.
    [[nodiscard]] static Box2 SafeArea();
    [[nodiscard]] static Box2 PixelRect();

    /// Pixels for each canvas unit.
    [[nodiscard]] float Scale() const;
    [[nodiscard]] Vec2 Size() const;
    /// From canvas units to pixels from the bottom left.
    [[nodiscard]] Affine2 ToScreen() const;

    void OnEnable() override;
    void OnDisable() override;

    KESTREL_FIELDS(ReferenceSize, SortOrder)
};

/// Fades, greys or disables everything on and below its object. Alpha does not affect touches.
class CanvasGroup : public Component {
public:
    float Alpha = 1;
    bool Interactable = true;
    bool BlocksTouches = true; ///< False lets touches pass through all of it.
    bool Grayscale = false;

    KESTREL_FIELDS(Alpha, Interactable, BlocksTouches, Grayscale)
};

/// Cuts what is below its object to its rectangle, for drawing and for touches.
class Mask : public Component {};

} // namespace kestrel::engine
