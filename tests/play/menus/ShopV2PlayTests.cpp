// The daily shop, which players reach only through the debug settings' feature switches.
#include "core/features/FeatureService.h"
#include "economy/rewards/CurrencyPresenter.h"
#include "economy/shop/v2/ShopV2Service.h"
#include "engine/base/EngineLog.h"
#include "engine/base/Files.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/layout/UIRect.h"
#include "net/connection/NetworkConnectionListener.h"
#include "play/support/ComposedGame.h"
#include "profile/timers/TimerService.h"
#include "startup/systems/GameSystemsBuilder.h"
#include "ui/library/UILayouts.h"
#include "ui/library/UIView.h"
#include "ui/screens/shopv2/ScreenShop.h"
#include "ui/sprites/UISpritesProvider.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

using economy::shopv2::IShopV2Service;
using testing::ElementsAre;
using testing::IsEmpty;
using ui::shopv2::ShopProductWidget;
namespace Currencies = DataTags::Currencies;
namespace Screens = DataTags::Screens;

/// The whole game as the entry point starts it, with debugging on and the debug settings' switches as given.
class ShopV2Game : public testing::Test {
protected:
    // Writes the save and the switches before the game starts, since the game is built from them,
    // then waits up to 1200 frames for the main menu and 120 more for it to settle. A failed
    // ASSERT here leaves only this function, not the test that called it. _configure and _prepare
    // have to be set beforehand; setting them later has no effect.
    void Start(bool shopV2, const std::function<void(profile::Profile&)>& veteran = {}) {
        _saves.WriteVeteran(veteran);
        // The navigation bar offers a shop only while the shop is on at all.
        WriteDebugFeatures(_saves, {{Feature::Shop, FeatureState::Enabled},
                                    {Feature::ShopV2, shopV2 ? FeatureState::Enabled : FeatureState::Disabled}});
        drive::DriverOptions options = Play::Online(_saves);
        // Runs on top of the online defaults, so a test can replace any of them, such as the
        // screen size or the services.
        if (_configure) {
            _configure(options);
        }
        _game.Start(options, [](startup::GameSystemsBuilder& builder) { builder.EnableDebugging = true; }, _prepare);
        ASSERT_TRUE(_play->Until([&] { return Menu().IsShowing(Screens::Main); }, 1200));
        _play->Step(120);
    }

    template <class T>
    T Finish(Task<T> task) {
        return _game.Finish(std::move(task));
    }
    [[nodiscard]] DiContainer& Container() const { return _game.Container(); }
    [[nodiscard]] static ui::UILayoutCommands Menu() { return ui::UILayouts::Get(DataTags::Layouts::MainMenu); }
    [[nodiscard]] profile::PlayerProfile& Player() const { return Container().Get<profile::PlayerProfile>(); }
    // The count stored in the profile. The currency bar can lag behind it while rewards are still
    // being presented.
    [[nodiscard]] int Wallet(DataTag currency) const { return Player().ShopProfile().GetOrAddCurrency(currency).Count; }

    /// Through the navigation bar's tab, until every product is made.
    Ref<ui::shopv2::ScreenShop> OpenShop() {
        // The condition below looks the screen up afresh on each try, because its entity need not
        // exist yet when the tab is pressed, and leaves what it found in the captured variable.
        // The result is null if no screen ever came, so callers assert on it before use. The wait
        // is checked with EXPECT because a function that returns a value cannot use ASSERT.
        _play->Press("btnShop");
        Ref<ui::shopv2::ScreenShop> shop;
        const bool shown = _play->Until(
            [&] {
                EcsWorld& ui = _runner->Systems->Worlds.ByName("ui");
                const Entity screen = ui.Filter<ui::UIScreenInstance<ui::shopv2::ScreenShop>>().First();
                shop =
                    screen == NoEntity ? nullptr : ui.Get<ui::UIScreenInstance<ui::shopv2::ScreenShop>>(screen).Screen;
                return shop && shop->Active() && shop->IsDisplayed();
            },
            600);
        EXPECT_TRUE(shown) << "the daily shop did not come";
        _play->Step(30);
        return shop;
    }

