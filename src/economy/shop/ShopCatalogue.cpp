/*
 * Computes the 32-bit keys of shop items and sorts their products into kinds. A key is folded from
 * the hashes of price, text and cooldown, where an absent price part or text gives 0 so that the
 * others keep their place in the formula. The product helpers rest on GetType: a category takes
 * its layout from it, and a currency product yields its base currency only when it agrees.
 */
#include "economy/shop/ShopCatalogue.h"

#include "engine/base/Exception.h"
#include "engine/base/Strings.h"
#include "gamedata/Currencies.h"
#include "gamedata/DataTags.h"

namespace kestrel::economy {
namespace {

// Every combination wraps, as the stored keys were made with 32-bit signed arithmetic.
constexpr std::uint32_t Multiplier = 397;

// The hashing works on unsigned numbers, where overflow wraps by definition; signed overflow would
// be undefined. Signed turns the finished hash back.
std::uint32_t Bits(std::int32_t value) {
    return static_cast<std::uint32_t>(value);
}

std::int32_t Signed(std::uint32_t value) {
    return static_cast<std::int32_t>(value);
}

std::uint32_t HashOf(const std::optional<std::string>& text) {
    return text ? Bits(TextHash(*text)) : 0;
}

template <class Variant>
std::uint32_t HashOf(const std::optional<Variant>& variant) {
    return variant ? Bits(variant->GetHashCode()) : 0;
}

} // namespace

std::int32_t TextHash(std::string_view text) {
    std::uint32_t h1 = 5381;
    std::uint32_t h2 = 5381;
    const std::u16string units = engine::Strings::ToUtf16(text);
    for (std::size_t i = 0; i < units.size() && units[i] != 0; ++i) {
        // Even positions feed h1, odd ones h2. For "a", h1 becomes (5381 * 33) ^ 97 = 177604 and
        // h2 stays 5381.
        std::uint32_t& accumulator = i % 2 == 0 ? h1 : h2;
        accumulator = (accumulator * 33) ^ units[i];
    }
    return Signed(h1 + h2 * 1566083941u);
}

std::int32_t ShopItem::Cost::SoftCurrency::GetHashCode() const {
    // For currency id 2 and amount 100: 2 * 397 = 794, and 794 ^ 100 = 894.
    return Signed((Bits(Currency.Id()) * Multiplier) ^ Bits(Amount));
}

std::int32_t ShopItem::Cost::Ad::GetHashCode() const {
    return Signed(HashOf(Id));
}

std::span<const int> ShopItem::Cost::Incremental::PriceList() const {
    return Prices ? std::span<const int>(*Prices) : std::span<const int>();
}

std::int32_t ShopItem::Cost::GetHashCode() const {
    // The soft-currency part is multiplied twice over: stored keys depend on it.
    const std::uint32_t soft = HashOf(CostSoftCurrency) * Multiplier * Multiplier;
    // A price with only an incremental part hashes to its currency id; one with only an advert, to
    // the advert's hash times 397.
    return Signed(((soft ^ HashOf(CostAd)) * Multiplier) ^ HashOf(CostIncremental));
}

bool ShopItem::IsFree() const {
    return ItemCost.CostSoftCurrency && ItemCost.CostSoftCurrency->Amount <= 0;
}

std::span<const ShopItem::Product> ShopItem::ProductList() const {
    return Products ? std::span<const Product>(*Products) : std::span<const Product>();
}

std::int32_t ShopItem::GetHashCode() const {
    const auto cooldown = static_cast<std::uint64_t>(CooldownInSeconds);
    // Folds the upper half into the lower, so a cooldown of 86400 stays 86400.
    const auto cooldownHash = static_cast<std::uint32_t>(cooldown) ^ static_cast<std::uint32_t>(cooldown >> 32);
    // A changed soft-currency amount, text or cooldown gives another key, under which the old
    // timer and count are no longer found.
    return Signed((((Bits(ItemCost.GetHashCode()) * Multiplier) ^ HashOf(ItemText)) * Multiplier) ^ cooldownHash);
}

bool ShopItem::operator==(const ShopItem& other) const {
    return ItemCost == other.ItemCost && ItemText == other.ItemText && Products == other.Products &&
           CooldownInSeconds == other.CooldownInSeconds;
}

namespace ProductHelper {

ShopItem::ProductType GetType(const ShopItem::Product& product) {
    namespace Products = DataTags::ShopProducts;
    const DataTag tag = product.ProductDataTag;
    if (tag == Products::MysteryBox_Ad) {
        return ShopItem::ProductType::AdBox;
    }
    if (tag == Products::MysteryBox_Super) {
        return ShopItem::ProductType::SuperBox;
    }
    if (tag == Products::MysteryBox_Regular) {
        return ShopItem::ProductType::RegularBox;
    }
    // A tag is a currency only if its composite with Products::Currency exists; the boxes are
    // matched first.
    if (Currencies::CurrencyExists(DataTag::Composite(tag, Products::Currency))) {
        return ShopItem::ProductType::Currency;
    }
    return ShopItem::ProductType::Unknown;
}

CategoryLayout GetLayout(const Category& category) {
    if (category.Items.empty() || category.Items.front().ProductList().empty()) {
        return CategoryLayout::Unknown;
    }
    switch (GetType(category.Items.front().ProductList().front())) {
    case ShopItem::ProductType::AdBox:
    case ShopItem::ProductType::SuperBox:
    case ShopItem::ProductType::RegularBox:
        return CategoryLayout::MysteryBox;
    case ShopItem::ProductType::Currency:
        return CategoryLayout::Currency;
    default:
        return CategoryLayout::Unknown;
    }
}

DataTag GetBaseCurrency(const ShopItem::Product& product) {
    // Checked first, so that the composite returned below is one that GetType has found to exist.
    if (GetType(product) != ShopItem::ProductType::Currency) {
        throw ArgumentException(DataTags::NameOf(product.ProductDataTag) + " is not a currency!");
    }
    return DataTag::Composite(product.ProductDataTag, DataTags::ShopProducts::Currency);
}

} // namespace ProductHelper
} // namespace kestrel::economy
