/*
 * Produces a repeatable number sequence by hashing an integer array and feeding each hash back
 * into it. Both Range methods take one value from Next and map it onto the bounds with a static
 * helper, so the same seeds and the same order of calls give the same results.
 */
#include "core/random/Randomizer.h"

#include "engine/crypto/Digest.h"

#include <bit>

namespace kestrel::core {

std::uint32_t XXHash::GetHash(std::span<const std::int32_t> values) const {
    static_assert(std::endian::native == std::endian::little, "Seeded sequences are defined on little-endian bytes");
    return engine::Digest::XxHash32(std::as_bytes(values), Seed);
}

DeterministicRandomizer::DeterministicRandomizer(int hashSeed) : DeterministicRandomizer({0, 0, 0, 0}, hashSeed) {}

DeterministicRandomizer::DeterministicRandomizer(std::vector<std::int32_t> seed, int hashSeed)
    : _hash{static_cast<std::uint32_t>(hashSeed)}, _seed(std::move(seed)) {}

float DeterministicRandomizer::Range(float minInclusive, float maxInclusive) {
    return AsFloatInRange(Next(), minInclusive, maxInclusive);
}

int DeterministicRandomizer::Range(int minInclusive, int maximumExclusive) {
    return AsIntInRange(Next(), minInclusive, maximumExclusive);
}

float DeterministicRandomizer::AsFloatInRange(std::uint32_t value, float minInclusive, float maxInclusive) {
    constexpr double MaxRandValue = 4294967295.0;
    // The division is done in double and reaches exactly 1 for the largest draw, which is why the
    // upper bound is inclusive.
    return minInclusive + (maxInclusive - minInclusive) * static_cast<float>(value / MaxRandValue);
}

int DeterministicRandomizer::AsIntInRange(std::uint32_t value, int minInclusive, int maximumExclusive) {
    const auto low = static_cast<std::uint32_t>(minInclusive);
    const std::uint32_t width = static_cast<std::uint32_t>(maximumExclusive) - low;
    // For -5 to 5 the width is 10, and a draw of 7 gives 7 - 5 = 2 after wrapping. An empty range
    // returns its lower bound, though Range has used up a draw.
    return width == 0 ? minInclusive : static_cast<int>(value % width + low);
}

std::string DeterministicRandomizer::ToString() const {
    return std::to_string(_hash.Seed);
}

std::uint32_t DeterministicRandomizer::Next() {
    const std::uint32_t draw = _hash.GetHash(_seed);
    // Only the first element changes; the others stay fixed and keep influencing each later draw.
    _seed.at(0) = static_cast<std::int32_t>(draw);
    return draw;
}

} // namespace kestrel::core