    /// The product's widget, by the product's name.
    static Ref<ShopProductWidget> Product(const ui::shopv2::ScreenShop& shop, std::string_view name) {
        // Takes the first widget whose scene object has this name. A missing one throws, so a test
        // stops there instead of going on with a null widget. Widgets are dropped when the shop is
        // hidden, so look them up again after each showing.
        for (const Ref<ShopProductWidget>& widget : shop.ProductWidgets()) {
            if (widget->Object().Name() == name) {
                return widget;
            }
        }
        throw Exception(fmt::format("The shop has no {}", name));
    }

    // Taps the middle of the widget and steps two frames for the tap to be handled. On a canvas
    // 960 high, a widget reaching from 100 to 200 has its centre at 150 from the bottom, so the
    // tap goes to 960 - 150 = 810 from the top.
    void TapOn(const Ref<ShopProductWidget>& widget) {
        // The rectangle counts from the bottom, a tap from the top.
        const Box2 bounds = widget->Object().GetComponent<UIRect>()->ScreenBounds();
        const Vec2 centre = (bounds.Min + bounds.Max) / 2.0f;
        _play->Tap({centre.x, Canvas::PixelRect().Height() - centre.y});
        _play->Step(2);
    }

    // Both hooks may stay empty. They are read once, in Start.
    std::function<void(drive::DriverOptions&)> _configure;
    std::function<void(startup::Game&)> _prepare;
    // Members are destroyed in reverse order, so the game goes before the folder it saves to.
    SaveFolder _saves;
    ComposedGame _game;
    // A reference to the optional itself and not to its content, so it can be bound before Start.
    // Both references point into _game, which must stay declared above them.
    std::optional<Play>& _play = _game.Drive;
    Ref<run::GameSystemsRunner>& _runner = _game.Runner;
};

TEST_F(ShopV2Game, SwitchedOffTheShopTabKeepsTheFirstShopAndNothingOfTheSecondIsBound) {
    Start(false);
    // A cast of the address gives null for another type, where a cast of the reference would
    // throw, so a wrong binding shows up as a plain failed expectation.
    EXPECT_TRUE(dynamic_cast<economy::shopv2::NullShopV2Service*>(&Container().Get<IShopV2Service>()));
    EXPECT_THAT(Container().Get<IShopV2Service>().GetShops(), IsEmpty());
    EXPECT_THAT(_play->Errors(), IsEmpty());
}

TEST_F(ShopV2Game, TheTabShowsEverySectionWithItsProductsFree) {
    Start(true);
    const Ref<ui::shopv2::ScreenShop> shop = OpenShop();
    ASSERT_TRUE(shop);
    EXPECT_TRUE(Menu().IsShowing(Screens::ScreenShopV2));
    EXPECT_FALSE(Menu().IsShowing(Screens::ScreenShop));
    EXPECT_TRUE(_play->ShowsText("Free gifts"));
    EXPECT_TRUE(_play->ShowsText("Mystery boxes"));
    std::vector<std::string> names;
    for (const Ref<ShopProductWidget>& widget : shop->ProductWidgets()) {
        names.push_back(widget->Object().Name());
        EXPECT_EQ(widget->CurrentState(), ShopProductWidget::State::Available) << names.back();
    }
    // ElementsAre checks order and number too, so a product that is added, lost or moved fails
    // here. The first three are the gifts and the last three the boxes.
    EXPECT_THAT(names, ElementsAre("daily_coins", "daily_key", "morning_coins", "daily_box", "daily_ad_box",
                                   "daily_super_box"));
    EXPECT_TRUE(_play->ShowsText("300"));
    // One for each product. The whole text is compared, so the title "Free gifts" does not count.
    EXPECT_EQ(std::ranges::count(_play->Elements(), "Free", &VisibleElement::Text), 6);
    EXPECT_THAT(_play->Errors(), IsEmpty());
}

/// The daily shop at one screen size.
class ShopV2AtSize : public ShopV2Game, public testing::WithParamInterface<glm::ivec2> {};

