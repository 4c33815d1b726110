#pragma once

#include "economy/upgrades/UpgradeService.h"
#include "gamedata/Queries.h"
#include "gamedata/records/Perks.h"

// What the tooltips of a rider's or a board's upgrades say.

namespace kestrel::profile {
class PlayerProfile;
}

namespace kestrel::ui {

struct UpgradeTooltipPage {
    struct Step {
        UpgradeStepState StepState = UpgradeStepState::Locked;
        bool Upgrading = false; ///< It is being bought.
        std::string Text;
    };

    std::string Title;
    std::string Description;
    std::string UpgradeElement;
    bool Active = true;
    int UnlockLevel = 0;
    std::vector<Step> Upgrades; ///< Empty for a tooltip without a row of steps.
};

class BaseTooltipWidgetPresenter {
public:
    struct Pages {
        UpgradeTooltipPage Current;
        /// While an upgrade is being bought, `Current` is the level that is left and this the new one.
        std::optional<UpgradeTooltipPage> Next;
    };

    BaseTooltipWidgetPresenter(profile::PlayerProfile& playerProfile, const economy::IUpgradeService& upgradeService)
        : _playerProfile(playerProfile), _upgradeService(upgradeService) {}
    virtual ~BaseTooltipWidgetPresenter() = default;

    void Init(std::string title, std::string description, std::string upgradeElement);
    /// None, and an error, for an element that the upgrade service does not know.
    [[nodiscard]] std::optional<Pages> Present(const economy::UpgradableElement& element, bool upgrading) const;

protected:
    struct Request {
        const economy::UpgradableElement& Element;
        const economy::UpgradeStepLayoutData& Layout;
        int TargetLevel;
        bool Upgrading;
    };

    /// Completes a page that has its three texts.
    virtual void Fill(UpgradeTooltipPage& page, const Request& request) const = 0;
    /// A step for each of the levels, still without its text.
    [[nodiscard]] std::vector<UpgradeTooltipPage::Step> Steps(const Request& request, std::span<const int> levels,
                                                              int tokens) const;

    profile::PlayerProfile& _playerProfile;

private:
    [[nodiscard]] UpgradeTooltipPage GetContext(const Request& request) const;

    const economy::IUpgradeService& _upgradeService;
    UpgradeTooltipPage _texts;
};

class MultiplierTooltipWidgetPresenter final : public BaseTooltipWidgetPresenter {
public:
    using BaseTooltipWidgetPresenter::BaseTooltipWidgetPresenter;

protected:
    void Fill(UpgradeTooltipPage& page, const Request& request) const override;
};

class PerkTooltipWidgetPresenter final : public BaseTooltipWidgetPresenter {
public:
    PerkTooltipWidgetPresenter(profile::PlayerProfile& playerProfile, const economy::IUpgradeService& upgradeService,
                               DataTag perkDataTag, PerksCollection perksCollection)
        : BaseTooltipWidgetPresenter(playerProfile, upgradeService),
          _perkDataTag(perkDataTag),
          _perksCollection(std::move(perksCollection)) {}

protected:
    void Fill(UpgradeTooltipPage& page, const Request& request) const override;

private:
    DataTag _perkDataTag;
    PerksCollection _perksCollection;
};

} // namespace kestrel::ui
