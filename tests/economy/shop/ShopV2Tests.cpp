/*
 * Checks how shop data becomes sections and products, and how a bought product becomes rewards.
 * ShopBuilder matches products to sections by category, numbers them and turns item names into
 * tags. The model's hash is the key of its timer, and GetRefreshDateTime gives the time at which
 * that timer ends. ShopV2Service then claims a product as a whole. For the service tests, Shelf
 * plays the data, both box roles and the wallet in one object, so what went in and what was
 * claimed can be compared in one place.
 */
#include "economy/boxes/MysteryBoxes.h"
#include "economy/rewards/RewardService.h"
#include "economy/shop/v2/PurchaseFlows.h"
#include "economy/shop/v2/ShopV2Service.h"
#include "gamedata/DataTags.h"
#include "support/TestRuntime.h"

#include <gmock/gmock.h>

namespace kestrel::economy::shopv2 {
namespace {

using gamedata::NullableText;
using testing::ElementsAre;
using testing::IsEmpty;
namespace Currencies = DataTags::Currencies;
namespace Products = DataTags::ShopProducts;

// The default single coin item is for tests that look only at categories and numbering.
gamedata::ShopV2Product Product(std::string name, std::vector<NullableText> categories,
                                std::vector<gamedata::ShopV2Item> items = {{"coins", 10}}) {
    gamedata::ShopV2Product product;
    product.Name = std::move(name);
    product.ShopProductCategories = std::move(categories);
    product.Items = std::move(items);
    product.RefreshHour = 16;
    product.HasTimer = true;
    return product;
}

// The builder knows one rider and one board here, so item names can be resolved against just those
// two.
ShopV2Model Build(const gamedata::ShopV2& shop, const std::vector<gamedata::ShopV2Section>& sections,
                  const std::vector<gamedata::ShopV2Product>& products) {
    const DataTag riders[] = {DataTags::Character::Abrin};
    const DataTag boards[] = {DataTags::Boards::Ilko};
    ShopBuilder builder(riders, boards);
    return builder.WithShops(shop).WithSections(sections).WithProducts(products).Build();
}

TEST(ShopBuilder, CategoriesMatchWhateverTheirCaseAndOrderButNotInPart) {
    // Equal size alone is not a match: two times daily is as long as Coins and Daily but lacks
    // coins. Two empty lists do not match either, so a section without categories takes in no
    // products instead of collecting those without categories.
    const struct {
        std::vector<NullableText> section, product;
        bool match;
    } cases[] = {
        {{"Coins", "Daily"}, {"daily", "coins"}, true},
        {{"Coins", "Daily"}, {"daily"}, false},
        {{"Coins", "Daily"}, {"daily", "coins", "boxes"}, false},
        {{"Coins", "Daily"}, {"daily", "daily"}, false},
        {{}, {}, false},
    };
    for (const auto& [section, product, match] : cases) {
        EXPECT_EQ(ShopBuilder::CategoriesMatch(section, product), match)
            << section.size() << " against " << product.size();
    }
}

TEST(ShopBuilder, SectionsFollowTheShopAndAProductInTwoOfThemHasTwoTimerKeys) {
    // The order 2, 7, 1, 3 is that of the shop and differs from that of the sections below. Id 7
    // belongs to none of them.
    const gamedata::ShopV2 shop{"shop", {2, 7, 1, 3}};
    const std::vector<gamedata::ShopV2Section> sections = {
        {1, "first", {"daily"}}, {2, "second", {"Daily"}}, {3, "empty", {"none"}}};
    const std::vector<gamedata::ShopV2Product> products = {
        Product("gift", {"daily"}), Product("other", {"weekly"}),
        Product("tokens", {"DAILY"}, {{"Rider_Token_Abrin", 5}, {"board_unlock_ilko", 1}, {"hat", 3}})};

    const ShopV2Model model = Build(shop, sections, products);
    ASSERT_EQ(model.Sections.size(), 3u) << "an unknown section id is skipped, an empty section kept";
    EXPECT_EQ(model.Sections[0].Name, "second");
    EXPECT_EQ(model.Sections[1].Name, "first");
    EXPECT_THAT(model.Sections[2].Products, IsEmpty());

    const ShopV2ProductModel& gift = model.Sections[0].Products.at(0);
    const ShopV2ProductModel& again = model.Sections[1].Products.at(0);
    EXPECT_EQ(gift.Name, again.Name);
    // Ids count placed products across the sections. The section named second holds gift as 0 and
    // tokens as 1, so gift in the section named first gets 2. The product named other fits no
    // section and uses up no number.
    EXPECT_EQ(gift.ProductId, 0);
    EXPECT_EQ(again.ProductId, 2);
    // The id is part of the hash, so the same gift in two sections runs two separate timers.
    EXPECT_NE(gift.GetHashCode(), again.GetHashCode());

    // Names are matched without regard to case: Rider_Token_Abrin and board_unlock_ilko both
    // become composites of an unlock currency and the rider or board.
    const std::vector<ShopV2ItemModel>& items = model.Sections[0].Products.at(1).Items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].Id, DataTag::Composite(Currencies::RiderToken, DataTags::Character::Abrin));
    EXPECT_EQ(items[0].Amount, 5);
    EXPECT_EQ(items[1].Id, DataTag::Composite(Currencies::BoardUnlock, DataTags::Boards::Ilko));
    // A name that cannot be resolved keeps its text, but gets an empty tag and loses its amount of
    // 3. ShopV2Service later refuses to grant a product with such an item.
    EXPECT_EQ(items[2].Id, DataTag());
    EXPECT_EQ(items[2].Name, "hat");
    EXPECT_EQ(items[2].Amount, 0);
}

