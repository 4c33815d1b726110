/*
 * Answers questions about the player's trials from a list held in memory, and changes them there.
 * Refresh builds that list from the scheduler, in the constructor and again when TryRefreshTrials
 * learns that scheduling changed something. Progress, tickets, claimed rewards and the seen mark
 * are changed in place and then written through the storage. An unknown id is logged and answered
 * with a default or no action instead of a throw.
 */
#include "trials/TrialsService.h"

#include "gamedata/DataTags.h"

#include <algorithm>
#include <fmt/format.h>

namespace kestrel::trials {

namespace DataTags = gamedata::DataTags;

TrialsService::TrialsService(TrialsCollaborators collaborators, core::Log log)
    : _c(collaborators), _log(std::move(log)) {
    if (_c.Unlocks.IsUnlocked(DataTags::UnlockEntries::Trials)) {
        _c.Scheduler.ScheduleTrials();
    }
    Refresh();
}

void TrialsService::Refresh() {
    _trials.clear();
    for (Trial& trial : _c.Scheduler.SelectAvailableTrials()) {
        // A repeated id gives one entry: the later trial takes the earlier one's place in the
        // list.
        const auto existing = std::ranges::find(_trials, trial.Id, &Trial::Id);
        if (existing != _trials.end()) {
            *existing = std::move(trial);
        } else {
            _trials.push_back(std::move(trial));
        }
    }
}

// Serves readers and writers alike, hence the const_cast. The result points into `_trials` and is
// void after the next Refresh, so it must not be kept.
Trial* TrialsService::Find(std::string_view trialId) const {
    const auto found = std::ranges::find(_trials, trialId, &Trial::Id);
    if (found == _trials.end()) {
        _log.Exception(TrialNotFoundException("Trial " + std::string(trialId) + " not found exception"));
        return nullptr;
    }
    return const_cast<Trial*>(&*found);
}

// A const Trial still yields a rider that can be changed, which TicketPrice depends on to hand out
// the ticket count.
TrialRider* TrialsService::FindRider(const Trial& trial, DataTag riderId) const {
    TrialRider* rider = trial.Riders->Find(riderId);
    if (!rider) {
        _log.Exception(TrialRiderNotFoundException(
            fmt::format("Rider {0} on Trial {1} not found exception", riderId.Id(), trial.Id)));
    }
    return rider;
}

void TrialsService::Persist(const Trial& trial) {
    _c.Storage.SetTrialAndPersist(trial);
}

std::vector<Trial> TrialsService::GetTrials() const {
    return _trials;
}

std::optional<Trial> TrialsService::TryGetTrial(std::string_view trialId) const {
    const Trial* trial = Find(trialId);
    return trial ? std::optional(*trial) : std::nullopt;
}

int TrialsService::GetProgress(std::string_view trialId) const {
    const Trial* trial = Find(trialId);
    return trial ? trial->Progress : 0;
}

void TrialsService::SetProgress(std::string_view trialId, int progress) {
    Trial* trial = Find(trialId);
    if (!trial) {
        return;
    }
    // Must run before Progress is overwritten. From previous 3 and progress 5, setting 7 gives
    // previous 5, while setting 2, which is below 3, gives previous 2 and progress 2.
    trial->PreviousProgress = progress < trial->PreviousProgress ? progress : trial->Progress;
    trial->Progress = progress;
    Persist(*trial);
}

int TrialsService::GetTickets(std::string_view trialId, DataTag riderId) const {
    const Trial* trial = Find(trialId);
    const TrialRider* rider = trial ? FindRider(*trial, riderId) : nullptr;
    return rider ? rider->Tickets.Value() : 0;
}

void TrialsService::ChangeRider(std::string_view trialId, DataTag riderId,
                                const std::function<void(TrialRider&)>& change) {
    Trial* trial = Find(trialId);
    TrialRider* rider = trial ? FindRider(*trial, riderId) : nullptr;
    if (!rider) {
        return;
    }
    change(*rider);
    Persist(*trial);
}

void TrialsService::SetTickets(std::string_view trialId, DataTag riderId, int count) {
    ChangeRider(trialId, riderId, [count](TrialRider& rider) { rider.Tickets = count; });
}

// The price looks the rider up at each use rather than holding a pointer, since Refresh may have
// replaced the trials in between. The id is copied because the view may not outlive this call, and
// the service must outlive the price, which holds `this`.
economy::Price TrialsService::TicketPrice(std::string_view trialId, DataTag riderId) {
    return {
        .Name = "a ticket of " + DataTags::NameOf(riderId),
        .Amount = 1,
        .From = {{
            .Held = [this, id = std::string(trialId), riderId]() -> Count* {
                const Trial* trial = Find(id);
                TrialRider* rider = trial ? FindRider(*trial, riderId) : nullptr;
                return rider ? &rider->Tickets : nullptr;
            },
            .Spent =
                [this, id = std::string(trialId)](Count) {
                    // Writes the trial as it stands and leaves the amount unused, as Held already
                    // gives access to the count itself.
                    if (const Trial* trial = Find(id)) {
                        Persist(*trial);
                    }
                },
        }},
    };
}

void TrialsService::AddTicket(std::string_view trialId, DataTag riderId) {
    const Trial* trial = Find(trialId);
    const TrialRider* rider = trial ? FindRider(*trial, riderId) : nullptr;
    // For an unknown trial or rider the 1 is not stored, because SetTickets fails the same lookup.
    SetTickets(trialId, riderId, rider ? (rider->Tickets + 1).Value() : 1);
}

void TrialsService::AddTicketForAdvert(std::string_view trialId, DataTag riderId) {
    // The ticket and the advert mark change together, so that a single write holds both.
    ChangeRider(trialId, riderId, [](TrialRider& rider) {
        ++rider.Tickets;
        rider.WatchedAd = true;
    });
}

bool TrialsService::TryClaimLadderReward(std::string_view trialId, std::string_view rewardId) {
    Trial* trial = Find(trialId);
    // Lets a claim count once: the first call records the id and returns true, a second finds it
    // and returns false without writing. Only the claim is recorded; no reward is handed out here.
    if (!trial || std::ranges::find(*trial->RewardsClaimed, rewardId) != trial->RewardsClaimed->end()) {
        return false;
    }
    trial->RewardsClaimed->emplace_back(rewardId);
    Persist(*trial);
    return true;
}

void TrialsService::SetTrialLadderRewardClaimed(std::string_view trialId, std::string_view rewardId) {
    if (Trial* trial = Find(trialId)) {
        trial->RewardsClaimed->emplace_back(rewardId);
        Persist(*trial);
    }
}

void TrialsService::SetTrialSelectedRider(std::string_view trialId, DataTag riderId) {
    if (Trial* trial = Find(trialId)) {
        trial->SelectedRider = riderId;
    }
}

// A rider chosen earlier wins. Otherwise the first unlocked rider with tickets is taken and
// remembered: with tickets of 0, 2 and 1 and all unlocked, that is the second.
DataTag TrialsService::GetSelectedRider(std::string_view trialId) {
    Trial* trial = Find(trialId);
    if (!trial) {
        return DataTag::None;
    }
    if (trial->SelectedRider != DataTag::None) {
        return trial->SelectedRider;
    }
    for (const TrialRider& rider : trial->Riders->All()) {
        if (rider.Tickets != 0 && _c.Riders.IsRiderUnlocked(rider.Id)) {
            trial->SelectedRider = rider.Id;
            return rider.Id;
        }
    }
    // This fallback is not remembered, so the next call searches again and can find a rider who
    // has gained tickets since.
    return trial->Riders->Empty() ? DataTag::None : trial->Riders->All().front().Id;
}

bool TrialsService::HasWatchedAdForRider(std::string_view trialId, DataTag riderId) const {
    const Trial* trial = Find(trialId);
    const TrialRider* rider = trial ? FindRider(*trial, riderId) : nullptr;
    return rider && rider->WatchedAd;
}

void TrialsService::SetWatchedAd(std::string_view trialId, DataTag riderId, bool watched) {
    ChangeRider(trialId, riderId, [watched](TrialRider& rider) { rider.WatchedAd = watched; });
}

// Never nullopt: without trials the list is empty.
std::optional<std::vector<AssetRef>> TrialsService::GetActiveBannerReferences() const {
    std::vector<AssetRef> banners;
    for (const Trial& trial : _trials) {
        banners.push_back(trial.Banner);
    }
    return banners;
}

std::optional<std::vector<AssetRef>> TrialsService::GetActiveBackgrounds() const {
    std::vector<AssetRef> backgrounds;
    for (const Trial& trial : _trials) {
        backgrounds.push_back(trial.Background);
    }
    return backgrounds;
}

bool TrialsService::HasUnseenTrials() const {
    const profile::PlayerDistrictProfile& districts = _c.Profiles.PlayerProfile().DistrictProfile();
    // An unseen trial counts only once its district is unlocked and that district's content is
    // available.
    return std::ranges::any_of(_trials, [&](const Trial& trial) {
        return districts.IsDistrictUnlocked(trial.District) && _c.RemoteContent.IsContentAvailable({trial.District}) &&
               !trial.WasSeen;
    });
}

void TrialsService::MarkTrialAsSeen(std::string_view trialId) {
    if (Trial* trial = Find(trialId)) {
        trial->WasSeen = true;
        Persist(*trial);
    }
}

bool TrialsService::TryRefreshTrials() {
    // While trials are locked the scheduler is not called at all. When it reports no change, the
    // list and the pointers into it stay as they are.
    if (!_c.Unlocks.IsUnlocked(DataTags::UnlockEntries::Trials) || !_c.Scheduler.ScheduleTrials()) {
        return false;
    }
    Refresh();
    return true;
}

std::optional<TimeSpan> TrialsService::TryGetTrialTimeSpan(std::int32_t timerId) {
    return _c.Scheduler.TryGetTrialTimeSpan(timerId);
}

} // namespace kestrel::trials