TEST_P(ShopV2AtSize, EachTitlesPlateSpansItsRowOfProducts) {
    // Has to be set before Start, which reads it while it makes the driver's options.
    _configure = [](drive::DriverOptions& options) { options.Size = GetParam(); };
    Start(true);
    const Ref<ui::shopv2::ScreenShop> shop = OpenShop();
    ASSERT_TRUE(shop);
    // Only x is compared below, so the bounds need no turning from bottom to top as they do for a
    // tap.
    const auto across = [](const SceneObject& object) { return object.GetComponent<UIRect>()->ScreenBounds(); };
    // The outermost products of each row, from left to right, in the order of the sections on the
    // screen.
    const struct {
        std::string_view first, last;
    } rows[] = {{"daily_coins", "morning_coins"}, {"daily_box", "daily_super_box"}};
    int row = 0;
    for (const Ref<SceneObject>& section : shop->Object().Find("List/Content")->Children()) {
        // An inactive child takes no row, so the row number counts the active sections and not the
        // children.
        if (!section->ActiveSelf()) {
            continue;
        }
        // Stops a third active section before it reads past the end of the rows.
        ASSERT_LT(row, 2);
        const Box2 plate = across(*section->Find("Header/Plate"));
        const float left = across(Product(*shop, rows[row].first)->Object()).Min.x;
        const float right = across(Product(*shop, rows[row].last)->Object()).Max.x;
        // Two pixels of play on either side: with the first product starting at 40, a plate
        // starting anywhere from 38 to 42 passes.
        EXPECT_NEAR(plate.Min.x, left, 2) << rows[row].first;
        EXPECT_NEAR(plate.Max.x, right, 2) << rows[row].first;
        ++row;
    }
    // With no active section the loop would check nothing and pass; this count rules that out.
    EXPECT_EQ(row, 2);
}

// Three proportions, 9:16, 9:20 and 3:4, since the width of a row and that of its title could part
// at some of them.
INSTANTIATE_TEST_SUITE_P(Sizes, ShopV2AtSize,
                         testing::Values(glm::ivec2(540, 960), glm::ivec2(1080, 2400), glm::ivec2(768, 1024)),
                         [](const testing::TestParamInfo<glm::ivec2>& size) {
                             // Names each case by its size, as in "540x960". Test names take only
                             // letters, digits and underscores, hence the x.
                             return fmt::format("{}x{}", size.param.x, size.param.y);
                         });

