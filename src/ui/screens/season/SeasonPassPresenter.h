#pragma once

#include "economy/rewards/ClaimResult.h"
#include "economy/season/SeasonPassModel.h"
#include "engine/base/TimeSpan.h"
#include "ui/screens/season/SeasonTierWidget.h"

namespace kestrel::economy {
class IBoardService;
class IRewardService;
class IRiderService;
class ISeasonPassService;
} // namespace kestrel::economy
namespace kestrel::net {
class INetworkService;
}

namespace kestrel::ui {

class IUISpritesProvider;

/// What the season-pass presenter asks of its screen.
class ISeasonPassView {
public:
    virtual ~ISeasonPassView() = default;
    virtual void SetTitle(std::string_view title) = 0;
    virtual void ShowPremiumDecoration() = 0;
    virtual void SetTimer(TimeSpan remaining) = 0;
    virtual void SetOffline() = 0;
    /// For a season without an end.
    virtual void HideTimer() = 0;
    /// The highest tier has a template and a place of its own.
    virtual void CreateLastTierWidget(const SeasonTierWidget::Context& context) = 0;
    virtual void CreateTierWidget(const SeasonTierWidget::Context& context) = 0;
    virtual void UpdateSeasonTierWidget(const SeasonTierWidget::Context& context) = 0;
    virtual void SetProgress(const SeasonPassProgressBarWidget::Context& context) = 0;
    /// Removes every tier's widget at once.
    virtual void Clear() = 0;
    virtual void Focus(int tierIndex) = 0;
    virtual void PresentRewards(std::vector<economy::ClaimResult> results) = 0;
    virtual void Close() = 0;
};

/// The season pass's logic: moves the stored season on when a new one has begun, lists its tiers, counts down to
/// its end, and claims the rewards of reached tiers.
class SeasonPassPresenter {
public:
    SeasonPassPresenter(ISeasonPassView& view, economy::ISeasonPassService& seasonPassService,
                        const IUISpritesProvider& spritesProvider, economy::IRewardService& rewardService,
                        const net::INetworkService& networkService, const economy::IRiderService& riderService,
                        const economy::IBoardService& boardService)
        : _view(view),
          _seasonPassService(seasonPassService),
          _spritesProvider(spritesProvider),
          _rewardService(rewardService),
          _networkService(networkService),
          _riderService(riderService),
          _boardService(boardService) {}

    void Present() { Refresh(); }
    /// Closes the screen when there is no season.
    void Refresh();
    /// Offline shows the offline mark; the last season, which never ends, shows none. A season that has ended
    /// refreshes once; if the season that follows has ended too, the countdown stands at zero.
    void RefreshTimer();
    void RefreshSeasonTiers();
    void RefreshProgressBar();
    [[nodiscard]] SeasonTierWidget::Context CreateWidgetContext(const economy::SeasonPassModel& seasonPassModel,
                                                                int index) const;
    [[nodiscard]] std::string GetRewardTitle(const gamedata::Reward& reward) const;
    void CloseScreen() { _view.Close(); }
    /// Grants an available reward, records it as claimed and writes the profile once, then shows it. Anything
    /// else (no season, no such tier, a reward locked or already claimed) does nothing; the answer says which.
    bool ClaimRewardOnTierIndex(int index, economy::SeasonTierRewardType rewardType);

    [[nodiscard]] const std::optional<economy::SeasonPassModel>& Model() const { return _seasonPassModel; }

private:
    ISeasonPassView& _view;
    economy::ISeasonPassService& _seasonPassService;
    const IUISpritesProvider& _spritesProvider;
    economy::IRewardService& _rewardService;
    const net::INetworkService& _networkService;
    const economy::IRiderService& _riderService;
    const economy::IBoardService& _boardService;

    std::optional<economy::SeasonPassModel> _seasonPassModel; ///< As the last refresh read it.
    std::optional<std::string> _refreshedAfterEnd;            ///< The season whose end has caused a refresh.
};

} // namespace kestrel::ui
