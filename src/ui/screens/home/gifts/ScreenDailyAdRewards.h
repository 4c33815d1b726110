#pragma once

#include "engine/canvas/controls/Controls.h"
#include "engine/scene/ComponentServices.h"
#include "gamedata/DataTags.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/screens/home/gifts/AdSlotWidget.h"
#include "ui/screens/home/gifts/DailyAdRewardsPresenter.h"
#include "ui/widgets/counts/TimerWidget.h"

#include <map>

namespace kestrel::ui {

class RewardSequence;

/// The daily gifts, opened by home's gift button: a row of slots, each paid for by a video; a countdown to the
/// day's new gifts; and, once every slot is claimed, a panel that offers new gifts for one more video, or says to
/// come back later. The presenter holds the logic; the screen makes the slots and shows what it is told.
class ScreenDailyAdRewards final : public UIScreenOf<ScreenDailyAdRewards>,
                                   public IWithActivationContext,
                                   public IDailyAdRewardsView {
public:
    static constexpr DataTag Tag = DataTags::Screens::DailyAdRewards;

    using Dependencies =
        Needs<const net::INetworkService&, ads::IDailyAdRewardService&, const economy::IRiderLadderRewardConfig&,
              const economy::ICurrencyConfig&, ads::IAdService&, RewardSequence&>;
    ScreenDailyAdRewards(const net::INetworkService& networkService, ads::IDailyAdRewardService& dailyAdRewardService,
                         const economy::IRiderLadderRewardConfig& riderLadderRewardConfig,
                         const economy::ICurrencyConfig& currencyConfig, ads::IAdService& adService,
                         RewardSequence& rewardSequence);
    /// The pattern in a template, which is only copied.
    ScreenDailyAdRewards() = default;

    void ApplyContext(const UIActivationContext& context) override;

    void SetupAdSlots(const std::vector<AdSlotWidgetContext>& slots) override;
    void UpdateAdSlots(const std::vector<AdSlotWidgetContext>& slots) override;
    void ShowRefreshWithAdPanel() override;
    void ShowNotAllowedToRefreshWithAd() override;
    void HideRefreshWithAdPanel() override;
    void SetTimer(TimeSpan remaining) override;
    void SetTimerOffline() override;
    void ShowDialogue(std::string_view titleKey, std::string_view bodyKey) override;
    void PresentRewards(std::vector<economy::ClaimResult> results) override;
    void Close() override { OwnLayout().Hide(Tag); }

    [[nodiscard]] const std::map<int, Ref<AdSlotWidget>>& Slots() const { return _adSlotWidgets; }
    [[nodiscard]] const DailyAdRewardsPresenter& Presenter() const { return *_presenter; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    KESTREL_FIELDS_AFTER(UIScreen, _timerWidget, _timerCaption, _adSlotContainer, _adSlotWidget, _refreshWithAdsPanel,
                         _refreshWithAdContent, _refreshWithAdsButton, _comeBackLaterContent, _closeButton)

private:
    Ref<AdSlotWidget> CreateAdSlotWidget(const AdSlotWidgetContext& context);
    void CleanUpWidgets();

    Ref<TimerWidget> _timerWidget;
    Ref<SceneObject> _timerCaption; ///< Says what the countdown is for, which means nothing offline.
    Ref<SceneObject> _adSlotContainer;
    Ref<AdSlotWidget> _adSlotWidget;
    Ref<SceneObject> _refreshWithAdsPanel;
    Ref<SceneObject> _refreshWithAdContent;
    Ref<Button> _refreshWithAdsButton;
    Ref<SceneObject> _comeBackLaterContent;
    Ref<Button> _closeButton;

    ServiceRef<RewardSequence> _rewardSequence;
    std::shared_ptr<DailyAdRewardsPresenter> _presenter;
    std::map<int, Ref<AdSlotWidget>> _adSlotWidgets;
    Subscription _closeClick;
    Subscription _refreshClick;
    Subscription _timerRefresh;
};

} // namespace kestrel::ui
