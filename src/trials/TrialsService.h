/*
 * Declares the service that reads and changes the player's trials, along with its collaborators
 * and the errors it logs. Reading goes through the scheduler, which builds the trials from stored
 * data, while writing goes straight to the storage. Between the two, the service keeps the built
 * trials itself.
 */
#pragma once

#include "core/logging/Log.h"
#include "economy/riders/RiderService.h"
#include "economy/unlocks/UnlockService.h"
#include "net/content/RemoteContentService.h"
#include "trials/ITrialsService.h"
#include "trials/TrialScheduler.h"

namespace kestrel::trials {

// Built by Find for the log and not thrown, so its callers have to handle a null pointer instead.
class TrialNotFoundException : public Exception {
public:
    using Exception::Exception;
};
// Logged by FindRider in the same way, when the trial is known but the rider is not in it.
class TrialRiderNotFoundException : public Exception {
public:
    using Exception::Exception;
};

// Holds references only: copying it copies no service, and each object named here must outlive the
// TrialsService that keeps the copy.
struct TrialsCollaborators {
    ITrialStorage& Storage;
    ITrialScheduler& Scheduler;
    const economy::IRiderService& Riders;
    const net::IRemoteContentService& RemoteContent;
    profile::IProfileService& Profiles;
    const economy::IUnlockService& Unlocks;
};

class TrialsService final : public ITrialsService {
public:
    /// Schedules at once when trials are unlocked, then builds the trials in any case.
    TrialsService(TrialsCollaborators collaborators, core::Log log);

    std::vector<Trial> GetTrials() const override;
    std::optional<Trial> TryGetTrial(std::string_view trialId) const override;
    int GetProgress(std::string_view trialId) const override;
    void SetProgress(std::string_view trialId, int progress) override;
    int GetTickets(std::string_view trialId, DataTag riderId) const override;
    void SetTickets(std::string_view trialId, DataTag riderId, int count) override;
    // Not const, because the price gives its holder a way to change the ticket count.
    economy::Price TicketPrice(std::string_view trialId, DataTag riderId) override;
    void AddTicket(std::string_view trialId, DataTag riderId) override;
    void AddTicketForAdvert(std::string_view trialId, DataTag riderId) override;
    bool TryClaimLadderReward(std::string_view trialId, std::string_view rewardId) override;
    void SetTrialLadderRewardClaimed(std::string_view trialId, std::string_view rewardId) override;
    void SetTrialSelectedRider(std::string_view trialId, DataTag riderId) override;
    // Not const, because it may remember the rider it picks.
    DataTag GetSelectedRider(std::string_view trialId) override;
    bool HasWatchedAdForRider(std::string_view trialId, DataTag riderId) const override;
    void SetWatchedAd(std::string_view trialId, DataTag riderId, bool watched) override;
    std::optional<std::vector<AssetRef>> GetActiveBannerReferences() const override;
    std::optional<std::vector<AssetRef>> GetActiveBackgrounds() const override;
    bool HasUnseenTrials() const override;
    void MarkTrialAsSeen(std::string_view trialId) override;
    bool TryRefreshTrials() override;
    std::optional<TimeSpan> TryGetTrialTimeSpan(std::int32_t timerId) override;

private:
    void Refresh();
    // Null when the id is unknown, so each caller has to check before using the result.
    [[nodiscard]] Trial* Find(std::string_view trialId) const;
    [[nodiscard]] TrialRider* FindRider(const Trial& trial, DataTag riderId) const;
    /// Changes the rider's record, puts it back and writes the trial; nothing when trial or rider is unknown.
    void ChangeRider(std::string_view trialId, DataTag riderId, const std::function<void(TrialRider&)>& change);
    // Writes the trial as it is now, so it has to come after the change.
    void Persist(const Trial& trial);

    TrialsCollaborators _c;
    core::Log _log;
    /// In the order of the stored trials.
    std::vector<Trial> _trials;
};

} // namespace kestrel::trials
