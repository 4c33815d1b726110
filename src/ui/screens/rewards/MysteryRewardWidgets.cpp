/*
 * Fills the widgets that list what a box can hold. A set empties both of its containers, copies a
 * template for each currency reward and each unlock, and hands every copy its own context. Rows
 * and portraits only pass that context on to their labels and images.
 */
#include "ui/screens/rewards/MysteryRewardWidgets.h"

#include "ui/localization/LocalizationHelper.h"

#include <ranges>

namespace kestrel::ui {
namespace {

void DestroyChildren(const Ref<SceneObject>& container) {
    // Goes backwards, so that a child leaving the list would not shift the ones still to be
    // visited.
    for (const Ref<SceneObject>& child : container->Children() | std::views::reverse) {
        Destroy(child);
    }
}

} // namespace

void MysteryRewardWidget::SetContext(const WidgetContext& context) {
    _name->SetText(context.Name);
    _icon->Sprite = context.Icon;
    _amount->SetText(context.Amount);
}

void MysteryRewardPortraitWidget::SetContext(const WidgetContext& context) {
    _name->SetText(context.Name);
    _name->Object().SetActive(!context.Name.empty());
    _icon->Sprite = context.Sprite;
    _icon->Tint = context.IsUnlocked ? FadeOutColor : SolidColor;
    _checkmark->SetEnabled(context.IsUnlocked);
}

bool MysteryRewardPortraitWidget::IsTicked() const {
    return _checkmark->Enabled();
}

void MysteryRewardSetWidget::SetContext(const WidgetContext& context) {
    Object().SetActive(context.IsActive());
    // A set with chance 0 returns before its containers are touched: old rows stay in the hidden
    // object until the next context with a chance above 0 clears them.
    if (!context.IsActive()) {
        return;
    }
    DestroyChildren(_rewardsContainer);
    DestroyChildren(_portraitsContainer);
    _probabilityText->SetText(
        LocalizationHelper::GetStringFormat(LocalizationHelper::MysteryBoxKeys::Chance, context.Probability));
    for (const MysteryRewardWidget::WidgetContext& reward : context.CurrencyRewards) {
        const Ref<MysteryRewardWidget> row = Instantiate(_mysteryRewardWidgetTemplate, _rewardsContainer);
        row->Object().SetActive(true);
        row->SetContext(reward);
        // The separator goes into the same container right after its row, so creation order is
        // display order: row, separator, row.
        if (!reward.SeparatorText.empty()) {
            const Ref<Label> separator = Instantiate(_separatorTemplate, _rewardsContainer);
            separator->Object().SetActive(true);
            separator->SetText(reward.SeparatorText);
        }
    }
    _portraitsContainer->SetActive(!context.UnlockRewards.empty());
    for (const MysteryRewardPortraitWidget::WidgetContext& unlock : context.UnlockRewards) {
        const Ref<MysteryRewardPortraitWidget> portrait =
            Instantiate(_mysteryRewardPortraitWidgetTemplate, _portraitsContainer);
        portrait->Object().SetActive(true);
        portrait->SetContext(unlock);
    }
}

} // namespace kestrel::ui
