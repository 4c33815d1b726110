/*
 * Applies gains to the wallet, the level service or the season pass, and raises a model that tells
 * the screens where to count from and to. A gain is shown as a count upwards from a position,
 * while a full refresh and a payment are shown without interpolation. Payments are made elsewhere
 * and reported here afterwards, which also puts them on the event bus.
 */
#include "economy/currencies/PlayerProgressionDataController.h"

#include "economy/rewards/RewardService.h"
#include "gamedata/DataTags.h"
#include "ui/localization/LocalizationHelper.h"

namespace kestrel::economy {
namespace {

ProgressionModel CountModel(DataTag tag, int before, int after) {
    return {.DataTag = tag, .StartValue = before, .TargetValue = after, .MaxRangeValue = after};
}

// Works on its own copy of the model and leaves the range as it was. The target is not capped to
// that range: with 80 of 100 XP and 50 added, it is 130 against a range of 100.
ProgressionModel CountingUp(ProgressionModel model, int added, Vec3 start) {
    model.TargetValue = SaturatingSum(model.StartValue, added);
    model.UseInterpolation = true;
    model.StartPosition = start;
    return model;
}

} // namespace

// The labels are looked up once, here, and keep that text for as long as the controller lives.
PlayerProgressionDataController::PlayerProgressionDataController(profile::IProfileService& profileService,
                                                                 profile::IPlayerLevelService& levelService,
                                                                 IMetaEventBus& eventBus,
                                                                 ISeasonPassService& seasonPassService)
    : _wallet(profileService.PlayerProfile().ShopProfile()),
      _levelService(levelService),
      _eventBus(eventBus),
      _seasonPassService(seasonPassService),
      _xpMaxLabel(ui::Localization::GetString(ui::LocalizationHelper::CommonKeys::MaxLavel)),
      _seasonPointsMaxLabel(ui::Localization::GetString(ui::LocalizationHelper::SeasonPassKeys::MaxProgress)) {}

ProgressionModel PlayerProgressionDataController::XpModel(DataTag tag) const {
    // Held at the level until its level-up is taken: never more than the level's goal.
    const profile::IPlayerLevelService::LevelProgress held =
        _levelService.HeldAtLevel(_levelService.LevelIndex(), _levelService.XP());
    // Filled by position, so the order must match the fields of ProgressionModel; swapping two of
    // its int fields would still compile and show wrong numbers. The level index starts at 0 and
    // the shown level at 1, so index 4 is shown as 5.
    return {tag, SaturatingSum(held.Level, 1), held.XP, held.XP, false, held.Required, _xpMaxLabel};
}

ProgressionModel PlayerProgressionDataController::SeasonModel(const SeasonPassModel& season) const {
    return {DataTags::Currencies::SeasonPoint,
            season.CurrentTierIndex + 1,
            season.TierRelativePoints,
            season.TierRelativePoints,
            false,
            season.NextTierRequiredPoints,
            _seasonPointsMaxLabel};
}

void PlayerProgressionDataController::UpdateAllPlayerProgressionData() {
    for (const DataTag currency : {DataTags::Currencies::Coin, DataTags::Currencies::Key}) {
        const int count = _wallet.GetOrAddCurrency(currency).Count;
        // Start and target are equal, so there is nothing to count and the screens take the value
        // as it is.
        OnViewModelUpdate.Raise(CountModel(currency, count, count));
    }
    const int level = SaturatingSum(_levelService.LevelIndex(), 1);
    OnViewModelUpdate.Raise(CountModel(DataTags::PlayerStats::PlayerLevel, level, level));
    OnViewModelUpdate.Raise(XpModel(DataTags::PlayerStats::XP));
    if (const auto season = _seasonPassService.TryGetModel()) {
        OnViewModelUpdate.Raise(SeasonModel(*season));
    }
}

void PlayerProgressionDataController::AddCurrencyWithInterpolationFromPosition(DataTag currency, int added,
                                                                               Vec3 start) {
    // Refused before the wallet is touched, so neither the balance nor the screens change.
    if (!IsPayable(currency, added)) {
        return;
    }
    // Has to be read before the currency is added, or the counter would start from the new
    // balance.
    const int before = _wallet.GetOrAddCurrency(currency).Count;
    const int after = _wallet.AddCurrency(currency, added).Count;
    OnViewModelUpdate.Raise(CountingUp(CountModel(currency, before, after), added, start));
}

// The caller must note the balance before paying, since the wallet holds just the remainder by
// now. With 500 before and 350 left, the event reports 150 spent.
void PlayerProgressionDataController::CurrencySpent(DataTag currency, engine::Count before) {
    const engine::Count after = _wallet.GetOrAddCurrency(currency).Count;
    OnViewModelUpdate.Raise(CountModel(currency, before, after));
    _eventBus.Raise(CurrencySpentEvent{.CurrencyTag = currency, .Amount = before - after});
}

void PlayerProgressionDataController::AddXPWithInterpolationFromPosition(int added, Vec3 start,
                                                                         profile::XpSource source) {
    // Built before the XP is added, because XpModel reads the level service: afterwards the bar
    // would start from a value that already includes the gain. It is raised last, so listeners
    // that ask the level service find the XP added.
    const ProgressionModel model = CountingUp(XpModel(DataTags::Currencies::XP), added, start);
    _levelService.AddXp(added, source);
    OnViewModelUpdate.Raise(model);
}

void PlayerProgressionDataController::AddSeasonPointsWithInterpolationFromPosition(int added, Vec3 start) {
    if (auto season = _seasonPassService.TryGetModel()) {
        // The points go onto the accumulated total, while the bar counts within the tier: with 40
        // points into the tier and 25 added, its target is 65, whatever the total.
        season->AccumulatedPoints = SaturatingSum(season->AccumulatedPoints, added);
        _seasonPassService.Update(*season);
        OnViewModelUpdate.Raise(CountingUp(SeasonModel(*season), added, start));
    } else {
        // Earned before the game has known a season: the first one that it knows begins with them.
        _seasonPassService.KeepPointsForNextSeason(added);
    }
}

} // namespace kestrel::economy
