/*
 * Turns the stored season record and the game data into a model for the screens, and decides when
 * the record moves on to a new season. The provider finds seasons by id or start time, computes
 * progress from the total points and writes the profile after each change. The service's refresh
 * compares the stored season with the one that the server time selects, and resets the record only
 * once its checks have passed.
 */
#include "economy/season/SeasonPassService.h"

#include "core/logging/Logs.h"
#include "core/util/TimeFormatHelper.h"
#include "gamedata/Queries.h"
#include "net/connection/ServerTimeWindow.h"
#include "profile/timers/ServerStamps.h"
#include "ui/localization/LocalizationHelper.h"

namespace kestrel::economy {
namespace {

/// The last tier's own requirement is never used: reaching it completes the track.
void SetProgress(SeasonPassModel& model, std::span<const SeasonTierGameData> tiers) {
    const int last = static_cast<int>(tiers.size()) - 1;
    int remaining = model.AccumulatedPoints;
    int tier = 0;
    // Each completed tier uses up its own requirement. With requirements 100, 200 and 300, a total
    // of 250 leaves 150 at index 1, shown as 150 of 200; a total of 300 reaches index 2, the last,
    // and the loop stops there.
    for (; tier < last && remaining >= tiers[tier].RequiredPoints; ++tier) {
        remaining = SaturatingDifference(remaining, tiers[tier].RequiredPoints);
    }
    model.CurrentTierIndex = std::min(tier, last);
    // At the last tier the values are fixed at 1 and 0, whatever points are left over.
    model.TierRelativePoints = tier < last ? remaining : 1;
    model.NextTierRequiredPoints = tier < last ? tiers[tier].RequiredPoints : 0;
}

SeasonRewardModel RewardModel(const SeasonRewardGameData& reward, bool reached,
                              const profile::SeasonPassProfile& stored) {
    // The list of claims may be absent from the record, which counts as nothing claimed.
    const bool claimed = stored.ClaimedRewards && std::ranges::count(*stored.ClaimedRewards, reward.Id.Text()) > 0;
    return {reward.Reward, reward.Id,
            !reached  ? SeasonRewardState::Locked
            : claimed ? SeasonRewardState::Claimed
                      : SeasonRewardState::Available};
}

} // namespace

const profile::SeasonPassProfile& SeasonPassDataProvider::Stored() const {
    return _profileService.PlayerProfile().PlayerSeasonPassProfile().AsProfile();
}

void SeasonPassDataProvider::Store(profile::SeasonPassProfile season) {
    _profileService.PlayerProfile().PlayerSeasonPassProfile().SetSeasonPassProfile(std::move(season));
    _profileService.Write();
}

void SeasonPassDataProvider::ResetSeason(const std::string& id) {
    // A record without a season holds only the points kept for the first one.
    const int kept = Stored().Id ? 0 : std::max(Stored().Points.Value(), 0);
    Store({id, kept, true, std::vector<std::string>()});
}

bool SeasonPassDataProvider::KeepPointsForNextSeason(int added) {
    const profile::SeasonPassProfile& stored = Stored();
    if (stored.Id || added <= 0) {
        return false;
    }
    // The record stays without an id, so further calls keep adding and ResetSeason can tell these
    // points from a season's own. With 40 held, adding 25 stores 65.
    Store({std::nullopt, SaturatingSum(std::max(stored.Points.Value(), 0), added), true, std::vector<std::string>()});
    return true;
}

std::optional<std::string> SeasonPassDataProvider::TryGetCurrentSeasonId(DateTime serverTime) const {
    // Searches from the back and takes the first season that has begun, which is the latest one
    // only if the list is ordered by start date. A start that cannot be parsed is passed over, and
    // one equal to the server time has not begun yet.
    for (auto season = _seasons.rbegin(); season != _seasons.rend(); ++season) {
        if (const auto start = TimeFormatHelper::TryParseDateTime(season->StartDate); start && *start < serverTime) {
            return SeasonPassGameDataExtensions::TryGetId(*season);
        }
    }
    return std::nullopt;
}

std::optional<DateTime> SeasonPassDataProvider::TryGetSeasonStart(const std::string& id) const {
    const auto season = std::ranges::find_if(
        _seasons, [&](const SeasonGameData& known) { return SeasonPassGameDataExtensions::TryGetId(known) == id; });
    return season == _seasons.end() ? std::nullopt : TimeFormatHelper::TryParseDateTime(season->StartDate);
}

std::optional<SeasonPassModel> SeasonPassDataProvider::TryGetStoredSeason() const {
    if (_seasons.empty()) {
        Logs::Meta().Error("No game data for Season Pass defined");
        return std::nullopt;
    }
    const profile::SeasonPassProfile& stored = Stored();
    const auto season = std::ranges::find_if(_seasons, [&](const auto& known) {
        // The stored id is tested first because two empty optionals compare equal: a record
        // without a season would otherwise match a season whose id cannot be read.
        return stored.Id && SeasonPassGameDataExtensions::TryGetId(known) == stored.Id;
    });
    if (season == _seasons.end()) {
        Logs::Meta().Warning("No Game Data for stored Season Pass was found");
        return std::nullopt;
    }
    // A season ends when the next one in the list starts; the last season, or one followed by an
    // unreadable date, gets the maximum date.
    const auto end =
        season + 1 == _seasons.end() ? std::nullopt : TimeFormatHelper::TryParseDateTime(season[1].StartDate);
    SeasonPassModel model{
        .Id = *stored.Id,
        .Title = Format(ui::LocalizationHelper::SeasonPassKeys::SeasonTitle, season->LocalizationKey.Text()),
        .EndDate = end.value_or(DateTime::MaxValue()),
        .HasPremiumPass = true,
        .AccumulatedPoints = stored.Points};
    // Has to come before the loop, which compares each tier with the index computed here.
    SetProgress(model, season->Tiers);
    for (const SeasonTierGameData& tier : season->Tiers) {
        // The number of tiers added so far is the index of the tier about to be added.
        const bool reached = std::ssize(model.Tiers) <= model.CurrentTierIndex;
        model.Tiers.push_back(
            {RewardModel(tier.PremiumReward, reached, stored), RewardModel(tier.FreeReward, reached, stored)});
    }
    return model;
}

void SeasonPassService::RefreshSeason() {
    if (!_networkService.HasServerTime()) {
        return;
    }
    const DateTime now = _networkService.ServerTime();
    const auto current = _dataProvider.TryGetCurrentSeasonId(now);
    if (!current) {
        return;
    }
    const auto stored = TryGetModel();
    // The season is already the right one, so its points and claims stay untouched.
    if (stored && stored->Id == *current) {
        return;
    }
    // Without a model, because the record has no season or one that the game data lacks, there is
    // no known season to protect and the reset below goes ahead even offline.
    if (stored) {
        // The points and claimed tiers of a season go only when the server's time says that a later one has begun:
        // offline there is only the device's clock to go by.
        if (!_networkService.IsOnline()) {
            return;
        }
        // Stored at a time that was wrong ahead, or the time is wrong behind now: the right time ends it no sooner
        // than the season after it begins.
        if (const std::optional<DateTime> start = _dataProvider.TryGetSeasonStart(stored->Id); start && *start >= now) {
            // A start within the allowed clock slack is kept silently. The flag is exchanged only
            // past that test, so a small difference does not use up the single report.
            if (*start > now + net::ServerTimeWindow::ClockSlack && !std::exchange(_toldKept, true)) {
                profile::ReportStampRepair(now, fmt::format("the season pass holds the season that begins at {}, "
                                                            "and it keeps its points and claimed tiers until the "
                                                            "season after it begins",
                                                            start->ToString()));
            }
            return;
        }
    }
    _dataProvider.ResetSeason(*current);
}

void SeasonPassService::ActivatePremiumPass() {
    // The model read from the record already has HasPremiumPass set, so it is handed over
    // unchanged; the second test avoids a further update once the pass is stored.
    if (const auto model = TryGetModel(); model && !_dataProvider.StoredPremiumPass()) {
        Update(*model);
    }
}

} // namespace kestrel::economy
