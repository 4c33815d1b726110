#pragma once

#include "economy/rewards/ClaimResult.h"
#include "engine/base/Curve.h"
#include "engine/canvas/controls/ScrollView.h"
#include "gamedata/records/Ladders.h"
#include "ui/library/UIScreen.h"
#include "ui/screens/DownloadContentFlow.h"
#include "ui/screens/ladders/LadderRewardWidgetSetupStrategy.h"
#include "ui/screens/ladders/LadderWidgets.h"
#include "ui/screens/rewards/RewardSequence.h"
#include "ui/widgets/lists/AutoScroller.h"

#include <functional>
#include <optional>
#include <set>

namespace kestrel::economy {
class ICurrencyConfig;
class IRiderLadderRewardConfig;
} // namespace kestrel::economy
namespace kestrel::net {
class INetworkService;
}

namespace kestrel::ui {

/// What one reward of a step gave: what was granted, and whether this call recorded the step as claimed.
struct LadderClaim {
    economy::ClaimResult Result;
    bool Recorded = false;
};
/// Grants one reward of a step; the owning screen knows which ladder the step is on.
using LadderClaimFunc = std::function<LadderClaim(const std::string& stepId, const gamedata::Reward& reward)>;

/// The scrolling list of a ladder's steps, the first step at the bottom, which eases to the lowest step not yet
/// claimed. A tap on a reached step grants every reward of it and presents what it gave. A district needs the
/// connection and its content first: both are settled before anything is granted, and the player may decline the
/// download. One claim at a time is in flight.
class LadderScrollView final : public Component {
public:
    using Dependencies = Needs<const economy::CharactersDataConfig&, const economy::ICurrencyConfig&,
                               const economy::IRiderLadderRewardConfig&, const run::IDistrictDataProvider&,
                               net::INetworkService&, net::IRemoteContentService&, const economy::IBoardService&,
                               const IUISpritesProvider&, const economy::IMysteryBoxProvider&, RewardSequence&>;
    LadderScrollView(const economy::CharactersDataConfig& characters, const economy::ICurrencyConfig& currencies,
                     const economy::IRiderLadderRewardConfig& rewardConfig, const run::IDistrictDataProvider& districts,
                     net::INetworkService& network, net::IRemoteContentService& content,
                     const economy::IBoardService& boards, const IUISpritesProvider& sprites,
                     const economy::IMysteryBoxProvider& boxes, RewardSequence& rewardSequence);
    /// The pattern in a template, which is only copied.
    LadderScrollView() = default;

    /// Called once by the owning screen.
    void Init(const UIScreenLayoutData& layout);
    /// Rebuilds the rows: a step is reached while its score is at most `highScore`, and claimed when its id is in
    /// `claimedRewards`.
    void UpdateLadder(std::span<const gamedata::LadderStep> steps, std::span<const std::string> claimedRewards,
                      int highScore, LadderClaimFunc claimFunc);

    /// The rows in step order, the first step first.
    [[nodiscard]] const std::vector<Ref<LadderRewardsContentWidget>>& Rows() const { return _rows; }
    /// The step that the list eases to.
    [[nodiscard]] int FocusIndex() const { return _focus; }
    [[nodiscard]] bool IsClaimInFlight() const { return _claimInFlight; }
    [[nodiscard]] bool IsScrollDone() const { return _autoScroller.IsDone(); }

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    KESTREL_FIELDS(_scroller, _rowTemplate, _scrollStep, _sCurve, _downloadContentPopupReference, _loadingBarReference)

private:
    void ClearLadder();
    void InstantiateRewards(std::span<const gamedata::LadderStep> steps);
    int SetRewardsState(std::span<const gamedata::LadderStep> steps, std::span<const std::string> claimedRewards,
                        int highScore, const LadderClaimFunc& claimFunc);
    void SetReward(const gamedata::LadderStep& step, const gamedata::Reward& reward,
                   LadderRewardsContentWidget& row) const;
    void OnInfoButtonClick(const LadderInfoPopup& popup) const;
    /// Takes its own copies: the tap that calls it belongs to a row that the claim rebuilds.
    void OnClaimReward(gamedata::LadderStep step, LadderClaimFunc claimFunc);
    Task<> ClaimWithDistrict(std::string id, std::vector<gamedata::Reward> rewards, LadderClaimFunc claimFunc,
                             CancellationToken token);
    void GrantAndPresent(const std::string& id, std::span<const gamedata::Reward> rewards,
                         const LadderClaimFunc& claimFunc);
    void ShowOfflinePopup() const;
    [[nodiscard]] bool IsDistrictReward(const gamedata::Reward& reward) const;
    [[nodiscard]] UILayoutCommands OwnLayout() const { return UILayouts::Get(_layout.LayoutID); }

    Ref<ScrollView> _scroller;
    Ref<LadderRewardsContentWidget> _rowTemplate;
    float _scrollStep = 10;
    Curve _sCurve = Curve::Linear(0, 0, 1, 1);
    AssetRef _downloadContentPopupReference;
    AssetRef _loadingBarReference;

    ServiceRef<const economy::CharactersDataConfig> _characters;
    ServiceRef<const economy::ICurrencyConfig> _currencyConfig;
    ServiceRef<const economy::IRiderLadderRewardConfig> _riderLadderRewardConfig;
    ServiceRef<const run::IDistrictDataProvider> _districtDataProvider;
    ServiceRef<net::INetworkService> _networkService;
    ServiceRef<net::IRemoteContentService> _contentService;
    ServiceRef<const IUISpritesProvider> _uiSpritesProvider;
    std::shared_ptr<LadderRewardWidgetSetupStrategy> _strategies;
    ServiceRef<RewardSequence> _rewardSequence;
    ServiceRef<const economy::IMysteryBoxProvider> _boxes;

    UIScreenLayoutData _layout;
    std::optional<DownloadContentFlow> _downloadContentFlow;
    AutoScroller _autoScroller;
    bool _isScrollerReady = false;
    std::vector<Ref<LadderRewardsContentWidget>> _rows;
    std::vector<Subscription> _rowClicks;
    int _focus = 0;
    bool _claimInFlight = false;
    std::set<std::string> _claimed; ///< As the screen last gave them, and any recorded since: no tap claims them.
    std::optional<CancellationSource> _claimCancellation;
};

/// The element that the auto scroller is given for the row `focus` of a column of `count` equal rows, first at the
/// bottom, to stand in the middle of a view of `viewHeight`: the scroller brings the top of the view to the element
/// that it is given, less half a row and a quarter of the column's padding. It may be past the last row.
[[nodiscard]] int ScrollElementForFocus(int focus, int count, float rowHeight, float viewHeight, float paddingTop,
                                        float paddingBottom);

} // namespace kestrel::ui
