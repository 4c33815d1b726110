/*
 * Checks that sprite references lead to real pictures, and what comes back when they do not. The
 * Sprites fixture builds a provider over the shipped configurations and loads atlases into two
 * scopes, so that dropping one shows what a run still has; one test asks the container's provider
 * instead. A picture counts as found when the provider returns something other than its
 * last-resort sprite, compared by pointer. The two plain tests own their runtime, because they
 * expect logged errors and the fixture's destructor fails on any error.
 */
#include "core/logging/Logs.h"
#include "economy/boards/BoardsConfig.h"
#include "economy/districts/DistrictConfigs.h"
#include "economy/perks/PerkReferenceConfig.h"
#include "economy/riders/RiderRoster.h"
#include "economy/shop/v2/ShopVisuals.h"
#include "engine/base/TypeName.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/scene/SceneObject.h"
#include "ui/sprites/SpriteToShow.h"
#include "ui/sprites/UISpritesProvider.h"
#include "ui/support/MenuFixture.h"

namespace kestrel::ui {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The path comes from the type's name, so UISpritesConfig is read from "config/UISpritesConfig";
// an asset and its type have to be renamed together.
template <class T>
std::shared_ptr<T> Config() {
    return PerGame<Assets>().Load<T>("config/" + TypeName<T>());
}

// The base constructor has registered the content types and mounted the package before the members
// below load their configurations. Members are built in declaration order, so _sprites has to stay
// after the three that it is given. These atlases are separate from the container's, which
// Atlases() returns.
class Sprites : public Menus {
protected:
    Sprites() {
        // Shared and run atlases go into one scope and the home atlases into another, so dropping
        // Menu later takes away only the home pictures.
        _atlases->Shared->Load(_config->AtlasesShared).Forget();
        _atlases->Shared->Load(_config->AtlasesRun).Forget();
        _atlases->Menu->Load(_config->AtlasesHome).Forget();
        // The loads are not awaited, so a frame is run here before a test asks for a sprite.
        Frames();
    }

