/*
 * Builds the texts and step rows of an upgrade tooltip. Present asks the upgrade service for the
 * element's layout, works out which level to describe and makes one page, or two while an upgrade
 * is being bought and a next level exists. Each page starts as a copy of the texts stored by Init,
 * so Init has to come before Present, and a subclass's Fill then adds its own part. Both kinds of
 * Fill make their rows through Steps and write the row texts afterwards.
 */
#include "ui/widgets/TooltipPresenters.h"

#include "core/logging/Logs.h"
#include "economy/perks/PerkContainer.h"
#include "gamedata/Currencies.h"
#include "profile/PlayerProfile.h"

namespace kestrel::ui {

using economy::UpgradeState;

void BaseTooltipWidgetPresenter::Init(std::string title, std::string description, std::string upgradeElement) {
    _texts = {std::move(title), std::move(description), std::move(upgradeElement)};
}

std::optional<BaseTooltipWidgetPresenter::Pages>
BaseTooltipWidgetPresenter::Present(const economy::UpgradableElement& element, bool upgrading) const {
    const auto layout = _upgradeService.TryGetUpgradeLayoutData(element.DataTag);
    if (!layout) {
        Logs::Game().ErrorFormat("No layout data found for Datatag {0}", element.DataTag);
        return std::nullopt;
    }
    // A locked element counts as level -1. While upgrading, the layout already holds the new
    // level, so one is taken off: with CurrentLevel 3 the current page is for level 2 and the next
    // page for level 3.
    const int level = layout->State == UpgradeState::Locked ? -1 : layout->CurrentLevel - (upgrading ? 1 : 0);
    Pages pages{GetContext({element, *layout, level, upgrading}), std::nullopt};
    if (upgrading && !element.HasReachedMaxLevel(level)) {
        // The next page is asked for as not upgrading, so none of its steps is marked as being
        // bought.
        pages.Next = GetContext({element, *layout, SaturatingSum(level, 1), false});
    }
    return pages;
}

UpgradeTooltipPage BaseTooltipWidgetPresenter::GetContext(const Request& request) const {
    UpgradeTooltipPage page = _texts;
    Fill(page, request);
    return page;
}

std::vector<UpgradeTooltipPage::Step> BaseTooltipWidgetPresenter::Steps(const Request& request,
                                                                        std::span<const int> levels, int tokens) const {
    std::vector<UpgradeTooltipPage::Step> steps;
    for (const UpgradeStepState state : UpgradeExtensions::GetSelectedStepStates(
             request.Element.UpgradeSteps, levels, request.TargetLevel, _playerProfile.CurrencyProfile().Coins(),
             tokens, request.Upgrading)) {
        steps.push_back({state, request.Upgrading && state == UpgradeStepState::NextAndAvailable, {}});
    }
    return steps;
}

void MultiplierTooltipWidgetPresenter::Fill(UpgradeTooltipPage& page, const Request& request) const {
    const DataTag token = Currencies::GetTokenCurrencyOrDefault(request.Element.DataTag);
    const std::vector<UpgradeStep> steps = UpgradeExtensions::GetMultiplierUpgradeSteps(request.Element.UpgradeSteps);
    page.Upgrades =
        Steps(request, UpgradeExtensions::GetLevels(steps), _playerProfile.ShopProfile().GetOrAddCurrency(token).Count);
    // Rows and steps are paired by index, so Steps must not return more rows than there are steps.
    for (size_t index = 0; index < page.Upgrades.size(); ++index) {
        page.Upgrades[index].Text = ToText(steps[index].Multiplier);
    }
}

void PerkTooltipWidgetPresenter::Fill(UpgradeTooltipPage& page, const Request& request) const {
    const economy::IPerk& perk = economy::PerkContainer::GetPerk(_perkDataTag);
    page.Active =
        request.Layout.State != UpgradeState::Locked && perk.IsUnlocked(_perksCollection, request.Layout.CurrentLevel);
    page.UnlockLevel = perk.UnlockLevel(_perksCollection);
    // A perk with a single level gets no row; Upgrades then stays empty.
    if (const std::vector<int> levels = perk.GetUpgrades(_perksCollection); levels.size() > 1) {
        page.Upgrades = Steps(request, levels, request.Layout.CurrentTokensAmount);
        for (int index = 0; UpgradeTooltipPage::Step & step : page.Upgrades) {
            step.Text = perk.GetUpgradeChange(_perksCollection, index++).value_or("");
        }
    }
}

} // namespace kestrel::ui
