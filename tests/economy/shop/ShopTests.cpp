#include "economy/boxes/MysteryBoxes.h"
#include "economy/currencies/IPlayerProgressionDataController.h"
#include "economy/rewards/CurrencyPresenter.h"
#include "economy/rewards/RewardService.h"
#include "economy/season/SeasonPassService.h"
#include "economy/shop/ShopService.h"
#include "economy/shop/ShopSetup.h"
#include "engine/base/Clock.h"
#include "engine/json/Json.h"
#include "gamedata/DataTags.h"
#include "net/connection/NetworkService.h"
#include "play/support/Play.h"
#include "profile/ProfileService.h"
#include "profile/timers/TimerService.h"

#include <gmock/gmock.h>

namespace kestrel::economy {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace Currencies = DataTags::Currencies;
namespace Products = DataTags::ShopProducts;

// A currency product is a composite of the currency and the general Currency product, so one tag
// says both what is granted and how. GetBaseCurrency takes the first half back out.
const DataTag CoinProduct = DataTag::Composite(Currencies::Coin, Products::Currency);
const DataTag KeyProduct = DataTag::Composite(Currencies::Key, Products::Currency);

// The default cooldown of 0 suits items that are sold for a price without any waiting time. The
// product list is moved into a shared constant vector, so copies of an item share one list.
ShopItem Item(std::string text, ShopItem::Cost cost, std::vector<ShopItem::Product> products,
              std::int64_t cooldown = 0) {
    ShopItem item;
    item.ItemCost = std::move(cost);
    item.ItemText = std::move(text);
    item.Products = std::make_shared<const std::vector<ShopItem::Product>>(std::move(products));
    item.CooldownInSeconds = cooldown;
    return item;
}

// Sets just the soft currency price and leaves the advert and incremental prices unset. Those
// optional members are how an item shows which kind of price it has.
ShopItem::Cost Soft(DataTag currency, int amount) {
    return {.CostSoftCurrency = ShopItem::Cost::SoftCurrency{currency, amount}};
}

/// Keeps the warnings.
class RecordingChannel final : public ILogChannel {
public:
    std::string_view Name() const override { return "test"; }
    LogLevel Level() const override { return LogLevel::Info; }
    void SetLevel(LogLevel) override {}
    void Info(std::string_view) override {}
    // Warnings, errors and exceptions land in one list, so a test that expects exact warnings also
    // fails when an error is logged. Info lines are dropped.
    void Warning(std::string_view message) override { Warnings.emplace_back(message); }
    void Error(std::string_view message) override { Warnings.emplace_back(message); }
    void Exception(const std::exception& exception) override { Warnings.emplace_back(exception.what()); }
    std::vector<std::string> Warnings;
};

// Timers and purchase counts are saved under these hashes. A change to the arithmetic would leave
// the entries in existing profiles under keys that no item asks for, which is why literal results
// are pinned.
TEST(ShopCatalogue, HashesAreTheStoredKeysOfTheWorkedExamples) {
    EXPECT_EQ(TextHash(""), 371857150);
    EXPECT_EQ(TextHash("abc"), 1099313834);
    const std::int32_t single = TextHash("a"); // one character reaches h1 alone
    // The sum is done in unsigned numbers, where overflow wraps by definition, and is turned into
    // a signed key at the end. The second half of the hash keeps its seed 5381 because no second
    // character reaches it.
    EXPECT_EQ(single, static_cast<std::int32_t>(((5381u * 33) ^ 'a') + 5381u * 1566083941u));

    const ShopItem worked = Item("abc", Soft(DataTag(1000), 250), {}, 3600);
    // The tag's id is multiplied by 397 and the amount mixed in by xor: 1000 x 397 = 397000, and
    // 397000 xor 250 = 396850.
    EXPECT_EQ(worked.ItemCost.CostSoftCurrency->GetHashCode(), 396850);
    EXPECT_EQ(worked.ItemCost.GetHashCode(), 2005326874);
    // Keys use the whole signed range, so a negative one is as valid as a positive one.
    EXPECT_EQ(worked.GetHashCode(), -109010808);
    // An item with nothing filled in has the key 0, so two such items would share one timer.
    EXPECT_EQ(ShopItem().GetHashCode(), 0);

    // Products, icon and price steps take no part: two such items share one timer and one count.
    ShopItem other = Item("abc", Soft(DataTag(1000), 250), {{"x", CoinProduct, 5}}, 3600);
    other.Icon = AssetRef{"ui/shop/CoinPile"};
    EXPECT_EQ(other.GetHashCode(), worked.GetHashCode());
    EXPECT_NE(other, worked) << "equality asks for the same product list";
    const auto incremental = [](std::vector<int> prices) {
        return ShopItem::Cost{.CostIncremental = ShopItem::Cost::Incremental{
                                  Currencies::Coin, std::make_shared<const std::vector<int>>(std::move(prices))}};
    };
    // The price lists differ and the key does not, so a catalogue can change its steps while a
    // player's stored count goes on. The cooldown does take part: going from 60 to 61 seconds
    // gives a new key, and with it a fresh timer and count.
    EXPECT_EQ(Item("k", incremental({0, 5}), {}, 60).GetHashCode(), Item("k", incremental({9}), {}, 60).GetHashCode());
    EXPECT_NE(Item("k", incremental({0}), {}, 60).GetHashCode(), Item("k", incremental({0}), {}, 61).GetHashCode());
}

TEST(ShopCatalogue, ProductsAreSortedByTheirTags) {
    using Type = ShopItem::ProductType;
    // Three box tags and a currency composite have a type of their own. The starter pack, the
    // premium pass and the rider token box are real products that still sort as Unknown, so
    // Unknown does not mean that the tag is invalid.
    const struct {
        DataTag tag;
        Type type;
    } cases[] = {{Products::MysteryBox_Ad, Type::AdBox},           {Products::MysteryBox_Super, Type::SuperBox},
                 {Products::MysteryBox_Regular, Type::RegularBox}, {CoinProduct, Type::Currency},
                 {Products::StarterPack, Type::Unknown},           {Products::PremiumPass, Type::Unknown},
                 {Products::MysteryBox_RiderToken, Type::Unknown}};
    for (const auto& [tag, type] : cases) {
        EXPECT_EQ(ProductHelper::GetType({"", tag, 1}), type) << tag;
    }
    EXPECT_EQ(ProductHelper::GetBaseCurrency({"", CoinProduct, 1}), Currencies::Coin);
    // The starter pack is not a composite with a currency in it, so there is nothing to return.
    // Callers have to know that they hold a currency product before they ask.
    EXPECT_THROW(static_cast<void>(ProductHelper::GetBaseCurrency({"", Products::StarterPack, 1})), ArgumentException);
    // A category without items has nothing to derive a layout from.
    EXPECT_EQ(ProductHelper::GetLayout(Category{"empty", {}}), CategoryLayout::Unknown);
    // Free means a soft currency price of 0. An advert item costs no currency either, but it is
    // not free, since the player has to watch a video first.
    EXPECT_TRUE(Item("", Soft(Currencies::Coin, 0), {}).IsFree());
    EXPECT_FALSE(Item("", {.CostAd = ShopItem::Cost::Ad{}}, {}).IsFree());
}

/// The document as the cook writes it: every tag's name replaced by its id.
std::string Names(std::string text) {
    for (const std::string_view name :
         {"CostTypes.SoftCurrency", "CostTypes.Incremental", "CostTypes.Free", "CostTypes.Ad", "Currencies.Coin",
          "ShopProducts.MysteryBox_Regular", "ShopProducts.MysteryBox_Ad"}) {
        // The quotes belong to the search text, so a name matches as a whole JSON string and the
        // bare number takes the place of the string, quotes included. A tag name used in a
        // document but absent from the list above would stay a string.
        const std::string quoted = "\"" + std::string(name) + "\"";
        // Searching from the start after each replacement comes to an end because the number put
        // in contains no quoted name.
        for (std::size_t at = text.find(quoted); at != std::string::npos; at = text.find(quoted)) {
            // The result of FromName is used without a check, so each name in the list must be a
            // known tag.
            text.replace(at, quoted.size(), std::to_string(DataTags::FromName(name)->Id()));
        }
    }
    return text;
}

// Each item's text names its own defect, which lets the warnings at the end be matched to the
// items that caused them. Reading must not stop at a defect: the sound advert item comes last and
// still has to arrive.
TEST(ShopSetup, ADamagedCatalogueIsReadWithWarningsAndItsUnsoundPricesAreNotForSale) {
    const gamedata::ShopCollection document = FromJson<gamedata::ShopCollection>(Json::Parse(Names(R"({
      "categories": [
        {"categoryText": "no items"},
        {"categoryText": "bad", "items": [
          {"itemText": "no products", "costInfo": {"type": "CostTypes.SoftCurrency",
                                                    "costSoftCurrency": {"currency": "Currencies.Coin", "amount": 5}}},
          {"itemText": "negative", "costInfo": {"type": "CostTypes.SoftCurrency",
                                                 "costSoftCurrency": {"currency": "Currencies.Coin", "amount": -50}},
           "products": [{"productDataTag": "ShopProducts.MysteryBox_Regular", "amount": 1}]},
          {"itemText": "no steps", "costInfo": {"type": "CostTypes.Incremental",
                                                 "costIncremental": {"currency": "Currencies.Coin", "prices": []}},
           "products": [{"productDataTag": "ShopProducts.MysteryBox_Regular", "amount": 1}]},
          {"itemText": "free type", "costInfo": {"type": "CostTypes.Free"},
           "products": [{"productDataTag": "ShopProducts.MysteryBox_Regular", "amount": 1}]},
          {"itemText": "advert", "costInfo": {"type": "CostTypes.Ad", "costAd": {"id": "kept out"}},
           "cooldownInSeconds": 60, "products": [{"productDataTag": "ShopProducts.MysteryBox_Ad", "amount": 1}]}
        ]}
      ],
      "starterPack": {"cost": {"type": "CostTypes.Incremental"}}
    })")));
    const auto channel = std::make_shared<RecordingChannel>();
    const Shop shop = ShopSetup::GenerateShop(document, Log(channel));

    ASSERT_EQ(shop.Categories.size(), 2u);
    EXPECT_THAT(shop.Categories[0].Items, IsEmpty());
    const std::vector<ShopItem>& items = shop.Categories[1].Items;
    // Damaged items stay in the list. Dropping one would move the items after it to other places.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_THAT(items[0].ProductList(), IsEmpty());
    // These are the negative price, the incremental price without steps and the free type. Each
    // ends with no price of any kind, which is different from a price of 0, because an item that
    // costs 0 can be bought.
    for (const std::size_t unpriced : {1u, 2u, 3u}) {
        const ShopItem::Cost& cost = items[unpriced].ItemCost;
        EXPECT_FALSE(cost.CostSoftCurrency || cost.CostAd || cost.CostIncremental) << unpriced;
    }
    EXPECT_EQ(items[4].ItemCost.CostAd, ShopItem::Cost::Ad{}) << "the document's advert id is not carried over";
    EXPECT_EQ(items[4].CooldownInSeconds, 60);
    EXPECT_THAT(shop.StarterPack.Products, IsEmpty());
    EXPECT_FALSE(shop.StarterPack.Cost.CostIncremental);
    // The match is exact and ordered, so it also says what causes no warning: the item of the free
    // type, and the starter pack whose incremental price has no details.
    EXPECT_THAT(channel->Warnings, ElementsAre(HasSubstr("no items"), HasSubstr("no products"), HasSubstr("negative"),
                                               HasSubstr("no steps")));
}

/// Plays no video: the test decides how each request ends.
class HeldAds final : public IShopAdverts {
public:
    struct Request {
        Placement Where;
        std::function<void()> OnSuccess;
    };

    // The callback is stored and not called, so a test can look at the state between the request
    // and the end of the video.
    void RequestRewardedVideo(Placement placement, std::function<void()> onSuccess) override {
        Requests.push_back({placement, std::move(onSuccess)});
    }
    // The request leaves the list before its callback runs, so a callback that asks for another
    // video adds to a list that no longer holds the finished one.
    void Complete() {
        const Request request = Take();
        request.OnSuccess();
    }
    // Drops the request with its callback uncalled; the shop hears nothing of a video that fails.
    void Fail() { static_cast<void>(Take()); }

    std::vector<Request> Requests;

private:
    // Takes the oldest request. With none waiting, at() throws and the test fails there instead of
    // reading past the end.
    Request Take() {
        Request request = Requests.at(0);
        Requests.erase(Requests.begin());
        return request;
    }
};

class RecordedPresentation final : public IShopRewardPresenter {
public:
    // The span is copied because it only views the caller's results, while the tests read them
    // after the purchase has returned. One call adds one entry to Shown, so the size of Shown
    // counts presentations and not rewards.
    void Present(std::span<const ClaimResult> claimResults) override {
        Shown.emplace_back(claimResults.begin(), claimResults.end());
        for (const ClaimResult& result : claimResults) {
            if (result.ClaimType == Currencies::Coin || result.ClaimType == Currencies::Key) {
                CurrencyPresenter::RemoveUnclaimedCurrency(result); // as the reward screens do once they have shown it
            }
        }
    }
    std::vector<std::vector<ClaimResult>> Shown;
};

/// A shop of the test's own over the services of the running game, with server time.
struct ShopGame : testing::Test {
    // Members are destroyed in reverse order. The service goes first, then the presenter and
    // adverts it was built with, then the game, and the save folder last.
    SaveFolder Saves;
    std::optional<Play> Game;
    HeldAds Ads;
    RecordedPresentation Presentation;
    std::optional<ShopService> Service;

    // The profile has to be written before the game starts, since the game loads it on the way to
    // the home screen. Server time is asserted because the cooldown tests depend on it. An empty
    // shop is enough for most tests: TryPurchase is handed the item itself.
    void SetUp() override {
        Saves.WriteVeteran(
            [](profile::Profile& veteran) { veteran.Wallet = {{{Currencies::Coin, 2000}, {Currencies::Key, 5}}}; });
        Game.emplace(Play::Online(Saves)).ReachHome();
        ASSERT_TRUE(Get<net::NetworkService>().HasServerTime());
        Make({});
    }
    // A test fails if the game logged an error that it did not expect, even when its own checks
    // pass.
    void TearDown() override {
        if (!ErrorsChecked) {
            EXPECT_THAT(Game->Errors(), IsEmpty());
        }
    }
    // Set as the last step by tests that provoke errors and check them. If such a test stops early
    // at an ASSERT, the flag is still false and TearDown prints the errors as well.
    bool ErrorsChecked = false;

    // Replaces the service while the game and its profile carry on. With no boxes given, the
    // game's own provider is used. A provider that is given goes in by reference, so it has to
    // live until the next Make.
    void Make(Shop shop, const IMysteryBoxProvider* boxes = nullptr) {
        Service.reset();
        Service.emplace(Get<profile::IProfileService>(), std::move(shop), Ads,
                        boxes ? *boxes : Get<IMysteryBoxProvider>(), Get<profile::ITimerService>(),
                        Get<IRewardService>(), Get<IMetaEventBus>(), Get<IPlayerProgressionDataController>(),
                        Get<ISeasonPassService>(), Presentation);
    }
    template <class Service>
    Service& Get() {
        // Inside this template Service is the type parameter, not the optional member of the same
        // name. The container is the running game's, so the shop under test shares its wallet,
        // timers and profile with the game.
        return Game->Game().Entry().Container().Get<Service>();
    }
    profile::PlayerProfile& Player() { return Get<profile::PlayerProfile>(); }
    int Held(DataTag currency) { return Player().ShopProfile().GetOrAddCurrency(currency).Count; }
    // Reads the save again on each call, so it shows what has reached the disk and not what the
    // game holds in memory. A missing wallet or currency counts as 0.
    int Stored(DataTag currency) {
        const profile::Profile stored = Saves.ReadProfile();
        for (const profile::CurrencyPair& pair : stored.Wallet.value_or(std::vector<profile::CurrencyPair>())) {
            if (pair.DataTag == currency) {
                return pair.Count;
            }
        }
        return 0;
    }
};

} // namespace

TEST_F(ShopGame, ABoxTakesExactlyItsPriceAndOneCoinShortTakesNothing) {
    // The price is the whole wallet, which checks the boundary: holding exactly the price is
    // enough.
    const ShopItem box = Item("box", Soft(Currencies::Coin, 2000), {{"box", Products::MysteryBox_Regular, 1}});
    int completed = 0;
    EXPECT_TRUE(Service->TryPurchase(box, [&] { ++completed; }));
    EXPECT_EQ(completed, 1);
    ASSERT_EQ(Presentation.Shown.size(), 1u);
    // The reward screen is given an unlock for the box, made from the box's tag, and not the
    // prizes inside it.
    EXPECT_THAT(
        Presentation.Shown[0],
        ElementsAre(ClaimResult{{DataTag::Composite(Products::MysteryBox_Regular, Currencies::MysteryBoxUnlock), 1},
                                Currencies::MysteryBoxUnlock}));
    EXPECT_EQ(Held(Currencies::Coin), 0);
    EXPECT_EQ(Stored(Currencies::Coin), 0) << "the purchase is written at once";

    // The wallet is now at 0. A refusal must do none of the three things a sale does: no coins
    // move, the callback is not run and nothing is shown.
    EXPECT_FALSE(Service->TryPurchase(box, [&] { ++completed; }));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Held(Currencies::Coin), 0);
    EXPECT_EQ(Presentation.Shown.size(), 1u);

