/*
 * Looks up each box of the game data by its tag in two other places, the sprite configuration and
 * the opening screen's template. A gap is recorded as a fault of the file that lacks the box, and
 * the loop goes on, so one run lists the gaps of all boxes. An exception from reading or loading
 * ends the check and becomes a fault of the game data file instead.
 */
#include "cook/boxes/CheckMysteryBoxes.h"

#include "engine/assets/Assets.h"
#include "engine/canvas/graphics/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "gamedata/Collection.h"
#include "gamedata/DataTags.h"
#include "gamedata/records/Rewards.h"
#include "ui/screens/rewards/ScreenMysteryBoxReward.h"
#include "ui/sprites/UISpritesConfig.h"

namespace kestrel::cook {
namespace {

constexpr std::string_view BoxesFile = "gamedata/mysteryBox.json";
constexpr std::string_view SpritesFile = "config/UISpritesConfig.json";
constexpr std::string_view OpeningScreenFile = "ui/screens/rewards/MysteryBoxRewards.template.json";

bool IsDrawn(const AssetRef& sprite) {
    if (!sprite) {
        return false;
    }
    // "ui/boxes/Gold" splits into the folder "ui/boxes/" and the name "Gold". Without a slash
    // rfind gives npos, which wraps to 0 when 1 is added, so the whole address is the name.
    const std::size_t nameStart = sprite.Address.rfind('/') + 1;
    const std::string atlas = sprite.Address.substr(0, nameStart) + std::string(SpriteAtlas::FolderAtlasName);
    try {
        return PerGame<Assets>().Load<SpriteAtlas>(atlas)->GetSprite(sprite.Address.substr(nameStart)) != nullptr;
    } catch (const std::exception&) {
        // An atlas that fails to load counts as not drawn. Let through, the exception would end
        // the check before the remaining boxes.
        return false;
    }
}

} // namespace

void CheckMysteryBoxes(Cook& cook) {
    cook.Try(std::string(BoxesFile), [&] {
        gamedata::MysteryBoxCollection boxes;
        ReadJson(cook.Sources.Document(std::string(BoxesFile)), boxes, ContentDialect);
        Assets& assets = PerGame<Assets>();
        const auto sprites = assets.Load<ui::UISpritesConfig>(ContentFiles::AddressOf(std::string(SpritesFile)));
        // `models` below refers into this object's component, so the object must stay alive until
        // the loop is done.
        const Ref<SceneObject> opening = LoadTemplate(ContentFiles::AddressOf(std::string(OpeningScreenFile)));
        const auto& models = opening->GetComponent<ui::ScreenMysteryBoxReward>()->MysteryBoxWidgets();
        for (const gamedata::MysteryBox& box : boxes.MysteryBoxes) {
            const std::string name = DataTags::NameOf(box.DataTag);
            const auto& entries = sprites->MysteryBoxSprites.Sprites;
            const auto entry = std::ranges::find(entries, box.DataTag, &ui::MysteryBoxSpriteEntry::DataTag);
            if (entry == entries.end()) {
                cook.Fault(std::string(SpritesFile), "the box " + name + " has no entry");
            } else if (!IsDrawn(entry->Sprite) || !IsDrawn(entry->Banner)) {
                cook.Fault(std::string(SpritesFile), "the sprite or banner of the box " + name + " is not drawn");
            }
            const auto model =
                std::ranges::find(models, box.DataTag, &ui::ScreenMysteryBoxReward::MysteryBoxWidget::DataTag);
            if (model == models.end() || !model->MysteryBoxWidgetTemplate) {
                cook.Fault(std::string(OpeningScreenFile), "the box " + name + " has no model");
            }
        }
    });
}

} // namespace kestrel::cook
