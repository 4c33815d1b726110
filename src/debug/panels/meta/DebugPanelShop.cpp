/*
 * Lets the jackpot percentages of the shop's mystery boxes be changed for a test. BuildPanel
 * collects the boxes, gives each an input field and seeds a shared map of percentages, to which
 * the fields write. "Update percentages" then gives the reward provider a calculator made with
 * that map, and the reset button gives it the ordinary one.
 */
#include "debug/panels/meta/DebugPanelShop.h"

#include <fmt/format.h>

#include "debug/panels/DebugPanelText.h"

namespace kestrel::debug {

DebugPanelShop::DebugPanelShop(std::shared_ptr<economy::IShopService> shopService,
                               std::shared_ptr<economy::IMysteryBoxProvider> mysteryBoxProvider,
                               std::shared_ptr<economy::IMysteryBoxRewardProvider> mysteryBoxRewardProvider)
    : _shopService(RequireArgument(std::move(shopService), "shopService")),
      _mysteryBoxProvider(RequireArgument(std::move(mysteryBoxProvider), "mysteryBoxProvider")),
      _mysteryBoxRewardProvider(RequireArgument(std::move(mysteryBoxRewardProvider), "mysteryBoxRewardProvider")) {}

// Walks categories, items and products and keeps the products whose tag belongs to a mystery box.
// A box sold through two products is listed twice, and both entries share one percentage, since
// the map is keyed by the box's tag.
std::vector<DebugPanelShop::ListedBox>
DebugPanelShop::GetAllMysteryBoxes(const economy::IShopService& shopService,
                                   const economy::IMysteryBoxProvider& provider) {
    std::vector<ListedBox> boxes;
    for (const economy::Category& category : shopService.GetCategories()) {
        for (const economy::ShopItem& item : category.Items) {
            for (const economy::ShopItem::Product& product : item.ProductList()) {
                // The name is what follows the last dot: "shop.box.gold" gives "gold", and a text
                // with no dot is used whole.
                const std::size_t dot = product.ProductText.rfind('.');
                std::string name = dot == std::string::npos ? product.ProductText : product.ProductText.substr(dot + 1);
                if (const gamedata::MysteryBox* box = provider.TryGetMysteryBox(product.ProductDataTag)) {
                    boxes.emplace_back(std::move(name), *box);
                }
            }
        }
    }
    return boxes;
}

void DebugPanelShop::BuildPanel(IDebugMenuBuilder& root) {
    const std::shared_ptr<IDebugMenuBuilder> content = root.Foldout("MYSTERY BOXES");
    // Shared so that the update button's handler still has the list after this method returns.
    const auto boxes =
        std::make_shared<const std::vector<ListedBox>>(GetAllMysteryBoxes(*_shopService, *_mysteryBoxProvider));
    content->Header("Edit Jackpot percentages");
    for (const auto& [name, box] : *boxes) {
        // Each listed box gets its map entry here, which UpdatePercentages relies on when it looks
        // the tag up with at(). Building again puts the box's own percentage back.
        content->InputFieldTyped<int>(name, box.JackpotPercentage, UpdateMysteryBoxJackpotPercentage(box));
        (*_mysteryBoxPercentageValuesMap)[box.DataTag] = box.JackpotPercentage;
    }
    content->Button("Update percentages", [&](IDebugMenuButton& button) {
        button.onClick().Bind([this, content, boxes] { UpdatePercentages(*content, *boxes); });
    });
    content->Button("Reset percentages to default",
                    [&](IDebugMenuButton& button) { button.onClick().Bind([this] { ResetPercentages(); }); });
}

IDebugMenuBuilder::With<IDebugInputField<int>>
DebugPanelShop::UpdateMysteryBoxJackpotPercentage(const gamedata::MysteryBox& mysteryBox) {
    // Captures the map and the tag, not the box or the panel. Typing 150 stores 100, and -5 stores
    // 0.
    return [map = _mysteryBoxPercentageValuesMap, tag = mysteryBox.DataTag](IDebugInputField<int>& field) {
        // The field keeps what was typed; the chance in force is held to 0..100.
        field.OnEndEdit().Bind([map, tag](int value) { (*map)[tag] = std::clamp(value, 0, 100); });
    };
}

void DebugPanelShop::UpdatePercentages(IDebugMenuBuilder& content, const std::vector<ListedBox>& boxes) {
    // Comes before the header, so that nothing is added to the panel if RewardProvider throws.
    RewardProvider().SetJackpotCalculator(
        std::make_unique<economy::DebugMysteryBoxJackpotCalculator>(_mysteryBoxPercentageValuesMap));
    content.Header("New Jackpot Percentages");
    for (const auto& [name, box] : boxes) {
        content.Field(name, fmt::format("{}%", _mysteryBoxPercentageValuesMap->at(box.DataTag)));
    }
}

// The map and the fields keep their values, so a later update applies them again.
void DebugPanelShop::ResetPercentages() {
    RewardProvider().SetJackpotCalculator(std::make_unique<economy::MysteryBoxJackpotCalculator>());
}

// Checked when a button is pressed, not in BuildPanel, so the panel can be built with another kind
// of provider and the exception comes only on update or reset.
economy::MysteryBoxRewardProvider& DebugPanelShop::RewardProvider() const {
    auto* provider = dynamic_cast<economy::MysteryBoxRewardProvider*>(_mysteryBoxRewardProvider.get());
    if (!provider) {
        throw InvalidOperationException("The mystery boxes' rewards are not drawn by a provider whose test can change");
    }
    return *provider;
}

} // namespace kestrel::debug
