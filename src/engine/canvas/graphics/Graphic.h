#pragma once

#include "engine/canvas/Box2.h"
#include "engine/scene/SceneObject.h"

namespace kestrel::engine {

class Painter;

/// Something drawn in its object's rectangle while it is enabled.
class Graphic : public Component {
public:
    Color Tint = Color::White; ///< "Color" in content.
    bool Grayscale = false;
    /// Stops touches from reaching what lies beneath. Controls take touches without it.
    bool BlocksTouches = false;

    [[nodiscard]] virtual bool IsShown() const { return Tint.A > 0; }
    virtual void Paint(Painter& painter, const Box2& rect) = 0;

    void Describe(auto& field) {
        field("Color", Tint);
        field("Grayscale", Grayscale);
        field("BlocksTouches", BlocksTouches);
    }
};

} // namespace kestrel::engine
