#pragma once

#include "gamedata/DataTag.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/sprites/UISpritesConfig.h"

#include <map>
#include <memory>

namespace kestrel::economy {
class CharactersDataConfig;
class IBoardService;
class IMysteryBoxProvider;
} // namespace kestrel::economy
namespace kestrel::run {
class IDistrictDataProvider;
}

namespace kestrel::ui {

using gamedata::DataTag;
class IUISpritesProvider;

/// The screen that a ladder tile's info button opens, with what it is shown with; no screen when `Screen` is None.
struct LadderInfoPopup {
    DataTag Screen;
    std::shared_ptr<const UIActivationContext> Context;
};

/// How a ladder draws a reward that unlocks an item: its name, its picture, and the popup of its info button. Each
/// operation takes the item's tag, the part of the reward's tag beside its base currency.
class ILadderRewardWidgetSetupStrategy {
public:
    virtual ~ILadderRewardWidgetSetupStrategy() = default;
    [[nodiscard]] virtual std::string GetRewardLocalizationKey(DataTag item) const = 0;
    [[nodiscard]] virtual SpriteReference GetSpriteReference(DataTag item) const = 0;
    [[nodiscard]] virtual LadderInfoPopup GetInfoPopupContext(DataTag item) const = 0;
};

/// One strategy for each unlock currency: riders, districts, boards and mystery boxes. Coins, keys, tokens and the run
/// bonus have none, and the ladder draws them itself.
class LadderRewardWidgetSetupStrategy {
public:
    LadderRewardWidgetSetupStrategy(const economy::CharactersDataConfig& characters,
                                    const run::IDistrictDataProvider& districts, const economy::IBoardService& boards,
                                    const IUISpritesProvider& sprites, const economy::IMysteryBoxProvider& boxes);

    /// Null for a base currency without a strategy.
    [[nodiscard]] const ILadderRewardWidgetSetupStrategy* TryGetScoreTierWidgetContext(DataTag baseCurrency) const;

private:
    std::map<DataTag, std::unique_ptr<ILadderRewardWidgetSetupStrategy>> _strategies;
};

} // namespace kestrel::ui
