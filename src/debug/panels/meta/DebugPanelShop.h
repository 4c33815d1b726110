#pragma once

#include <map>

#include "debug/menu/IDebugMenuBuilder.h"
#include "economy/boxes/MysteryBoxes.h"
#include "economy/shop/ShopService.h"

namespace kestrel::debug {

/// Sets the jackpot chance of every mystery box that the shop sells, and switches the boxes' draws between these
/// chances and the boxes' own. The switch holds, reading this panel's chances as they go on changing, until it is
/// switched back or the game ends; nothing is saved.
class DebugPanelShop final : public IDebugPanel {
public:
    /// A box as the shop lists it: the last part of the product's text, and the box.
    using ListedBox = std::pair<std::string, gamedata::MysteryBox>;

    /// Throws ArgumentException naming the one that is missing.
    DebugPanelShop(std::shared_ptr<economy::IShopService> shopService,
                   std::shared_ptr<economy::IMysteryBoxProvider> mysteryBoxProvider,
                   std::shared_ptr<economy::IMysteryBoxRewardProvider> mysteryBoxRewardProvider);

    void BuildPanel(IDebugMenuBuilder& root) override;

    /// One entry per product that sells a box, in the catalogue's order; a box sold twice is listed twice.
    [[nodiscard]] static std::vector<ListedBox> GetAllMysteryBoxes(const economy::IShopService& shopService,
                                                                   const economy::IMysteryBoxProvider& provider);

    [[nodiscard]] const std::map<DataTag, int>& Percentages() const { return *_mysteryBoxPercentageValuesMap; }

private:
    [[nodiscard]] IDebugMenuBuilder::With<IDebugInputField<int>>
    UpdateMysteryBoxJackpotPercentage(const gamedata::MysteryBox& mysteryBox);
    void UpdatePercentages(IDebugMenuBuilder& content, const std::vector<ListedBox>& boxes);
    void ResetPercentages();
    [[nodiscard]] economy::MysteryBoxRewardProvider& RewardProvider() const;

    std::shared_ptr<economy::IShopService> _shopService;
    std::shared_ptr<economy::IMysteryBoxProvider> _mysteryBoxProvider;
    std::shared_ptr<economy::IMysteryBoxRewardProvider> _mysteryBoxRewardProvider;
    std::shared_ptr<std::map<DataTag, int>> _mysteryBoxPercentageValuesMap = std::make_shared<std::map<DataTag, int>>();
};

} // namespace kestrel::debug