    std::shared_ptr<UISpritesConfig> _config = Config<UISpritesConfig>();
    std::shared_ptr<SpriteAtlasScopesProvider> _atlases = std::make_shared<SpriteAtlasScopesProvider>(Logs::UI());
    std::shared_ptr<Sprite> _white = Sprite::White();
    UISpritesProvider _sprites{_config,
                               _atlases,
                               _white,
                               {*Config<economy::CharactersDataConfig>(), *Config<economy::BoardsConfig>(),
                                *Config<economy::PerkReferenceConfig>(), *Config<economy::DistrictSetConfig>(),
                                Config<economy::shopv2::ShopProductVisualSetConfig>().get()}};
};

TEST_F(Sprites, EveryRiderBoardDistrictAndShopProductHasItsPictureAtHome) {
    std::vector<SpriteReference> references;
    for (const DataTag rider : DataTags::Character::Tags) {
        references.push_back(_sprites.GetRiderSpriteReferences(rider).IconMini);
    }
    for (const auto& board : Config<economy::BoardsConfig>()->Boards) {
        references.push_back(_sprites.GetBoardSpriteReferences(board.DataTag).SelectionIcon);
    }
    for (const auto& district : Config<economy::DistrictSetConfig>()->Districts) {
        references.push_back(_sprites.GetDistrictSpriteReferences(district->DistrictTag));
    }
    for (const auto& product : Config<economy::shopv2::ShopProductVisualSetConfig>()->ShopProductConfigs) {
        references.push_back(_sprites.GetShopSpriteReferences(product.WidgetId));
    }
    // The references are gathered first and resolved here, where a failure prints the address that
    // gave the white sprite.
    for (const SpriteReference& reference : references) {
        EXPECT_NE(_sprites.GetSprite(reference), _white) << reference.Address;
    }
}

TEST_F(Sprites, ARunKeepsThePerksButLosesTheHomeAtlases) {
    _atlases->Menu->Drop();
    for (const economy::OverviewAssetInfo& perk : Config<economy::PerkReferenceConfig>()->PerkOverviews) {
        EXPECT_NE(_sprites.GetSprite(_sprites.GetPerkSpriteReferences(perk.DataTag)), _white) << perk.Sprite.Address;
    }
    // Three ways to end at the white sprite: an empty reference, a picture whose home atlas was
    // dropped above, and an address that no loaded atlas holds. Two log lines are expected for the
    // three, and neither may be an error, since the fixture's destructor checks for those.
    EXPECT_EQ(_sprites.GetSprite({}), _white);
    EXPECT_EQ(_sprites.GetSprite({"characters/portraits/Ilko"}), _white);
    EXPECT_EQ(_sprites.GetSprite({"ui/sprites/Nothing"}), _white);
    EXPECT_THAT(_runtime.Lines(),
                ElementsAre(HasSubstr("is not loaded in any scopes"), HasSubstr("did not contain it")));
}

/// Finds every sprite that it is asked for, as the sprite of that address.
class EveryAtlas final : public ISpriteProvider {
public:
    std::shared_ptr<Sprite> GetSprite(const SpriteReference& reference) const override {
        // operator[] adds an empty slot for a new address, which is then filled; asking again
        // gives the same pointer. The map is mutable because the interface's method is const.
        auto& sprite = _sprites[reference.Address];
        if (!sprite) {
            sprite = std::make_shared<Sprite>();
        }
        return sprite;
    }

private:
    mutable std::map<std::string, std::shared_ptr<Sprite>> _sprites;
};

TEST(TrialSprites, EachTrialTypeHasItsBannerAndBackgroundAndAnUnknownTypeTheRidersFallback) {
    TestRuntime runtime;
    auto config = std::make_shared<UISpritesConfig>();
    config->RiderSprites.FallbackReference = {"ui/sprites/Crown"};
    const economy::CharactersDataConfig characters;
    const economy::BoardsConfig boards;
    const economy::PerkReferenceConfig perks;
    const economy::DistrictSetConfig districts;
    const DataTag intro = DataTags::Trials::BR_Trial_Intro;
    const DataTag surf = DataTags::Trials::HB_Trial_Surf_1;
    const DataTag park = DataTags::Trials::Default;
    // Of the three trials, surf has no banner of its own. Its banner becomes the fallback while
    // its background stays "trials/Harbor", so the two are replaced separately.
    const UISpritesProvider sprites(config, std::make_shared<EveryAtlas>(), Sprite::White(),
                                    {characters,
                                     boards,
                                     perks,
                                     districts,
                                     nullptr,
                                     {{intro, {"trials/IntroBanner"}, {"trials/Brooklyn"}},
                                      {surf, {}, {"trials/Harbor"}},
                                      {park, {"trials/ParkBanner"}, {"trials/Park"}}}});

    const TrialSpriteReferences found = sprites.GetTrialSpriteReferences(intro);
    EXPECT_EQ(found.Banner.Address, "trials/IntroBanner");
    EXPECT_EQ(found.Background.Address, "trials/Brooklyn");
    EXPECT_EQ(sprites.GetTrialSpriteReferences(surf).Banner.Address, "ui/sprites/Crown") << "left empty";
    EXPECT_THAT(runtime.Errors(), IsEmpty());

    // This tag is not among the three given above. Both pictures fall back and one error is
    // logged, matched to the letter, with two spaces before the tag.
    const DataTag unknown = DataTags::Trials::BR_Trial_Tarp_1;
    const TrialSpriteReferences fallback = sprites.GetTrialSpriteReferences(unknown);
    EXPECT_EQ(fallback.Banner.Address, "ui/sprites/Crown");
    EXPECT_EQ(fallback.Background.Address, "ui/sprites/Crown");
    EXPECT_THAT(runtime.Errors(), ElementsAre(fmt::format("Sprite not found for DataTag  {}", unknown)));

    // The list keeps the order in which the trials were given and ends with the fallback pair:
    // three trials give four entries.
    std::vector<std::string> all;
    for (const TrialSpriteReferences& pictures : sprites.GetAllTrialSpriteReferences()) {
        all.push_back(pictures.Banner.Address + " " + pictures.Background.Address);
    }
    EXPECT_THAT(all, ElementsAre("trials/IntroBanner trials/Brooklyn", "ui/sprites/Crown trials/Harbor",
                                 "trials/ParkBanner trials/Park", "ui/sprites/Crown ui/sprites/Crown"));
}

TEST_F(Sprites, EveryShippedTrialHasItsOwnBannerAndBackgroundAtHome) {
    // The game's provider, which is built over the shipped trial set.
    const IUISpritesProvider& shipped = _context.Container().Get<IUISpritesProvider>();
    // The shipped provider looks in the container's atlases, not in the fixture's _atlases, so the
    // home atlases have to be loaded here as well.
    Atlases().Menu->Load(_config->AtlasesHome).Forget();
    Frames();
    // An empty reference yields this provider's own last resort, which need not be the pointer in
    // _white.
    const std::shared_ptr<Sprite> lastResort = shipped.GetSprite({});
    const std::vector<TrialSpriteReferences> all = shipped.GetAllTrialSpriteReferences();
    // Eight shipped trials and the fallback; adding a trial to the configuration means changing
    // this number.
    ASSERT_EQ(all.size(), 9U);
    // The last is the fallback; the shipped trials have pictures of their own.
    for (std::size_t i = 0; i + 1 < all.size(); ++i) {
        for (const SpriteReference& picture : {all[i].Banner, all[i].Background}) {
            EXPECT_NE(picture.Address, _config->RiderSprites.FallbackReference.Address) << i;
            EXPECT_NE(shipped.GetSprite(picture), lastResort) << picture.Address;
        }
    }
}

TEST(SpriteToShow, AnImageWithoutItsSpriteSaysSoOnceForEachNameAndDrawsPlain) {
    TestRuntime runtime;
    const Ref<SceneObject> reward = SceneObject::Create("Reward");
    const Ref<Image> icon = SceneObject::Create("Icon", reward)->AddComponent<Image>();
    // Nine calls leave three errors: repeats with the same reference and name stay silent, while
    // the same address under another name, Currencies.Key, is reported anew.
    for (int showing = 0; showing < 3; ++showing) {
        EXPECT_EQ(SpriteToShow(*icon, {}, "Currencies.Coin"), nullptr);
        EXPECT_EQ(SpriteToShow(*icon, {"ui/sprites/Nothing"}, "Currencies.Coin"), nullptr);
        EXPECT_EQ(SpriteToShow(*icon, {"ui/sprites/Nothing"}, "Currencies.Key"), nullptr);
    }
    EXPECT_THAT(runtime.Errors(),
                ElementsAre("Reward/Icon has no sprite to show for Currencies.Coin: it draws a plain rectangle",
                            AllOf(HasSubstr("Reward/Icon cannot show the sprite \"ui/sprites/Nothing\" for "
                                            "Currencies.Coin"),
                                  HasSubstr("no asset")),
                            HasSubstr("for Currencies.Key")));
}

} // namespace
} // namespace kestrel::ui