TEST(ShopV2ProductModel, TimerKeysAreTheStoredOnes) {
    ShopV2ProductModel product;
    // The 1099313834 in the expected value is the TextHash of this name.
    product.Name = "abc";
    product.ProductId = 3;
    product.RefreshHour = 16;
    // ((3 x 397) xor 1099313834) x 397 xor 16, wrapping.
    EXPECT_EQ(product.GetHashCode(), static_cast<int>((((3u * 397u) ^ 1099313834u) * 397u) ^ 16u));
    product.Name = {};
    // With 0 in place of the name's hash, 3 x 397 x 397 = 472827, and 472827 xor 16 = 472811.
    EXPECT_EQ(product.GetHashCode(), (3 * 397 * 397) ^ 16) << "a missing name counts as none";
}

TEST(ShopV2RefreshTimer, RunsToTheNextRefreshHourOfTheServersDay) {
    // At exactly 16:00 the answer is the next day's 16:00, a full 24 hours away, so a timer
    // started on the hour does not end at once. The last two cases cross midnight and the end of
    // the year.
    const struct {
        DateTime now;
        int hour;
        TimeSpan left;
    } cases[] = {
        {DateTime(2030, 1, 1, 15, 59), 16, TimeSpan::FromMinutes(1)},
        {DateTime(2030, 1, 1, 16, 0), 16, TimeSpan::FromHours(24)},
        {DateTime(2030, 1, 1, 23, 30), 0, TimeSpan::FromMinutes(30)},
        {DateTime(2030, 12, 31, 20, 0), 8, TimeSpan::FromHours(12)},
    };
    for (const auto& [now, hour, left] : cases) {
        EXPECT_EQ(GetRefreshDateTime(hour, now) - now, left) << now.ToIsoString() << " to " << hour;
    }
    // Hours run from 0 to 23. Midnight has to be given as 0, and 24 is rejected instead of being
    // taken as the next day.
    EXPECT_THROW(std::ignore = GetRefreshDateTime(24, DateTime(2030, 1, 1)), ArgumentOutOfRangeException);
}

/// One shop, boxes that always hold the same, and a wallet that records what it is given.
struct Shelf : IShopV2DataProvider, IRewardService, IMysteryBoxProvider, IMysteryBoxRewardProvider {
    ShopV2Model Shop;
    std::vector<Reward> Claimed;
    MysteryBox Super{
        .DataTag = Products::MysteryBox_Super, .JackpotPercentage = 0, .Rewards = {}, .JackpotRewards = {}};
    int Opened = 0;

