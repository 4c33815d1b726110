#pragma once

#include "engine/canvas/graphics/Graphic.h"

namespace kestrel::engine {

/// A rounded box with an outline and a darker lip along its bottom, drawn exactly for the screen's resolution.
/// To animate its colour use the tint: every new `Fill` makes a new picture.
class Panel : public Graphic {
public:
    Color Fill = Color::White;
    float Radius = 40; ///< At most half the height, so a large value makes a pill or a disc.
    float Outline = 0;
    Color OutlineColor = Color::Black;
    float Lip = 0; ///< A button on the same object sinks into it. Negative shades the top, like a groove.
    std::optional<Color> LipColor; ///< A deeper shade of the fill unless given.
    float Gloss = 0;               ///< 0..1: light from above.

    void Paint(Painter& painter, const Box2& rect) override;

    KESTREL_FIELDS_AFTER(Graphic, Fill, Radius, Outline, OutlineColor, Lip, LipColor, Gloss)
};

} // namespace kestrel::engine