    // A negative price would pay the player; a free item sells to an empty wallet.
    EXPECT_FALSE(Service->TryPurchase(Item("neg", Soft(Currencies::Coin, -100), {{"c", CoinProduct, 1}}), {}));
    EXPECT_EQ(Held(Currencies::Coin), 0);
    // The wallet goes from 0 to 0 - 0 + 150 = 150. No completion callback is passed here, and the
    // purchase must cope with that.
    EXPECT_TRUE(Service->TryPurchase(Item("gift", Soft(Currencies::Coin, 0), {{"c", CoinProduct, 150}}), {}));
    EXPECT_EQ(Held(Currencies::Coin), 150);
}

TEST_F(ShopGame, AnAdvertItemGrantsOnlyAfterTheVideoAndCoolsDownUnderItsKey) {
    const ShopItem gift =
        Item("ui.screen_shop.item_key_pair", {.CostAd = ShopItem::Cost::Ad{}}, {{"k", KeyProduct, 2}}, 3600);
    // For an advert item, true means that the video was requested. Nothing has been granted at
    // this point.
    EXPECT_TRUE(Service->TryPurchase(gift, {}));
    ASSERT_EQ(Ads.Requests.size(), 1u);
    EXPECT_EQ(Ads.Requests[0].Where, IShopAdverts::Placement::Shop);
    Ads.Fail();
    EXPECT_EQ(Held(Currencies::Key), 5);
    // A failed video must not start the cooldown, or the player would wait an hour for nothing.
    EXPECT_FALSE(Get<profile::ITimerService>().TryGetTimerFor(gift.GetHashCode()));

    EXPECT_TRUE(Service->TryPurchase(gift, {}));
    Ads.Complete();
    // 5 keys + 2 from the item. The failed first attempt adds none.
    EXPECT_EQ(Held(Currencies::Key), 7);
    EXPECT_EQ(Stored(Currencies::Key), 7);
    EXPECT_TRUE(Service->HasCooldown(gift));
    const profile::Profile stored = Saves.ReadProfile();
    // The timer is in the save under the item's hash, so a restart does not bring the gift back
    // early.
    EXPECT_TRUE(stored.Timers && stored.Timers->contains(gift.GetHashCode()));
    EXPECT_FALSE(Service->TryPurchase(gift, {}));
    // Complete took the last request. An empty list here shows that the refused purchase did not
    // ask for another video.
    EXPECT_THAT(Ads.Requests, IsEmpty());
}

