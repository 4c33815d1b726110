/*
 * Derives every draw from `Next`, which advances a single 64-bit state, so equal seeds and equal
 * calls repeat the sequence.
 */
#include "engine/base/Random.h"

namespace kestrel::engine {
namespace {

// Redraws points from the enclosing square or cube until one falls inside, which keeps the density
// even but makes the number of draws vary.
template <class Vector>
Vector InsideUnitBall(Random& random) {
    Vector point;
    do {
        for (int i = 0; i < Vector::length(); ++i) {
            point[i] = random.Range(-1.0f, 1.0f);
        }
    } while (glm::dot(point, point) > 1);
    return point;
}

} // namespace

std::uint64_t Random::Next() {
    // SplitMix64: unlike the standard distributions, it gives the same numbers with every library.
    std::uint64_t bits = _state += 0x9E3779B97F4A7C15;
    bits = (bits ^ bits >> 30) * 0xBF58476D1CE4E5B9;
    bits = (bits ^ bits >> 27) * 0x94D049BB133111EB;
    return bits ^ bits >> 31;
}

float Random::Value() {
    // The top 24 bits fit a float exactly, and the largest, 0xFFFFFF, gives 1.
    return static_cast<float>(Next() >> 40) / 0xFFFFFF;
}

int Random::Range(int min, int max) {
    // 64 bits, since the span of two ints can overflow an int. An empty range returns without
    // advancing the state.
    const std::int64_t count = std::int64_t{max} - min;
    return count <= 0 ? min : static_cast<int>(min + static_cast<std::int64_t>(Next() % count));
}

Vec2 Random::InsideUnitCircle() {
    return InsideUnitBall<Vec2>(*this);
}

Vec3 Random::InsideUnitSphere() {
    return InsideUnitBall<Vec3>(*this);
}

} // namespace kestrel::engine
