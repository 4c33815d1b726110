#pragma once

#include "engine/canvas/controls/Controls.h"
#include "gamedata/DataTags.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/library/UIScreen.h"
#include "ui/screens/rewards/MysteryRewardWidgets.h"
#include "ui/screens/rewards/RewardContexts.h"

namespace kestrel::economy {
class IBoardService;
class ICurrencyConfig;
class IRiderService;
} // namespace kestrel::economy

namespace kestrel::ui {

class IUISpritesProvider;
class ScreenMysteryBoxContent;

/// What the box contents screen shows of a box.
struct MysteryBoxContentScreenContext {
    std::shared_ptr<Sprite> Icon;
    std::string Name;
    MysteryRewardSetWidget::WidgetContext GuaranteedRewards;
    MysteryRewardSetWidget::WidgetContext JackpotRewards;
};

/// Builds every text and picture of the box contents screen. It reads the box and changes nothing: the rewards are
/// ordered in a copy, so that the draws, which follow the game data's order, stay as they were.
class ScreenMysteryBoxContentPresenter {
public:
    ScreenMysteryBoxContentPresenter(const economy::IRiderService& riderService,
                                     const economy::IBoardService& boardService,
                                     const economy::ICurrencyConfig& currencyConfig,
                                     const IUISpritesProvider& uiSpritesProvider, ScreenMysteryBoxContent& screen)
        : _riderService(riderService),
          _boardService(boardService),
          _currencyConfig(currencyConfig),
          _uiSpritesProvider(uiSpritesProvider),
          _screen(screen) {}

    void Present(const gamedata::MysteryBox& mysteryBox);
    void Close();
    [[nodiscard]] MysteryBoxContentScreenContext GetContext(const gamedata::MysteryBox& mysteryBox) const;

private:
    [[nodiscard]] MysteryRewardSetWidget::WidgetContext
    GetRewardContexts(std::span<const gamedata::WeightedReward> rewards, DataTag mysteryBox, int probability) const;
    [[nodiscard]] MysteryRewardWidget::WidgetContext GetMysteryRewardContext(const gamedata::WeightedReward& reward,
                                                                             int nextRewardProbability) const;
    [[nodiscard]] std::vector<MysteryRewardPortraitWidget::WidgetContext> GetJackpotRiderContexts(DataTag box) const;
    [[nodiscard]] std::vector<MysteryRewardPortraitWidget::WidgetContext> GetJackpotBoardContexts(DataTag box) const;

    const economy::IRiderService& _riderService;
    const economy::IBoardService& _boardService;
    const economy::ICurrencyConfig& _currencyConfig;
    const IUISpritesProvider& _uiSpritesProvider;
    ScreenMysteryBoxContent& _screen;
};

/// What a mystery box can hold and how likely each part is: its regular and its jackpot set, each with its chance,
/// currencies with their amounts joined by "or" and "and", and portraits of the riders and boards that it can
/// unlock, those already owned faded and ticked. Nothing is granted here.
class ScreenMysteryBoxContent final : public UIScreenOf<ScreenMysteryBoxContent>, public IWithActivationContext {
public:
    static constexpr DataTag Tag = DataTags::Screens::MysteryBoxContents;

    using Dependencies =
        Needs<economy::IRiderService&, economy::IBoardService&, economy::ICurrencyConfig&, IUISpritesProvider&>;
    ScreenMysteryBoxContent(economy::IRiderService& riderService, economy::IBoardService& boardService,
                            economy::ICurrencyConfig& currencyConfig, IUISpritesProvider& uiSpritesProvider)
        : _presenter(std::make_unique<ScreenMysteryBoxContentPresenter>(riderService, boardService, currencyConfig,
                                                                        uiSpritesProvider, *this)) {}
    /// The pattern in a template, which is only copied.
    ScreenMysteryBoxContent() = default;

    void ApplyContext(const UIActivationContext& context) override;
    void SetContext(const MysteryBoxContentScreenContext& screenContext);
    void OnCloseButton();

    void OnEnable() override;
    void OnDisable() override;

    KESTREL_FIELDS_AFTER(UIScreen, _name, _icon, _closeButton, _guaranteedRewardSetWidget, _jackpotRewardSetWidget)

private:
    ScreenMysteryBoxContentPresenter& Presenter() const;

    Ref<Label> _name;
    Ref<Image> _icon;
    Ref<Button> _closeButton;
    Ref<MysteryRewardSetWidget> _guaranteedRewardSetWidget;
    Ref<MysteryRewardSetWidget> _jackpotRewardSetWidget;

    std::unique_ptr<ScreenMysteryBoxContentPresenter> _presenter;
    Subscription _closeClick;
};

} // namespace kestrel::ui
