#include "economy/shop/v2/ShopV2Models.h"

#include "engine/base/Strings.h"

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

int TextHash(std::string_view text) {
    std::uint32_t even = 5381;
    std::uint32_t odd = 5381;
    const std::u16string units = Strings::ToUtf16(text);
    for (std::size_t index = 0; index < units.size() && units[index] != 0; ++index) {
        std::uint32_t& sum = index % 2 == 0 ? even : odd;
        sum = (sum * 33u) ^ units[index];
    }
    return Wrap(even + odd * 1566083941u);
}

int ShopV2ProductModel::GetHashCode() const {
    const std::uint32_t text = Name.IsAbsent() ? 0u : Bits(TextHash(Name));
    return Wrap((((Bits(ProductId) * 397u) ^ text) * 397u) ^ Bits(RefreshHour));
}

} // namespace kestrel::economy::shopv2
