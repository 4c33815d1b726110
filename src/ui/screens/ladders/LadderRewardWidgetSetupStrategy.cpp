/*
 * Gives a ladder the name, picture and info popup of a reward that unlocks a rider, district,
 * board or mystery box. The constructor files one strategy under each unlock currency; a caller
 * looks a strategy up by the reward's base currency, then asks it about the item's tag. The
 * strategies hold no data of their own, only references to the services they read, so those
 * services must outlive the object that owns the strategies.
 */
#include "ui/screens/ladders/LadderRewardWidgetSetupStrategy.h"

#include "economy/boards/BoardService.h"
#include "economy/boxes/MysteryBoxes.h"
#include "economy/riders/RiderRoster.h"
#include "engine/base/Format.h"
#include "gamedata/DataTags.h"
#include "run/track/themes/Districts.h"
#include "ui/localization/LocalizationHelper.h"
#include "ui/screens/rewards/RewardContexts.h"
#include "ui/sprites/UISpritesProvider.h"

namespace kestrel::ui {
namespace {

// Name and picture both come from the rider's meta info. A tag without an entry gives an empty key
// and a default sprite reference, so a caller needs no check of its own before asking.
class RiderUnlockRewardSetupStrategy final : public ILadderRewardWidgetSetupStrategy {
public:
    explicit RiderUnlockRewardSetupStrategy(const economy::CharactersDataConfig& characters)
        : _characters(characters) {}
    std::string GetRewardLocalizationKey(DataTag item) const override {
        const economy::CharacterMetaInfo* meta = _characters.GetCharacterMetaByTag(item);
        return meta ? meta->NameKey : std::string();
    }
    SpriteReference GetSpriteReference(DataTag item) const override {
        const economy::CharacterMetaInfo* meta = _characters.GetCharacterMetaByTag(item);
        return meta ? meta->SpriteReference : SpriteReference();
    }
    // An empty popup names no screen, and the ladder then shows no info button for the reward.
    LadderInfoPopup GetInfoPopupContext(DataTag) const override { return {}; }

private:
    const economy::CharactersDataConfig& _characters;
};

// Reads from two sources: the name from the district's model, the picture from the sprites
// provider by tag. The two are independent, so a district without a model has an empty name key
// while its picture is still asked for.
class DistrictUnlockRewardSetupStrategy final : public ILadderRewardWidgetSetupStrategy {
public:
    DistrictUnlockRewardSetupStrategy(const run::IDistrictDataProvider& districts, const IUISpritesProvider& sprites)
        : _districts(districts), _sprites(sprites) {}
    std::string GetRewardLocalizationKey(DataTag item) const override {
        const std::optional<run::DistrictModel> district = _districts.TryGetDistrict(item);
        return district ? district->NameKey : std::string();
    }
    SpriteReference GetSpriteReference(DataTag item) const override {
        return _sprites.GetDistrictSpriteReferences(item);
    }
    LadderInfoPopup GetInfoPopupContext(DataTag) const override { return {}; }

private:
    const run::IDistrictDataProvider& _districts;
    const IUISpritesProvider& _sprites;
};

// The board's own localization key is only one part of the name's key: it is put into the shared
// board name pattern. There is no empty result for an unknown tag here, as the lookup is the one
// that falls back to a default.
class BoardUnlockRewardSetupStrategy final : public ILadderRewardWidgetSetupStrategy {
public:
    explicit BoardUnlockRewardSetupStrategy(const economy::IBoardService& boards) : _boards(boards) {}
    std::string GetRewardLocalizationKey(DataTag item) const override {
        return Format(LocalizationHelper::BoardDetailKeys::BoardName, _boards.GetBoardOrDefault(item).LocalizationKey);
    }
    SpriteReference GetSpriteReference(DataTag item) const override {
        return _boards.GetBoardAsset(item).SelectionIcon;
    }
    LadderInfoPopup GetInfoPopupContext(DataTag) const override { return {}; }

private:
    const economy::IBoardService& _boards;
};

// The one strategy here whose info button can open a screen, which lists what the box may contain.
class MysteryBoxUnlockRewardSetupStrategy final : public ILadderRewardWidgetSetupStrategy {
public:
    MysteryBoxUnlockRewardSetupStrategy(const IUISpritesProvider& sprites, const economy::IMysteryBoxProvider& boxes)
        : _sprites(sprites), _boxes(boxes) {}
    std::string GetRewardLocalizationKey(DataTag item) const override {
        return std::string(LocalizationHelper::MysteryBoxKeys::GetKeyFromDataTag(item));
    }
    SpriteReference GetSpriteReference(DataTag item) const override {
        return _sprites.GetMysteryBoxSpriteReferences(item).Sprite;
    }
    LadderInfoPopup GetInfoPopupContext(DataTag item) const override {
        const gamedata::MysteryBox* box = _boxes.TryGetMysteryBox(item);
        // Without the box there is nothing to list, so the popup stays empty and the info button
        // stays hidden.
        if (!box) {
            return {};
        }
        // Shared ownership matters: the ladder keeps the popup in its click handler and opens it
        // on a later tap, long after this call has returned.
        auto context = std::make_shared<ScreenMysteryBoxContentActivationContext>();
        context->MysteryBox = *box;
        return {DataTags::Screens::MysteryBoxContents, std::move(context)};
    }

private:
    const IUISpritesProvider& _sprites;
    const economy::IMysteryBoxProvider& _boxes;
};

} // namespace

LadderRewardWidgetSetupStrategy::LadderRewardWidgetSetupStrategy(const economy::CharactersDataConfig& characters,
                                                                 const run::IDistrictDataProvider& districts,
                                                                 const economy::IBoardService& boards,
                                                                 const IUISpritesProvider& sprites,
                                                                 const economy::IMysteryBoxProvider& boxes) {
    namespace Currencies = DataTags::Currencies;
    // The keys are base currencies, not full reward tags: a reward's tag has to be split into base
    // and item before the lookup.
    _strategies.emplace(Currencies::RiderUnlock, std::make_unique<RiderUnlockRewardSetupStrategy>(characters));
    _strategies.emplace(Currencies::DistrictUnlock,
                        std::make_unique<DistrictUnlockRewardSetupStrategy>(districts, sprites));
    _strategies.emplace(Currencies::BoardUnlock, std::make_unique<BoardUnlockRewardSetupStrategy>(boards));
    _strategies.emplace(Currencies::MysteryBoxUnlock,
                        std::make_unique<MysteryBoxUnlockRewardSetupStrategy>(sprites, boxes));
}

// The pointer is still owned by the map, so it is valid only while this object lives and must not
// be deleted by the caller.
const ILadderRewardWidgetSetupStrategy*
LadderRewardWidgetSetupStrategy::TryGetScoreTierWidgetContext(DataTag baseCurrency) const {
    // Looked up with find, which adds nothing for an unknown currency; null tells the ladder to
    // draw the reward itself.
    const auto found = _strategies.find(baseCurrency);
    return found == _strategies.end() ? nullptr : found->second.get();
}

} // namespace kestrel::ui
