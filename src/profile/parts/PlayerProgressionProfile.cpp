/*
 * Credits runs, experience, stars and ladder claims to the stored progression. An unfinished run
 * is kept only as a snapshot, which AddIncompleteRun can credit later; finished runs and trials
 * are credited at once and clear it. Sums saturate, so a huge stored amount stays at the limit
 * instead of overflowing.
 */
#include "profile/parts/PlayerProgressionProfile.h"

namespace kestrel::profile {
namespace {

bool Holds(const auto& list, const auto& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

// With 120 experience and 100 consumed, 20 carry over into the next level. Raises no event itself;
// PlayerLevelService does that.
void PlayerProgressionProfile::LevelUp(int consumedXp) {
    SetXp(SaturatingDifference(XP(), consumedXp));
    SetLevel(SaturatingSum(Level(), 1));
}

DataTag PlayerProgressionProfile::Character() const {
    return _record.Character == DataTag::None ? ProfileDefaults::Rider : _record.Character;
}

bool PlayerProgressionProfile::HasAcquiredStar(DataTag tag) {
    IsDirty |= !_record.SecretStarProfiles;
    return EntryOr(_record.SecretStarProfiles, {.Id = tag}).WasSeen;
}

void PlayerProgressionProfile::UnlockStar(DataTag tag) {
    EntryOrAdd(Change().SecretStarProfiles, {.Id = tag}).IsUnlocked = true;
}

void PlayerProgressionProfile::SetStarSeen(DataTag tag) {
    EntryOrAdd(Change().SecretStarProfiles, {.Id = tag}).WasSeen = true;
}

// Adds the rider's entry and list when missing, even for a mere query, because it returns a
// reference into the record. It does not mark the profile, so ClaimRiderLadderReward sets IsDirty
// itself.
std::vector<std::string>& PlayerProgressionProfile::RiderClaims(DataTag rider) const {
    return Present(EntryOrAdd(_record.RiderLaddersClaimed, {.Id = rider}).LadderClaimedRewards);
}

bool PlayerProgressionProfile::IsRiderLadderRewardClaimed(DataTag rider, std::string_view rewardId) const {
    return Holds(RiderClaims(rider), rewardId);
}

void PlayerProgressionProfile::ClaimRiderLadderReward(DataTag rider, std::string rewardId) {
    RiderClaims(rider).push_back(std::move(rewardId));
    IsDirty = true;
}

bool PlayerProgressionProfile::IsPlayerLadderRewardClaimed(std::string_view rewardId) const {
    return Holds(GetPlayerLadderClaimedRewards(), rewardId);
}

void PlayerProgressionProfile::ClaimPlayerLadderReward(std::string rewardId) {
    Present(Change().PlayerLadderClaimed).push_back(std::move(rewardId));
}

bool PlayerProgressionProfile::WasUnlockSeen(DataTag id) const {
    return Holds(Present(_record.UnlocksSeen), id);
}

void PlayerProgressionProfile::AddUnlockSeen(DataTag id) {
    if (!WasUnlockSeen(id)) {
        // Can use the list directly because WasUnlockSeen has just made it present through
        // Present(). The profile is not marked, so the id is saved with the next write that
        // something else causes.
        _record.UnlocksSeen->push_back(id);
    }
}

// Each call for a running run overwrites the previous snapshot and credits nothing. No experience
// is added here, even when the run is finished.
void PlayerProgressionProfile::Update(const RunTotals& run, bool isRunFinished) {
    if (!isRunFinished) {
        Change().IncompleteRun = run.Core;
        return;
    }
    // Keeps the furthest step: with 5 stored, a run that reports 3 leaves it at 5.
    SetTutorialStep(std::max<int>(TutorialStep(), run.TutorialStep));
    CreditCounters(run);
    CreditEndlessRun(run.Core);
}

// Counts towards TrialRuns, not Runs, and leaves the character's highscore alone.
void PlayerProgressionProfile::UpdateTrial(const RunTotals& run) {
    SetTrialRuns(SaturatingSum(TrialRuns(), 1));
    CreditCounters(run);
    CreditWallet(run.Core);
}

void PlayerProgressionProfile::AddIncompleteRun(const RunLimits& limits, const Log& logger) {
    // Checked before anything is credited, so an impossible snapshot is dropped whole, not in
    // part.
    if (const auto impossible = ImpossibleInSnapshot(_record.IncompleteRun, limits)) {
        logger.Warning(fmt::format("Stored profile: incompleteRun holds {}, dropped uncredited", *impossible));
        Change().IncompleteRun = {};
        return;
    }
    // Must be a copy: CreditWallet clears the stored snapshot before it reads the coins and keys.
    // A snapshot without any time holds no run and is skipped.
    if (const CoreRunData run = _record.IncompleteRun; run.Time > 0) {
        AddXp(run.XP, XpSource::Game);
        CreditEndlessRun(run);
    }
}

void PlayerProgressionProfile::CreditEndlessRun(const CoreRunData& run) {
    SetRuns(SaturatingSum(Runs(), 1));
    SetCurrentCharacterHighscore(std::max<int>(CurrentCharacterHighscore(), run.Score));
    CreditWallet(run);
}

void PlayerProgressionProfile::CreditWallet(const CoreRunData& run) {
    // A snapshot that outlived its run would be credited again at the next start.
    Change().IncompleteRun = {};
    _currency.SetCoins(SaturatingSum(_currency.Coins(), run.Coins));
    _currency.SetKeys(SaturatingSum(_currency.Keys(), run.Keys));
}

void PlayerProgressionProfile::CreditCounters(const RunTotals& run) {
    // A run starts from the stored counts of bounces and stomps, so its own replace them.
    SetBouncedTimes(run.BouncedTimes);
    // With 40 stomps stored, a run that reports 43 sets 43. Board activations count from zero in
    // each run, so 10 stored and 2 new make 12.
    SetStompedTimes(run.StompedTimes);
    SetBoardActivatedTimes(SaturatingSum(BoardActivatedTimes(), run.BoardActivatedTimes));
}

} // namespace kestrel::profile
