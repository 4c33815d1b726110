#include "engine/camera/NoiseProfile.h"

#include <glm/gtc/noise.hpp>

namespace kestrel::engine {

Vec3 NoiseProfile::Combine(std::span<const Band> bands, float time, Vec3 offsets) {
    Vec3 sum;
    for (const Band& band : bands) {
        for (int axis = 0; axis < 3; ++axis) {
            // Between the lattice's rows, along which the noise would be weak.
            const Vec2 point(time * band.Frequency + offsets[axis], static_cast<float>(axis) + 0.37f);
            sum[axis] += band.Amplitude[axis] * glm::perlin(point);
        }
    }
    return sum;
}

} // namespace kestrel::engine
