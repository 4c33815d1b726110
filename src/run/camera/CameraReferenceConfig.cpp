/*
 * Flattens the list of layer masks into one distance per layer, since a single entry's mask can
 * name several layers.
 */
#include "run/camera/CameraReferenceConfig.h"

namespace kestrel::run {

std::array<float, Layers::Count> CameraReferenceConfig::GetCullDistances() const {
    // Layers that no entry names keep this 0.
    std::array<float, Layers::Count> distances{};
    for (const LayerCullingDistance& entry : CullingDistances) {
        for (int layer = 0; layer < Layers::Count; ++layer) {
            if (entry.Layer.Contains(layer)) {
                distances[layer] = entry.CullingDistance;
            }
        }
    }
    return distances;
}

} // namespace kestrel::run
