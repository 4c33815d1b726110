/*
 * Turns stored trial data into a playable Trial and back. Create merges three sources: the game
 * data gives the riders and ladder, the configuration the looks and default tickets, and the
 * profile the player's progress. Per-rider values are stored as parallel lists matched by
 * position, so the order of the riders matters in both directions. ToTrialData writes those lists
 * from the rider table.
 */
#include "trials/Trial.h"

#include "engine/base/Exception.h"

#include <algorithm>

namespace kestrel::trials {

TrialLadderStep TrialLadderStep::Create(const gamedata::LadderStep& step) {
    return {step.Id, step.Score, step.ScoreText, step.Rewards};
}

std::vector<TrialLadderStep> TrialLadderStep::Create(const std::vector<gamedata::LadderStep>& steps) {
    std::vector<TrialLadderStep> result;
    result.reserve(steps.size());
    for (const gamedata::LadderStep& step : steps) {
        result.push_back(Create(step));
    }
    return result;
}

// Null when the rider is not in the table. The pointer leads into the vector, so a later Set that
// adds a rider may invalidate it.
TrialRider* TrialRiders::Find(DataTag rider) {
    const auto found = std::ranges::find(_riders, rider, &TrialRider::Id);
    return found == _riders.end() ? nullptr : &*found;
}

const TrialRider* TrialRiders::Find(DataTag rider) const {
    // The cast lets both overloads share one search; the overload it calls changes nothing.
    return const_cast<TrialRiders*>(this)->Find(rider);
}

// Replaces in place, so setting A, B and then A again leaves A, B, with A holding the later
// values.
void TrialRiders::Set(const TrialRider& rider) {
    if (TrialRider* existing = Find(rider.Id)) {
        *existing = rider;
    } else {
        _riders.push_back(rider);
    }
}

namespace {

template <class T>
const std::vector<T>* UsableList(const profile::MaybeList<T>& list, std::size_t size) {
    // Null for a missing list or one of another length: with 3 riders, a stored list of 2 is
    // dropped whole, since its positions can't be matched. The result points into the caller's
    // data.
    return list && list->size() == size ? &*list : nullptr;
}

} // namespace

Trial Trial::Create(const gamedata::TrialGameData& gameData, const TrialConfig& config,
                    const profile::TrialData& data) {
    const std::size_t n = gameData.Riders.size();
    // Extra defaults are accepted; too few would let the loop below read past the end of the list.
    if (config.DefaultTicketAmounts.size() < n) {
        throw ArgumentException("Trial " + data.Id.value_or("") + " has fewer ticket defaults than riders");
    }
    const std::vector<Count>* tickets = UsableList(data.Tickets, n);
    const std::vector<Count>* used = UsableList(data.TicketsUsed, n);
    const std::vector<bool>* watched = UsableList(data.WatchedAds, n);

    Trial trial;
    for (std::size_t i = 0; i < n; ++i) {
        // Each list falls back on its own, so dropped tickets take the defaults while the stored
        // adverts still count.
        trial.Riders->Set({gameData.Riders[i], tickets ? (*tickets)[i] : Count(config.DefaultTicketAmounts[i]),
                           used ? (*used)[i] : Count(0), watched ? static_cast<bool>((*watched)[i]) : false});
    }
    trial.Id = data.Id.value_or("");
    // The previous progress is not stored, so a newly built trial starts with no change to show.
    trial.Progress = trial.PreviousProgress = data.Progress;
    if (data.RewardsClaimed) {
        *trial.RewardsClaimed = *data.RewardsClaimed;
    }
    trial.WasSeen = data.WasSeen;
    trial.LadderSteps = TrialLadderStep::Create(gameData.LadderSteps);
    trial.TypeTag = config.TypeTag;
    trial.MovementConfig = config.MovementConfig;
    trial.LocalizationKey = config.LocalizationKey;
    trial.BackgroundColor = config.BackgroundColor;
    trial.GradientColor = config.GradientColor;
    trial.NameIdentifier = config.NameIdentifier();
    trial.District = config.DistrictTag;
    trial.Banner = config.TrialBanner;
    trial.Background = config.TrialBackground;
    // The names cross here: Theme takes the configuration's District asset, while the trial's
    // District takes its tag.
    trial.Theme = config.District;
    trial.Chunkset = config.Chunkset;
    return trial;
}

std::vector<DataTag> Trial::GetRiderIds() const {
    std::vector<DataTag> ids;
    for (const TrialRider& rider : Riders->All()) {
        ids.push_back(rider.Id);
    }
    return ids;
}

profile::TrialData Trial::ToTrialData() const {
    profile::TrialData data;
    data.Id = Id;
    data.TypeTag = TypeTag;
    data.Progress = Progress;
    // The lists are created even when there are no riders, so they are stored as empty rather than
    // missing.
    data.Tickets.emplace();
    data.TicketsUsed.emplace();
    data.WatchedAds.emplace();
    for (const TrialRider& rider : Riders->All()) {
        data.Tickets->push_back(rider.Tickets);
        data.TicketsUsed->push_back(rider.TicketsUsed);
        data.WatchedAds->push_back(rider.WatchedAd);
    }
    // Copies the contents, so later claims on the shared list don't reach this data.
    data.RewardsClaimed = *RewardsClaimed;
    data.WasSeen = WasSeen;
    return data;
}

} // namespace kestrel::trials