TEST_F(ShopV2Game, AClaimedDailyProductWaitsForItsRefreshHourThroughTapsReconnectionsAndShowings) {
    Start(true);
    Ref<ui::shopv2::ScreenShop> shop = OpenShop();
    ASSERT_TRUE(shop);
    // The shop is open but nothing is claimed yet, so later sums can be given as a difference from
    // this one.
    const int coins = Wallet(Currencies::Coin);
    Ref<ShopProductWidget> gift = Product(*shop, "daily_coins");
    TapOn(gift);

    // TapOn has stepped only two frames, so the coins must reach the wallet at once and not after
    // some animation.
    EXPECT_EQ(Wallet(Currencies::Coin), coins + 300);
    EXPECT_EQ(gift->CurrentState(), ShopProductWidget::State::Claimed);
    // The driven clock starts at noon, four hours before the product's refresh hour.
    profile::ITimerService& timers = Container().Get<profile::ITimerService>();
    // The hash code of the product's model is the key of its timer, both in the timer service and
    // in the widget. If the two sides used different keys, the widget would not find its
    // countdown.
    const economy::shopv2::ShopV2ProductModel* model = shop->Presenter().TryGetProduct(gift->ProductId());
    ASSERT_TRUE(model);
    const std::optional<profile::Timer> timer = timers.TryGetTimerFor(model->GetHashCode());
    ASSERT_TRUE(timer);
    // The tolerance of 0.05 hours is three minutes, which covers the game time that passed on the
    // way to the claim.
    EXPECT_NEAR(timer->RemainingTime().TotalHours(), 4, 0.05);
    EXPECT_EQ(gift->TimerKey(), model->GetHashCode());
    // The countdown asks for the stored timer by itself, once a minute while more than an hour is left.
    Player().TimersProfile().RemoveTimer(model->GetHashCode());
    // Swaps the four hours for ten minutes behind the widget's back, so that its next question to
    // the service gets a clearly different answer.
    std::ignore = timers.RegisterNewTimer(model->GetHashCode(), TimeSpan::FromMinutes(10));
    // At 60 frames a second this is 61 seconds, just over the minute between two questions. The
    // widget should then show 10 - 61/60, about 8.98 minutes, give or take three seconds. Had it
    // gone on with its old countdown, it would show nearly four hours.
    _play->Step(61 * 60);
    EXPECT_NEAR(gift->CurrentTimeSpan().TotalMinutes(), 10 - 61.0 / 60, 0.05);
    if (Menu().Contains(Screens::MysteryBoxRewards)) {
        EXPECT_TRUE(_play->Until([&] { return Menu().IsShowing(Screens::MysteryBoxRewards); }, 120));
    }

    // Going offline and online again leaves it claimed, and neither a tap nor a purchase from code gives more.
    PerGame<net::NetworkConnectionListener>().InternetAvailabilityChanged.Raise(false);
    // No frame is stepped after the event, so the widget has to change its cost while the event is
    // being raised.
    EXPECT_EQ(gift->CostText(), ShopProductWidget::OfflineCost);
    PerGame<net::NetworkConnectionListener>().InternetAvailabilityChanged.Raise(true);
    EXPECT_EQ(gift->CurrentState(), ShopProductWidget::State::Claimed);
    EXPECT_TRUE(gift->HasActiveTimer());
    // Asks the presenter directly, past anything the widget does to stop a tap. A refused purchase
    // gives an empty list of results, and the wallet below confirms it.
    const Task<std::vector<economy::ClaimResult>> again = shop->Presenter().TryPurchase(gift->ProductId(), gift);
    EXPECT_THAT(again.Result(), IsEmpty());
    EXPECT_EQ(Wallet(Currencies::Coin), coins + 300);

    Menu().Hide(Screens::ScreenShopV2);
    // Hiding takes some frames, and the lists are checked once the screen is inactive. The screen
    // object itself lives on and is shown again below, while its widgets and sections are made
    // anew.
    _play->Until([&] { return !shop->Active(); }, 120);
    EXPECT_THAT(shop->ProductWidgets(), IsEmpty());
    EXPECT_THAT(shop->Sections(), IsEmpty());
    Menu().Show(Screens::ScreenShopV2);
    ASSERT_TRUE(_play->Until([&] { return shop->Active() && shop->IsDisplayed(); }, 600));
    // This widget was made after the claim, so its state has to come from what was stored and not
    // from the old widget. The key beside it is still available, because a claim holds for one
    // product and not for the whole shop.
    EXPECT_EQ(Product(*shop, "daily_coins")->CurrentState(), ShopProductWidget::State::Claimed);
    EXPECT_EQ(Product(*shop, "daily_key")->CurrentState(), ShopProductWidget::State::Available);
    EXPECT_THAT(_play->Errors(), IsEmpty());
}

TEST_F(ShopV2Game, ADoubleTapClaimsOnce) {
    Start(true);
    const Ref<ui::shopv2::ScreenShop> shop = OpenShop();
    ASSERT_TRUE(shop);
    const int keys = Wallet(Currencies::Key);
    const Ref<ShopProductWidget> key = Product(*shop, "daily_key");
    // The second tap comes two frames after the first, since TapOn steps that far. A second claim
    // would show as keys + 2, and the 30 frames that follow leave time for a late one.
    TapOn(key);
    TapOn(key);
    _play->Step(30);
    EXPECT_EQ(Wallet(Currencies::Key), keys + 1);
    EXPECT_THAT(_play->Errors(), IsEmpty());
}

// Claims through the service, without a screen, so that a product with a bad item is found
// whatever its widget does.
TEST_F(ShopV2Game, EveryShippedProductCanBeGranted) {
    Start(true);
    IShopV2Service& shops = Container().Get<IShopV2Service>();
    const std::vector<economy::shopv2::ShopV2Model> all = shops.GetShops();
    // Fatal, because the next line reads the first shop.
    ASSERT_EQ(all.size(), 1u);
    for (const economy::shopv2::ShopV2SectionModel& section : all[0].Sections) {
        for (const economy::shopv2::ShopV2ProductModel& product : section.Products) {
            // A new list for each product, so the results of one cannot hide another that gave
            // nothing.
            std::vector<economy::ClaimResult> results;
            EXPECT_TRUE(shops.TryClaimPurchase(product, results)) << product.Name;
            EXPECT_THAT(results, testing::Not(IsEmpty())) << product.Name;
        }
    }
    EXPECT_THAT(_play->Errors(), IsEmpty());
}