    int ShopCount() const override { return 1; }
    ShopV2Model BuildShop(int) const override { return Shop; }
    // Knows the super box alone. Any other tag gives null, which the test below uses as a box
    // without data.
    const MysteryBox* TryGetMysteryBox(DataTag box) const override { return box == Super.DataTag ? &Super : nullptr; }
    // The prizes are fixed so that a test can list them, and the counter shows how often a box was
    // opened.
    std::vector<Reward> GetRewardsFromMysteryBox(const MysteryBox&) override {
        ++Opened;
        return {{Currencies::Key, 3}, {Currencies::Coin, 40}};
    }
    ClaimResult Claim(const Reward& reward) override {
        Claimed.push_back(reward);
        return {reward, reward.RewardType};
    }
    // The remaining methods do nothing, because the interfaces require them. They give empty
    // results or false, so a service that came to rely on them would fail its checks.
    std::optional<RewardLayoutData> TryGetRewardLayoutData(const ClaimResult&) const override { return {}; }
    bool TryClaimRiderLadderReward(const std::string&, DataTag, const Reward&, ClaimResult&) override { return false; }
    bool TryClaimPlayerLadderReward(const std::string&, const Reward&, ClaimResult&) override { return false; }
    std::vector<ClaimResult> ClaimAllInstantly(std::span<const Reward>) override { return {}; }
};

// Reduces rewards to tag and amount, which can be compared as pairs.
std::vector<std::pair<DataTag, int>> Amounts(const std::vector<Reward>& rewards) {
    std::vector<std::pair<DataTag, int>> amounts;
    for (const Reward& reward : rewards) {
        amounts.emplace_back(reward.RewardType, reward.Value);
    }
    return amounts;
}

TEST(ShopV2Service, GrantsAProductWholeOpeningOneBoxOrGrantsNothing) {
    TestRuntime game;
    Shelf shelf;
    ShopV2Service service(shelf, shelf, shelf, shelf);
    const auto product = [](std::vector<ShopV2ItemModel> items) {
        ShopV2ProductModel model;
        model.Items = std::move(items);
        return model;
    };
    std::vector<ClaimResult> results;

    // The coins are claimed first and then the two prizes of the opened box, so two items end as
    // three claims in the order of the items.
    EXPECT_TRUE(service.TryClaimPurchase(
        product({{Currencies::Coin, "coins", 500}, {Products::MysteryBox_Super, "box_super", 3}}), results));
    EXPECT_EQ(shelf.Opened, 1) << "a box is opened once, whatever its amount";
    EXPECT_THAT(Amounts(shelf.Claimed), ElementsAre(std::pair(Currencies::Coin, 500), std::pair(Currencies::Key, 3),
                                                    std::pair(Currencies::Coin, 40)));
    EXPECT_EQ(results.size(), 3u);

    shelf.Claimed.clear();
    // The first spoiler is what the builder makes of an unknown name, the second a box that Shelf
    // does not have. Both stand behind a sound coin item, so a service that claimed while it was
    // still checking would already have paid out 500 coins.
    for (const ShopV2ItemModel& spoiler :
         {ShopV2ItemModel{DataTag(), "hat", 0}, ShopV2ItemModel{Products::MysteryBox_Regular, "box_token", 1}}) {
        // A leftover result goes in first, so the empty list afterwards proves that the service
        // clears it on failure.
        results.push_back({});
        EXPECT_FALSE(service.TryClaimPurchase(product({{Currencies::Coin, "coins", 500}, spoiler}), results))
            << spoiler.Name;
        EXPECT_THAT(results, IsEmpty());
        EXPECT_THAT(shelf.Claimed, IsEmpty()) << spoiler.Name;
    }
    EXPECT_THAT(game.Lines(),
                testing::Contains(testing::HasSubstr("Product {Id: 0, Name: hat, Amount: 0} was broken")));
}

TEST(ShopV2Service, ListsEveryShopOfItsData) {
    Shelf shelf;
    shelf.Shop.Name = "only";
    const ShopV2Service service(shelf, shelf, shelf, shelf);
    const std::vector<ShopV2Model> shops = service.GetShops();
    ASSERT_EQ(shops.size(), 1u);
    EXPECT_EQ(shops[0].Name, "only");
}

} // namespace
} // namespace kestrel::economy::shopv2
