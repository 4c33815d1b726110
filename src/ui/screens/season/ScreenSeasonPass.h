#pragma once

#include "engine/scene/ComponentServices.h"
#include "gamedata/DataTags.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/screens/season/SeasonPassPresenter.h"
#include "ui/widgets/counts/TimerWidget.h"
#include "ui/widgets/lists/ScrollSnap.h"

#include <map>

namespace kestrel::ui {

class RewardSequence;

/// The season pass, opened by home's entry: the season's title and countdown, the bar toward the next tier, and the
/// tiers with their premium and free rewards, the highest apart from the rest. A tap on a reward that is ready claims
/// it, and the reward screens show it; taps wait until those have closed and the screen has rebuilt itself.
class ScreenSeasonPass final : public UIScreenOf<ScreenSeasonPass>,
                               public IWithRefreshOnLayoutChange,
                               public ISeasonPassView {
public:
    static constexpr DataTag Tag = DataTags::Screens::SeasonPass;

    using Dependencies =
        Needs<economy::ISeasonPassService&, const IUISpritesProvider&, economy::IRewardService&, RewardSequence&,
              const net::INetworkService&, const economy::IRiderService&, const economy::IBoardService&>;
    ScreenSeasonPass(economy::ISeasonPassService& seasonPassService, const IUISpritesProvider& spritesProvider,
                     economy::IRewardService& rewardService, RewardSequence& rewardSequence,
                     const net::INetworkService& networkService, const economy::IRiderService& riderService,
                     const economy::IBoardService& boardService);
    /// The pattern in a template, which is only copied.
    ScreenSeasonPass() = default;

    void SetTitle(std::string_view title) override { _seasonTitleText->SetText(title); }
    void ShowPremiumDecoration() override { _premiumDecoration->SetActive(true); }
    void SetTimer(TimeSpan remaining) override;
    void SetOffline() override;
    void HideTimer() override { _timerWidget->SetActive(false); }
    void CreateLastTierWidget(const SeasonTierWidget::Context& context) override {
        CreateTierWidget(context, _seasonLastTierWidgetTemplate, _seasonLastTierWidgetContainer);
    }
    void CreateTierWidget(const SeasonTierWidget::Context& context) override {
        CreateTierWidget(context, _seasonTierWidgetTemplate, _seasonTierWidgetContainer);
    }
    void UpdateSeasonTierWidget(const SeasonTierWidget::Context& context) override;
    void SetProgress(const SeasonPassProgressBarWidget::Context& context) override {
        _seasonPassProgressBarWidget->ApplyContext(context);
    }
    /// At once, so that the rebuilt list is laid out in the same frame.
    void Clear() override { DestroyTierWidgets(true); }
    void Focus(int tierIndex) override;
    void PresentRewards(std::vector<economy::ClaimResult> results) override;
    void Close() override;

    /// Ignored while a claim's rewards are being shown.
    void OnClaimRewardEvent(int index, economy::SeasonTierRewardType seasonTierRewardType);
    void OnLayoutRefresh() override;

    [[nodiscard]] const std::map<int, Ref<SeasonTierWidget>>& TierWidgets() const { return _seasonTierWidgets; }

    void OnEnable() override;
    void OnDisable() override;

    KESTREL_FIELDS_AFTER(UIScreen, _seasonTitleText, _backButton, _timerWidget, _timerCaption,
                         _seasonLastTierWidgetTemplate, _seasonLastTierWidgetContainer, _seasonTierWidgetTemplate,
                         _seasonTierWidgetContainer, _seasonPassProgressBarWidget, _scrollSnap, _premiumDecoration)

private:
    void DestroyTierWidgets(bool now);
    void CreateTierWidget(const SeasonTierWidget::Context& context, const Ref<SeasonTierWidget>& original,
                          const Ref<SceneObject>& parent);

    Ref<Label> _seasonTitleText;
    Ref<Button> _backButton;
    Ref<TimerWidget> _timerWidget;
    Ref<SceneObject> _timerCaption; ///< Says what the countdown is for, which means nothing offline.
    Ref<SeasonTierWidget> _seasonLastTierWidgetTemplate;
    Ref<SceneObject> _seasonLastTierWidgetContainer;
    Ref<SeasonTierWidget> _seasonTierWidgetTemplate;
    Ref<SceneObject> _seasonTierWidgetContainer;
    Ref<SeasonPassProgressBarWidget> _seasonPassProgressBarWidget;
    Ref<ScrollSnap> _scrollSnap;
    Ref<SceneObject> _premiumDecoration;

    ServiceRef<RewardSequence> _rewardSequence;
    ServiceRef<economy::IRewardService> _rewardService;
    std::unique_ptr<SeasonPassPresenter> _presenter;
    std::map<int, Ref<SeasonTierWidget>> _seasonTierWidgets;
    std::map<int, Subscription> _claimSubscriptions;
    bool _interactable = false;
    Subscription _backClick;
    Subscription _timerRefresh;
};

} // namespace kestrel::ui
