/*
 * Scales the tint's alpha by the distance to the camera for one submit.
 */
#include "run/looks/PassingFadeRenderer.h"

#include "engine/render/RenderQueue.h"

namespace kestrel::run {

void PassingFadeRenderer::Submit(RenderQueue& queue) {
    const float alpha = Tint.A;
    Tint.A *= AlphaAt(Object().Position().z + Length - queue.CameraPosition().z);
    MeshRenderer::Submit(queue);
    // Otherwise the factors would pile up from submit to submit.
    Tint.A = alpha;
}

float PassingFadeRenderer::AlphaAt(float distance) const {
    if (distance >= SolidFrom) {
        return 1;
    }
    // With `SolidFrom` 10, `FaintFrom` 4 and `FaintAlpha` 0.5, a distance of 7 gives 0.75 and 2
    // gives 0.25.
    return distance > FaintFrom ? Lerp(FaintAlpha, 1.0f, InverseLerp(FaintFrom, SolidFrom, distance))
                                : FaintAlpha * InverseLerp(0, FaintFrom, distance);
}

} // namespace kestrel::run
