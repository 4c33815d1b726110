/*
 * Turns the stored season into what the season-pass screen shows, and claims the rewards of its
 * tiers. A refresh reads the service's model into a copy held here, and the tiers, the bar and the
 * timer are then drawn from that copy in turn. The timer can lead back into a refresh once the
 * season has run out. A claim works on a model read anew, hands it back to the service and redraws
 * one tier, so the held copy changes only with a refresh.
 */
#include "ui/screens/season/SeasonPassPresenter.h"

#include "core/logging/Logs.h"
#include "economy/boards/BoardService.h"
#include "economy/rewards/RewardService.h"
#include "economy/riders/RiderService.h"
#include "economy/season/SeasonPassService.h"
#include "gamedata/Currencies.h"
#include "gamedata/DataTags.h"
#include "gamedata/Grants.h"
#include "net/connection/INetworkService.h"
#include "ui/localization/LocalizationHelper.h"
#include "ui/sprites/UISpritesProvider.h"

namespace kestrel::ui {

using economy::SeasonPassModel;
using economy::SeasonRewardModel;
using economy::SeasonTierRewardType;
namespace CurrencyTags = DataTags::Currencies;

void SeasonPassPresenter::Refresh() {
    // Has to come before the read: the model taken next is a copy and would not follow a later
    // change.
    _seasonPassService.RefreshSeason();
    _seasonPassModel = _seasonPassService.TryGetModel();
    // The tiers and the bar dereference the model unchecked, so nothing may be drawn without one.
    if (!_seasonPassModel) {
        CloseScreen();
        return;
    }
    _view.SetTitle(Localization::GetString(_seasonPassModel->Title));
    _view.ShowPremiumDecoration();
    RefreshSeasonTiers();
    RefreshProgressBar();
    // Stays last, because it may call Refresh again from within: that run replaces the model, or
    // empties it and closes the screen.
    RefreshTimer();
}

void SeasonPassPresenter::RefreshSeasonTiers() {
    _view.Clear();
    const SeasonPassModel& model = *_seasonPassModel;
    // Cast before the subtraction, so that a season without tiers gives -1 and skips the loop
    // instead of wrapping round.
    const int last = static_cast<int>(model.Tiers.size()) - 1;
    for (int index = last; index >= 0; --index) {
        const SeasonTierWidget::Context context = CreateWidgetContext(model, index);
        if (index == last) {
            _view.CreateLastTierWidget(context);
        } else {
            _view.CreateTierWidget(context);
        }
    }
    _view.Focus(model.GetFocusTierIndex());
}

void SeasonPassPresenter::RefreshProgressBar() {
    const SeasonPassModel& model = *_seasonPassModel;
    _view.SetProgress({model.NormalizedProgress(), model.ProgressAsString(), model.GetNextTierLabel()});
}

void SeasonPassPresenter::RefreshTimer() {
    if (!_seasonPassModel) {
        return;
    }
    // Tested before the connection, so that a season without an end hides its timer offline too.
    if (_seasonPassModel->EndDate == DateTime::MaxValue()) {
        _view.HideTimer();
        return;
    }
    // Without the server's clock there is nothing to count down from.
    if (!_networkService.IsOnline() || !_networkService.HasServerTime()) {
        _view.SetOffline();
        return;
    }
    const TimeSpan remaining = _seasonPassModel->EndDate - _networkService.ServerTime();
    if (remaining >= TimeSpan::Zero()) {
        _view.SetTimer(remaining);
        return;
    }
    // The season service moves on to the season that has begun. Should that one have ended as well (seasons whose
    // dates disagree), refreshing again would never end.
    if (_refreshedAfterEnd != _seasonPassModel->Id) {
        // Noted before the call, since Refresh comes back into this method and has to find the id
        // already there.
        _refreshedAfterEnd = _seasonPassModel->Id;
        Refresh();
        return;
    }
    _view.SetTimer(TimeSpan::Zero());
}

SeasonTierWidget::Context SeasonPassPresenter::CreateWidgetContext(const SeasonPassModel& seasonPassModel,
                                                                   int index) const {
    const economy::SeasonTierModel& tier = seasonPassModel.Tiers[index];
    const auto rewardContext = [&](const SeasonRewardModel& reward, SeasonTierRewardType type) {
        return SeasonRewardWidgetContext{
            _spritesProvider.GetSprite(_spritesProvider.GetRewardSpriteReferences(reward.Type())), reward.State,
            GetRewardTitle(reward.Reward), Currencies::GetBaseCurrencyOrDefault(reward.Type()), type};
    };
    // Premium goes before free, as the context declares them. Both have the same type, so swapping
    // them would compile and exchange the tracks.
    return {rewardContext(tier.PremiumReward, SeasonTierRewardType::Premium),
            rewardContext(tier.FreeReward, SeasonTierRewardType::Free), index, seasonPassModel.GetTierState(index),
            seasonPassModel.HasPremiumPass};
}

std::string SeasonPassPresenter::GetRewardTitle(const gamedata::Reward& reward) const {
    const Currencies::Types types = Currencies::GetCurrencyTypes(reward);
    if (types.Base == CurrencyTags::RiderUnlock) {
        return _riderService.GetRiderName(types.Item);
    }
    if (types.Base == CurrencyTags::BoardUnlock) {
        return _boardService.GetBoardOrDefaultName(types.Item);
    }
    return std::to_string(reward.Value);
}

bool SeasonPassPresenter::ClaimRewardOnTierIndex(int index, SeasonTierRewardType rewardType) {
    std::optional<SeasonPassModel> model = _seasonPassService.TryGetModel();
    if (!model || index < 0 || index >= std::ssize(model->Tiers)) {
        return false;
    }
    economy::SeasonTierModel& tier = model->Tiers[index];
    // Locked and already claimed rewards both stop here, before anything is granted.
    if (tier.GetReward(rewardType).State != economy::SeasonRewardState::Available) {
        return false;
    }
    // A reward that cannot be granted is not recorded, so that it is not lost with the claim.
    const gamedata::Reward& reward = tier.GetReward(rewardType).Reward;
    if (!gamedata::Grants::IsClaimable(reward.RewardType) &&
        gamedata::Grants::BoxOfUnlock(reward.RewardType) == DataTag::None) {
        Logs::Game().ErrorFormat("The season's tier {0} is not claimed: {1} is nothing that it can grant", index + 1,
                                 DataTags::NameOf(reward.RewardType));
        return false;
    }
    // Granted, recorded and written together, so that a game killed at any moment has either both or neither. The
    // presentation comes first, for a box's contents are drawn and granted there.
    const economy::ClaimResult result = _rewardService.Claim(tier.GetReward(rewardType).Reward);
    _view.PresentRewards({result});
    tier.SetRewardAsClaimed(rewardType);
    // Comes after the mark, because the service is given this local model and not the held one.
    _seasonPassService.Update(*model);
    // Built from the local model, which carries the claimed mark that the held copy lacks.
    _view.UpdateSeasonTierWidget(CreateWidgetContext(*model, index));
    return true;
}

} // namespace kestrel::ui