TEST_F(ShopGame, AnIncrementalPriceClimbsWithinItsWindowAndStartsAgainAfterIt) {
    // The steps are 0, 500 and 1000 coins in a window of 6 x 3600 = 21600 seconds. The step is
    // chosen by the number of purchases already counted.
    const ShopItem keys =
        Item("keys",
             {.CostIncremental = ShopItem::Cost::Incremental{Currencies::Coin, std::make_shared<const std::vector<int>>(
                                                                                   std::vector{0, 500, 1000})}},
             {{"k", KeyProduct, 1}}, 6 * 3600);
    const std::int32_t key = keys.GetHashCode();
    const auto count = [&] {
        const profile::Profile stored = Saves.ReadProfile();
        // A profile without counts and one without this key both read as 0.
        const Count* bought = stored.IncrementalPurchases ? stored.IncrementalPurchases->Find(key) : nullptr;
        return bought ? bought->Value() : 0;
    };

    EXPECT_TRUE(Service->TryPurchase(keys, {}));
    ASSERT_EQ(Ads.Requests.size(), 1u);
    // A step of 0 is paid with a video, not given away, and under a different placement from that
    // of a plain advert item.
    EXPECT_EQ(Ads.Requests[0].Where, IShopAdverts::Placement::CoinBox);
    Ads.Complete();
    EXPECT_EQ(count(), 1);
    // Buying goes on while the window is open. The cooldown of an incremental item decides when
    // the count starts again, whereas that of an advert item blocks the sale.
    for (const int price : {500, 1000}) {
        const int coins = Held(Currencies::Coin);
        EXPECT_TRUE(Service->TryPurchase(keys, {})) << price;
        EXPECT_EQ(Held(Currencies::Coin), coins - price);
    }
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(Held(Currencies::Key), 8);
    // 2000 - 500 - 1000 leaves 500 coins, and the fourth purchase costs 1000 again.
    EXPECT_FALSE(Service->TryPurchase(keys, {})) << "the last step repeats, and 500 coins are short";
    EXPECT_EQ(count(), 3);
    EXPECT_THAT(Ads.Requests, IsEmpty());

    // One second past the window avoids asking exactly on its edge. The step lets the game run a
    // frame at the new time before the shop is asked.
    Clock::Current().Advance(TimeSpan::FromHours(6) + TimeSpan::FromSeconds(1));
    Game->Step();
    EXPECT_FALSE(Service->HasCooldown(keys));
    EXPECT_TRUE(Service->TryPurchase(keys, {}));
    EXPECT_EQ(Ads.Requests.size(), 1u) << "after the window the first step is a video again";
}

