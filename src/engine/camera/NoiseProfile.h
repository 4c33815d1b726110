#pragma once

#include "engine/assets/Asset.h"

namespace kestrel::engine {

/// Smooth random motion for camera shakes: a sum of bands of gradient noise.
class NoiseProfile : public Asset {
public:
    struct Band {
        Vec3 Amplitude; ///< The most that it reaches on each axis.
        float Frequency = 1;
        KESTREL_FIELDS(Amplitude, Frequency)
    };

    std::vector<Band> Position;
    std::vector<Band> Orientation; ///< In degrees.
    KESTREL_FIELDS(Position, Orientation)

    /// Each axis reads the noise from its own offset.
    [[nodiscard]] static Vec3 Combine(std::span<const Band> bands, float time, Vec3 offsets);
};

} // namespace kestrel::engine
