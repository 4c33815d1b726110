/*
 * Splits currency tags into a base and an item, and builds composites from the two.
 * GetCurrencyTypes is the centre: whether a tag is a currency, and so whether it has a token
 * currency or a glyph, follows from its answer.
 */
#include "gamedata/Currencies.h"

#include "gamedata/DataTags.h"

namespace kestrel::gamedata {

namespace Tag = DataTags::Currencies;

Currencies::Types Currencies::GetCurrencyTypes(DataTag currency) {
    if (std::ranges::find(Tag::Tags, currency) != std::ranges::end(Tag::Tags)) {
        return {currency, DataTag::None};
    }
    const std::pair<DataTag, std::span<const DataTag>> composites[] = {
        {Tag::RiderToken, DataTags::Character::Tags},     {Tag::RiderUnlock, DataTags::Character::Tags},
        {Tag::DistrictUnlock, DataTags::Districts::Tags}, {Tag::BoardUnlock, DataTags::Boards::Tags},
        {Tag::BoardToken, DataTags::Boards::Tags},        {Tag::MysteryBoxUnlock, DataTags::ShopProducts::Tags},
    };
    // Ids are combined by exclusive or, so combining again with the base gives the item back: base
    // 6 and item 3 make 5, and 5 with 6 gives 3. The first base whose items hold the result wins.
    for (const auto& [base, items] : composites) {
        if (DataTag::IsComposite(items, currency, base)) {
            return {base, DataTag::Composite(currency, base)};
        }
    }
    // Both parts None, which CurrencyExists takes as no currency.
    return {};
}

std::optional<DataTag> Currencies::TryGetCompositeTokenCurrency(DataTag itemTag, DataTag currencyTag) {
    const DataTag composite = DataTag::Composite(currencyTag, itemTag);
    return CurrencyExists(composite) ? std::optional(composite) : std::nullopt;
}

DataTag Currencies::GetTokenCurrencyOrDefault(DataTag dataTag) {
    const bool board = BelongsToNamespace(dataTag, DataTagNamespace::Boards);
    if (!board && !BelongsToNamespace(dataTag, DataTagNamespace::Character)) {
        return DataTag::None;
    }
    return TryGetCompositeTokenCurrency(dataTag, board ? Tag::BoardToken : Tag::RiderToken).value_or(DataTag::None);
}

std::string Currencies::GetGlyph(DataTag dataTag) {
    if (!CurrencyExists(dataTag)) {
        throw ArgumentOutOfRangeException(fmt::format("The provided DataTag({}) is not a currency!", dataTag.Id()));
    }
    // Every currency but Key, composites included, gets the coin.
    return dataTag == Tag::Key ? R"(<sprite name="key">)" : R"(<sprite name="coin">)";
}

} // namespace kestrel::gamedata