TEST_F(ShopGame, TheStarterPackGrantsOnceAndASecondPurchaseSpendsNothing) {
    Shop shop;
    shop.StarterPack = {.Products = {{"pack", Products::StarterPack, 1}}, .Cost = Soft(Currencies::Coin, 1000)};
    Make(shop);
    const ShopItem pack = ShopService::StarterPackItem(shop.StarterPack);
    EXPECT_TRUE(Service->TryPurchase(pack, {}));
    // The pack's single product has an amount of 1; the 5000 coins and 250 keys come from the
    // starter pack tag, not from the item. The price is still taken: 2000 - 1000 + 5000 = 6000.
    EXPECT_EQ(Held(Currencies::Coin), 2000 - 1000 + 5000);
    EXPECT_EQ(Held(Currencies::Key), 5 + 250);
    EXPECT_TRUE(Saves.ReadProfile().HasPurchasedStarterPack);
    ASSERT_EQ(Presentation.Shown.size(), 1u);
    // One product turns into three claims, shown together in a single presentation.
    EXPECT_EQ(Presentation.Shown[0].size(), 3u);

    // The wallet holds 6000 coins and the price is 1000, so the refusal comes from the stored
    // purchase flag and not from a lack of money.
    EXPECT_FALSE(Service->TryPurchase(pack, {}));
    EXPECT_EQ(Held(Currencies::Coin), 6000);
    EXPECT_EQ(Presentation.Shown.size(), 1u);
}

