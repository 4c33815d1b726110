#pragma once

#include "engine/base/Math.h"

#include <cstdint>

namespace kestrel::engine {

/// The general random source, `PerGame<Random>()`, seeded by the host. Make another for draws that only affect the
/// picture or the sound, so that they do not shift the game's sequence. Not for secrets.
class Random {
public:
    explicit Random(std::uint64_t seed = 0) : _state(seed) {}

    [[nodiscard]] std::uint64_t Next();
    /// 0..1, both included.
    [[nodiscard]] float Value();
    [[nodiscard]] float Range(float min, float max) { return min + (max - min) * Value(); }
    /// `max` is excluded; an empty range gives `min`.
    [[nodiscard]] int Range(int min, int max);
    [[nodiscard]] Vec2 InsideUnitCircle();
    [[nodiscard]] Vec3 InsideUnitSphere();

private:
    std::uint64_t _state;
};

} // namespace kestrel::engine
