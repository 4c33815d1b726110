/*
 * Pins the numbers, labels and names of data tags, and how two tags combine into a composite.
 * Names are read only under ContentDialect, while the stored form is the bare id, so the first
 * test fixes ids that existing data may hold. The other tests cover membership of namespaces and
 * the way from name to tag and back.
 */
#include "gamedata/DataTags.h"

#include <gtest/gtest.h>

namespace kestrel::gamedata {
namespace {

using namespace DataTags;

TEST(DataTags, StoredIdsAndLabelsAreStable) {
    EXPECT_EQ(Character::Ilko.Id(), -1836944478);
    EXPECT_EQ(fmt::format("{}", Currencies::Coin), "DataTag(-633437229)");
    EXPECT_EQ(NamespaceTags().size(), 25u);
    // 606 tags and 74 composites, so none of them collides with another.
    EXPECT_EQ(DataTagLabelMap().size(), 680u);
    // A label is in lower case without its namespace, and a composite joins its two labels with an
    // underscore. Not every possible pair is listed, as the last check shows.
    EXPECT_EQ(DataTagLabelMap().at(Themed::PickupCoin), "pickupcoin");
    EXPECT_EQ(DataTagLabelMap().at(DataTag::Composite(Currencies::BoardToken, Boards::Default)), "boardtoken_default");
    EXPECT_FALSE(DataTagLabelMap().contains(DataTag::Composite(Currencies::DistrictUnlock, Districts::Park)));
}

TEST(DataTags, CompositesAndNamespaces) {
    const DataTag tokens = DataTag::Composite(Currencies::RiderToken, Character::Mosk);
    EXPECT_TRUE(DataTag::IsComposite(Character::Tags, tokens, Currencies::RiderToken));
    EXPECT_FALSE(DataTag::IsComposite(Boards::Tags, tokens, Currencies::RiderToken));
    EXPECT_TRUE(BelongsToNamespace(Screens::Main, DataTagNamespace::Screens));
    EXPECT_FALSE(BelongsToNamespace(Camera::Main, DataTagNamespace::Screens));
    // A composite does not belong to the namespace of its first part.
    EXPECT_FALSE(BelongsToNamespace(tokens, DataTagNamespace::Currencies));
    EXPECT_FALSE(BelongsToNamespace(Currencies::Coin, DataTagNamespace{4}));
}

TEST(DataTags, OnlyContentNamesThem) {
    EXPECT_EQ(FromJson<DataTag>("Currencies.RiderToken^Character.Mosk", ContentDialect),
              DataTag::Composite(Currencies::RiderToken, Character::Mosk));
    EXPECT_EQ(FromJson<DataTag>("None", ContentDialect), DataTag::None);
    for (const char* name :
         {"Currencies.Coin", "Currencies.RiderToken^Character.Mosk", "Currencies.BoardUnlock^Boards.Default"}) {
        EXPECT_EQ(NameOf(*FromName(name)), name);
    }
    // This pair has no name to give, so NameOf falls back to the text of the id.
    EXPECT_EQ(NameOf(DataTag::Composite(Currencies::Coin, Character::Mosk)),
              DataTag::Composite(Currencies::Coin, Character::Mosk).ToString());
    // Refused in turn: no text, no namespace, the wrong case, and a "^" with nothing after it.
    for (const char* faulty : {"", "Coin", "Currencies.coin", "Currencies.Coin^"}) {
        EXPECT_THROW((void)FromJson<DataTag>(faulty, ContentDialect), JsonValueException) << faulty;
    }
    EXPECT_THROW((void)FromJson<DataTag>("Currencies.Coin"), JsonTypeException);
    EXPECT_EQ(ToJson(Currencies::Coin).Text(), "-633437229");
}

} // namespace
} // namespace kestrel::gamedata