TEST_F(ShopGame, AnItemThatCannotGrantEveryProductTakesNothingAndSaysSoInOneLine) {
    const DataTag rider = DataTags::Character::Tags[0];
    // The wallet of 2000 coins and 5 keys covers each price here, so a refusal can only come from
    // the products. In the second case a sound coin product stands before the bad one, which shows
    // that the whole list is examined before anything is granted.
    const struct {
        std::string Name;
        ShopItem::Cost Cost;
        std::vector<ShopItem::Product> Products;
        std::string Error;
    } cases[] = {
        {"starter",
         Soft(Currencies::Coin, 1500),
         {{"rider", rider, 1}},
         DataTags::NameOf(rider) + " is nothing that the shop can grant"},
        {"second",
         Soft(Currencies::Key, 1),
         {{"coins", CoinProduct, 300}, {"rider", rider, 1}},
         DataTags::NameOf(rider) + " is nothing that the shop can grant"},
        {"video",
         {.CostAd = ShopItem::Cost::Ad{}},
         {{"odd", DataTag(12345), 1}},
         "DataTag(12345) is nothing that the shop can grant"},
        {"empty", Soft(Currencies::Coin, 100), {}, "it has no products"},
    };
    std::size_t seen = 0;
    for (const auto& [name, cost, products, error] : cases) {
        EXPECT_FALSE(Service->TryPurchase(Item(name, cost, products), {})) << name;
        EXPECT_EQ(Held(Currencies::Coin), 2000) << name;
        EXPECT_EQ(Held(Currencies::Key), 5) << name;
        // For the video case this means that the products are checked before the advert is
        // requested. Otherwise the player would watch a video for nothing.
        EXPECT_THAT(Ads.Requests, IsEmpty()) << name;
        EXPECT_THAT(Presentation.Shown, IsEmpty()) << name;
        const std::vector<std::string> errors = Game->Errors();
        // The game's error list keeps growing over the cases. Comparing with the size seen before
        // proves that this case added exactly one line.
        ASSERT_EQ(errors.size(), seen + 1) << name;
        EXPECT_THAT(errors.back(),
                    AllOf(HasSubstr("Shop item " + name + " is not sold, and nothing is taken"), HasSubstr(error)));
        seen = errors.size();
    }
    // The pack that names a rider stays unbought, so that the real one can still be bought once.
    EXPECT_FALSE(Player().ShopProfile().HasPurchasedStarterPack());
    ErrorsChecked = true;
}

