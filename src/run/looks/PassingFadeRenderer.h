#pragma once

#include "engine/render/MeshRenderer.h"

namespace kestrel::run {

/// Draws an obstacle or a pickup that turns see-through once it is behind the rider, where it would hide him from the
/// camera. Distances run along z, from the camera to the model's far end.
class PassingFadeRenderer : public MeshRenderer {
public:
    float Length = 0; ///< From the object to that end.
    float SolidFrom = 0;
    float FaintFrom = 0;
    float FaintAlpha = 0; ///< At `FaintFrom`; nearer than that it goes on to nothing.
    KESTREL_FIELDS_AFTER(MeshRenderer, Length, SolidFrom, FaintFrom, FaintAlpha)

    void Submit(RenderQueue& queue) override;

private:
    [[nodiscard]] float AlphaAt(float distance) const;
};

} // namespace kestrel::run
