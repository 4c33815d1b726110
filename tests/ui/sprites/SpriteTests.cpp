#include "core/logging/Logs.h"
#include "economy/boards/BoardsConfig.h"
#include "economy/districts/DistrictConfigs.h"
#include "economy/perks/PerkReferenceConfig.h"
#include "economy/riders/RiderRoster.h"
#include "economy/shop/v2/ShopVisuals.h"
#include "engine/base/TypeName.h"
#include "ui/sprites/UISpritesProvider.h"
#include "ui/support/MenuFixture.h"

namespace kestrel::ui {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

template <class T>
std::shared_ptr<T> Config() {
    return PerGame<Assets>().Load<T>("config/" + TypeName<T>());
}

class Sprites : public Menus {
protected:
    Sprites() {
        _atlases->Shared->Load(_config->AtlasesShared).Forget();
        _atlases->Shared->Load(_config->AtlasesRun).Forget();
        _atlases->Menu->Load(_config->AtlasesHome).Forget();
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
    for (const SpriteReference& reference : references) {
        EXPECT_NE(_sprites.GetSprite(reference), _white) << reference.Address;
    }
}

TEST_F(Sprites, ARunKeepsThePerksButLosesTheHomeAtlases) {
    _atlases->Menu->Drop();
    for (const economy::OverviewAssetInfo& perk : Config<economy::PerkReferenceConfig>()->PerkOverviews) {
        EXPECT_NE(_sprites.GetSprite(_sprites.GetPerkSpriteReferences(perk.DataTag)), _white) << perk.Sprite.Address;
    }
    EXPECT_EQ(_sprites.GetSprite({}), _white);
    EXPECT_EQ(_sprites.GetSprite({"characters/portraits/Ilko"}), _white);
    EXPECT_EQ(_sprites.GetSprite({"ui/sprites/Nothing"}), _white);
    EXPECT_THAT(_runtime.Lines(),
                ElementsAre(HasSubstr("is not loaded in any scopes"), HasSubstr("did not contain it")));
}

} // namespace
} // namespace kestrel::ui
