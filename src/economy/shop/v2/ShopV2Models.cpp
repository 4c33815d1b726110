#include "economy/shop/v2/ShopV2Models.h"

#include "economy/shop/ShopCatalogue.h"

#include <cstdint>

namespace kestrel::economy::shopv2 {
namespace {

/// Signed arithmetic that wraps, as the stored keys were made with.
constexpr std::int32_t Wrap(std::uint32_t value) {
    return static_cast<std::int32_t>(value);
}

constexpr std::uint32_t Bits(std::int32_t value) {
    return static_cast<std::uint32_t>(value);
}

} // namespace

int ShopV2ProductModel::GetHashCode() const {
    const std::uint32_t text = Name.IsAbsent() ? 0u : Bits(TextHash(Name));
    return Wrap((((Bits(ProductId) * 397u) ^ text) * 397u) ^ Bits(RefreshHour));
}

} // namespace kestrel::economy::shopv2