TEST_F(ShopGame, ABoxWhosePrizesNothingCanGrantTakesNothingForItAndSaysSo) {
    const auto prize = [](DataTag type, int least, int most, int weight) {
        return gamedata::WeightedReward{type, least, most, weight};
    };
    // The check covers the whole prize table and not one draw. In the second case half the weight
    // is on good coins, and the range from -500 to 100 could also give a positive amount, yet both
    // boxes are refused.
    const struct {
        std::string Name;
        std::vector<gamedata::WeightedReward> Prizes;
        std::string Error;
    } cases[] = {
        {"district", {prize(Currencies::DistrictUnlock, 1, 1, 100)}, "Currencies.DistrictUnlock is nothing that a box"},
        {"beside coins", {prize(Currencies::Coin, 100, 200, 50), prize(DataTag(777), 1, 1, 50)}, "DataTag(777)"},
        {"negative", {prize(Currencies::Coin, -500, 100, 100)}, "is -500 to 100"},
        {"unweighted", {prize(Currencies::Coin, 100, 200, 0)}, "no prize that a draw can pick"},
        {"empty", {}, "no prize that a draw can pick"},
    };
    std::size_t seen = 0;
    for (const auto& [name, prizes, error] : cases) {
        // Builds a collection with just the regular box, holding this case's prizes.
        gamedata::MysteryBoxCollection collection;
        collection.MysteryBoxes = {{.DataTag = Products::MysteryBox_Regular}};
        collection.MysteryBoxes[0].Rewards.assign(prizes.begin(), prizes.end());
        const MysteryBoxProvider boxes(collection);
        Make({}, &boxes);
        EXPECT_FALSE(Service->TryPurchase(
            Item(name, Soft(Currencies::Coin, 1500), {{"box", Products::MysteryBox_Regular, 1}}), {}))
            << name;
        EXPECT_EQ(Held(Currencies::Coin), 2000) << name;
        // The save still has the starting 2000 coins, so no half-finished purchase was written.
        EXPECT_EQ(Stored(Currencies::Coin), 2000) << name;
        EXPECT_THAT(Presentation.Shown, IsEmpty()) << name;
        const std::vector<std::string> errors = Game->Errors();
        ASSERT_EQ(errors.size(), seen + 1) << name;
        EXPECT_THAT(errors.back(),
                    AllOf(HasSubstr("Shop item " + name + " is not sold, and nothing is taken"),
                          HasSubstr("ShopProducts.MysteryBox_Regular grants nothing"), HasSubstr(error)));
        seen = errors.size();
    }
    // The provider of the last case ended with its pass through the loop, so the service is
    // rebuilt over the game's own boxes.
    Make({});
    ErrorsChecked = true;
}

} // namespace kestrel::economy
