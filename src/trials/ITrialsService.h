#pragma once

#include "economy/payments/Payment.h"
#include "trials/Trial.h"

#include <optional>

namespace kestrel::trials {

/// The one place where the player's trials are read and changed. Every change of stored state writes the profile at
/// once. An unknown trial or rider is logged and fails the operation; nothing throws. Main thread only.
class ITrialsService {
public:
    virtual ~ITrialsService() = default;

    [[nodiscard]] virtual std::vector<Trial> GetTrials() const = 0;
    [[nodiscard]] virtual std::optional<Trial> TryGetTrial(std::string_view trialId) const = 0;
    [[nodiscard]] virtual int GetProgress(std::string_view trialId) const = 0;
    /// The previous progress becomes the old progress, or the new one when it falls below the previous.
    virtual void SetProgress(std::string_view trialId, int progress) = 0;
    [[nodiscard]] virtual int GetTickets(std::string_view trialId, DataTag riderId) const = 0;
    virtual void SetTickets(std::string_view trialId, DataTag riderId, int count) = 0;
    /// One ticket of the rider, for economy::Pay to take; the profile is written as it is taken. A trial or rider
    /// that is not there holds no ticket.
    [[nodiscard]] virtual economy::Price TicketPrice(std::string_view trialId, DataTag riderId) = 0;
    /// Pays one ticket through TicketPrice; false, and nothing written, when the rider has no ticket left.
    bool TryUseTicket(std::string_view trialId, DataTag riderId) {
        return economy::Pay(
                   {.Refused = "The ticket is not taken", .Prices = {TicketPrice(trialId, riderId)}, .Save = [] {}},
                   Log::Null) == economy::PaymentOutcome::Paid;
    }
    virtual void AddTicket(std::string_view trialId, DataTag riderId) = 0;
    /// The ticket that the rider's advert pays for, and the mark that the advert was watched, in one write: apart, a
    /// kill between them let the advert pay again.
    virtual void AddTicketForAdvert(std::string_view trialId, DataTag riderId) = 0;
    /// Records the step as claimed, once; grants nothing: the caller grants its rewards.
    virtual bool TryClaimLadderReward(std::string_view trialId, std::string_view rewardId) = 0;
    virtual void SetTrialLadderRewardClaimed(std::string_view trialId, std::string_view rewardId) = 0;
    /// In memory only.
    virtual void SetTrialSelectedRider(std::string_view trialId, DataTag riderId) = 0;
    /// The chosen rider; else the first unlocked one with tickets, which becomes the chosen one; else the first.
    [[nodiscard]] virtual DataTag GetSelectedRider(std::string_view trialId) = 0;
    [[nodiscard]] virtual bool HasWatchedAdForRider(std::string_view trialId, DataTag riderId) const = 0;
    virtual void SetWatchedAd(std::string_view trialId, DataTag riderId, bool watched) = 0;
    /// Nothing at all, not an empty list, when trials are switched off.
    [[nodiscard]] virtual std::optional<std::vector<AssetRef>> GetActiveBannerReferences() const = 0;
    [[nodiscard]] virtual std::optional<std::vector<AssetRef>> GetActiveBackgrounds() const = 0;
    [[nodiscard]] virtual bool HasUnseenTrials() const = 0;
    virtual void MarkTrialAsSeen(std::string_view trialId) = 0;
    /// Schedules and, when that changed the stored trials, rebuilds them; true when it rebuilt.
    virtual bool TryRefreshTrials() = 0;
    /// By the trial's timer id (`TrialTimerId` of its id).
    [[nodiscard]] virtual std::optional<TimeSpan> TryGetTrialTimeSpan(std::int32_t timerId) = 0;
};

/// Stands in while trials are switched off: no trial, and no change.
class NullTrialsService : public ITrialsService {
public:
    std::vector<Trial> GetTrials() const override { return {}; }
    std::optional<Trial> TryGetTrial(std::string_view) const override { return std::nullopt; }
    int GetProgress(std::string_view) const override { return 0; }
    void SetProgress(std::string_view, int) override {}
    int GetTickets(std::string_view, DataTag) const override { return 0; }
    void SetTickets(std::string_view, DataTag, int) override {}
    economy::Price TicketPrice(std::string_view, DataTag) override { return {.Name = "a ticket", .Amount = 1}; }
    void AddTicket(std::string_view, DataTag) override {}
    void AddTicketForAdvert(std::string_view, DataTag) override {}
    bool TryClaimLadderReward(std::string_view, std::string_view) override { return false; }
    void SetTrialLadderRewardClaimed(std::string_view, std::string_view) override {}
    void SetTrialSelectedRider(std::string_view, DataTag) override {}
    DataTag GetSelectedRider(std::string_view) override { return DataTag::None; }
    bool HasWatchedAdForRider(std::string_view, DataTag) const override { return false; }
    void SetWatchedAd(std::string_view, DataTag, bool) override {}
    std::optional<std::vector<AssetRef>> GetActiveBannerReferences() const override { return std::nullopt; }
    std::optional<std::vector<AssetRef>> GetActiveBackgrounds() const override { return std::nullopt; }
    bool HasUnseenTrials() const override { return false; }
    void MarkTrialAsSeen(std::string_view) override {}
    bool TryRefreshTrials() override { return false; }
    std::optional<TimeSpan> TryGetTrialTimeSpan(std::int32_t) override { return std::nullopt; }
};

} // namespace kestrel::trials