TEST_F(ShopV2Game, ABoughtBoxIsPresentedOnTheRewardsScreenAndTheBarEndsEqualToTheWallet) {
    Start(true);
    const Ref<ui::shopv2::ScreenShop> shop = OpenShop();
    ASSERT_TRUE(shop);
    const int coins = Wallet(Currencies::Coin);
    const int keys = Wallet(Currencies::Key);
    TapOn(Product(*shop, "daily_super_box"));
    ASSERT_TRUE(_play->Until([&] { return Menu().IsShowing(Screens::MysteryBoxRewards); }, 120));
    EXPECT_GT(Wallet(Currencies::Coin), coins) << "the box's coins and the product's are in the wallet at once";
    // The wallet is paid first and the bar follows as the rewards are presented. If the wallet
    // went from 100 to 150, the bar would still read less than 150 here.
    EXPECT_LT(economy::CurrencyPresenter::ReadCurrency(Currencies::Coin, Player()), Wallet(Currencies::Coin));

    // The middle of the canvas is the same from the top and the bottom, so this point needs no
    // turning over.
    const Vec2 middle = Canvas::PixelRect().Size() / 2.0f;
    // Each tap moves the presentation on, and how many are needed depends on what the box gave.
    // The limit of 30 taps, or 1200 frames, keeps a screen that does not close from hanging the
    // test; the check after the loop tells the two endings apart.
    for (int tap = 0; tap < 30 && Menu().IsShowing(Screens::MysteryBoxRewards); ++tap) {
        _play->Tap(middle);
        _play->Step(40);
    }
    EXPECT_FALSE(Menu().IsShowing(Screens::MysteryBoxRewards));
    // Leaves the bar time to reach the wallet before the two are compared.
    _play->Step(120);
    for (const DataTag currency : {Currencies::Coin, Currencies::Key}) {
        EXPECT_EQ(economy::CurrencyPresenter::ReadCurrency(currency, Player()), Wallet(currency));
    }
    // The box need not give a key, so the number may stay the same but must not fall.
    EXPECT_GE(Wallet(Currencies::Key), keys);
    EXPECT_TRUE(Menu().IsShowing(Screens::ScreenShopV2));
    EXPECT_EQ(Product(*shop, "daily_super_box")->CurrentState(), ShopProductWidget::State::Claimed);
    EXPECT_THAT(_play->Errors(), IsEmpty());
}

TEST_F(ShopV2Game, OfflineEveryCostShowsTheOfflineGlyphAndATapGivesNothing) {
    // Starts the game with no connection at all, unlike the earlier test, which loses it while the
    // shop is open.
    _configure = [](drive::DriverOptions& options) { options.Services = "none"; };
    Start(true);
    const Ref<ui::shopv2::ScreenShop> shop = OpenShop();
    ASSERT_TRUE(shop);
    // The products are still listed offline. Without this check an empty shop would pass the loop
    // below.
    ASSERT_EQ(shop->ProductWidgets().size(), 6u);
    for (const Ref<ShopProductWidget>& widget : shop->ProductWidgets()) {
        EXPECT_EQ(widget->CostText(), ShopProductWidget::OfflineCost) << widget->Object().Name();
    }
    const int coins = Wallet(Currencies::Coin);
    TapOn(Product(*shop, "daily_coins"));
    EXPECT_EQ(Wallet(Currencies::Coin), coins);
    // A refused tap must not start the wait either, or the product would be locked without having
    // been given.
    EXPECT_THAT(Container().Get<profile::ITimerService>().GetAllTimers(), IsEmpty());

    // The connection comes back: the kept costs return.
    PerGame<net::NetworkConnectionListener>().InternetAvailabilityChanged.Raise(true);
    for (const Ref<ShopProductWidget>& widget : shop->ProductWidgets()) {
        EXPECT_EQ(widget->CostText(), "Free") << widget->Object().Name();
        EXPECT_EQ(widget->CurrentState(), ShopProductWidget::State::Available) << widget->Object().Name();
    }
    EXPECT_THAT(_play->Errors(), IsEmpty());
}

