#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kestrel::core {

/// A source of repeatable random choices. Every call makes exactly one draw, so the order of calls is behaviour:
/// never draw twice in one argument list.
class IRandomizer {
public:
    virtual ~IRandomizer() = default;

    virtual float Range(float minInclusive, float maxInclusive) = 0;
    virtual int Range(int minInclusive, int maximumExclusive) = 0;
    /// Names the sequence in reports.
    [[nodiscard]] virtual std::string ToString() const { return {}; }
};

/// xxHash32 over the little-endian bytes of an integer array.
struct XXHash {
    std::uint32_t Seed = 0;

    [[nodiscard]] std::uint32_t GetHash(std::span<const std::int32_t> values) const;
};

/// Each draw is the hash of the seed array and is written back into its first element.
class DeterministicRandomizer final : public IRandomizer {
public:
    /// Starts from four zeros, as every randomizer of the game does.
    explicit DeterministicRandomizer(int hashSeed);
    /// Drawing throws when `seed` is empty.
    DeterministicRandomizer(std::vector<std::int32_t> seed, int hashSeed);

    float Range(float minInclusive, float maxInclusive) override;
    int Range(int minInclusive, int maximumExclusive) override;

    [[nodiscard]] static float AsFloatInRange(std::uint32_t value, float minInclusive, float maxInclusive);
    /// The width wraps as an unsigned number, so the whole range of int may be asked for.
    [[nodiscard]] static int AsIntInRange(std::uint32_t value, int minInclusive, int maximumExclusive);

    /// The seed array as the draws have left it.
    [[nodiscard]] std::span<const std::int32_t> Seed() const { return _seed; }
    /// The hash seed as an unsigned decimal number.
    [[nodiscard]] std::string ToString() const override;

private:
    std::uint32_t Next();

    XXHash _hash;
    std::vector<std::int32_t> _seed;
};

} // namespace kestrel::core