TEST_F(ShopV2Game, ProductsWithoutALookAreLeftOutAndASectionOfNoneWithThem) {
    Start(true);
    using economy::shopv2::ShopV2ProductModel;
    // Makes a product with a single coin item. The widget tag alone decides whether it has a look;
    // the amount is there to be recognised in the result.
    const auto product = [](int id, DataTag widget, int amount) {
        ShopV2ProductModel model;
        model.ProductId = id;
        model.WidgetId = widget;
        model.Items = {{Currencies::Coin, "coins", amount}};
        return model;
    };
    // The tag XP has no look here, while Key and MysteryBox_Super have one. The first section
    // loses its only product and goes with it, and the second keeps products 2 and 3. Product 3
    // has an item of amount zero, which does not make it drop out.
    economy::shopv2::ShopV2Model model{
        .Name = "shop",
        .Sections = {{.Name = "unseen", .Products = {product(0, Currencies::XP, 5)}},
                     {.Name = "seen",
                      .Products = {product(1, Currencies::XP, 5), product(2, Currencies::Key, 7),
                                   product(3, DataTags::ShopProducts::MysteryBox_Super, 0)}}}};
    // Makes a new builder from the model as it stands at each call, so the change made further
    // down is seen by the second call.
    const auto build = [&] {
        return ui::shopv2::ShopViewBuilder(model, Container().Get<economy::shopv2::IShopVisualDataProvider>(),
                                           Container().Get<ui::IUISpritesProvider>())
            .Build();
    };
    const std::vector<ui::shopv2::ShopSectionViewModel> sections = build();
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].Name, "seen");
    ASSERT_EQ(sections[0].Products.size(), 2u);
    EXPECT_EQ(sections[0].Products[0].ProductId, 2);
    EXPECT_EQ(sections[0].Products[0].ProductAmount, 7);
    // Product 2 is second in the model but first in the view, since product 1 was left out. The
    // hash must be that of its own model and must not follow the position.
    EXPECT_EQ(sections[0].Products[0].ProductHashCode, model.Sections[1].Products[1].GetHashCode());

    // Its amount is that of a first item, which it lacks: the shop is not shown, and says why.
    model.Sections[1].Products[2].Items.clear();
    // Product 2 could still be shown, but one product without items fails the whole build.
    EXPECT_THROW(std::ignore = build(), ArgumentOutOfRangeException);
    EXPECT_THAT(_play->Errors(), IsEmpty());
}

TEST_F(ShopV2Game, ATemplateWithoutAProductWidgetEndsTheShowingWithAWarningAndKeepsWhatWasMade) {
    // Puts an empty template in place of the box's, so the object made from it carries no
    // ShopProductWidget. The gifts do not use this template and are made as usual.
    _prepare = [](startup::Game&) {
        PerGame<Assets>().Files.Add("ui/widgets/shopv2/ShopV2ProductBox.template.json", "{}");
    };
    std::vector<std::string> warnings;
    Start(true);
    // Added after Start, so warnings from starting the game are not collected. The hook writes to
    // a local variable and must be removed before the test returns, because the game outlives that
    // variable.
    const auto hook = PerGame<EngineLog>().AddHook([&](LogType type, std::string_view, std::string_view text) {
        if (type == LogType::Warning) {
            warnings.emplace_back(text);
        }
    });
    // Pressed directly and not through OpenShop, which would report a failure when the screen is
    // not displayed.
    _play->Press("btnShop");
    _play->Step(120);
    PerGame<EngineLog>().RemoveHook(hook);
    EcsWorld& ui = _runner->Systems->Worlds.ByName("ui");
    const Ref<ui::shopv2::ScreenShop> shop = ui.Get<ui::UIScreenInstance<ui::shopv2::ScreenShop>>(
                                                   ui.Filter<ui::UIScreenInstance<ui::shopv2::ScreenShop>>().First())
                                                 .Screen;
    EXPECT_FALSE(shop->IsDisplayed());
    // The second section was already made when its first box failed, so both sections stay, though
    // only the gifts have widgets.
    EXPECT_EQ(shop->Sections().size(), 2u);
    EXPECT_EQ(shop->ProductWidgets().size(), 3u) << "the gifts before the first box stay";
    EXPECT_THAT(warnings, testing::Contains(testing::HasSubstr("has no ShopProductWidget")));
    EXPECT_THAT(_play->Errors(), IsEmpty());
}

} // namespace
} // namespace kestrel
