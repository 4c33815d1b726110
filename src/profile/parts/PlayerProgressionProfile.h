#pragma once

#include "profile/parts/ItemParts.h"
#include "profile/parts/WalletParts.h"
#include "profile/record/ProfileChecks.h"

namespace kestrel::profile {

enum class XpSource { Game, RiderUpgrade, DailyMission, BoardUpgrade };
BOOST_DESCRIBE_ENUM(XpSource, Game, RiderUpgrade, DailyMission, BoardUpgrade)

/// What the profile takes from a run.
struct RunTotals {
    CoreRunData Core;
    Count TutorialStep = 0;
    Count BouncedTimes = 0;
    Count StompedTimes = 0;
    Count BoardActivatedTimes = 0;

    /// From the run's own record, which lives a layer above.
    [[nodiscard]] static RunTotals Of(const auto& run) {
        return {{run.Time, run.Score, run.Coins, run.Keys, run.XP},
                run.TutorialStep,
                run.BouncedTimes,
                run.StompedTimes,
                run.BoardActivatedTimes};
    }
};

/// The player's progress, and the place where runs are credited.
class PlayerProgressionProfile : public ProfilePart<ProgressionProfile> {
public:
    static constexpr int GlobalRunBonusBaseValue = 1;

    PlayerProgressionProfile(ProgressionProfile& record, PlayerCurrencyProfile& currency, PlayerRidersProfile& riders)
        : ProfilePart(record), _currency(currency), _riders(riders) {}

    [[nodiscard]] int TutorialStep() const { return _record.TutorialStep; }
    [[nodiscard]] int Runs() const { return _record.Runs; }
    [[nodiscard]] int TrialRuns() const { return _record.TrialRuns; }
    [[nodiscard]] int BouncedTimes() const { return _record.BouncedTimes; }
    [[nodiscard]] int BoardActivatedTimes() const { return _record.BoardActivatedTimes; }
    [[nodiscard]] int StompedTimes() const { return _record.StompedTimes; }
    void SetTutorialStep(int value) { Change().TutorialStep = value; }
    void SetRuns(int value) { Change().Runs = value; }
    void SetTrialRuns(int value) { Change().TrialRuns = value; }
    void SetBouncedTimes(int value) { Change().BouncedTimes = value; }
    void SetBoardActivatedTimes(int value) { Change().BoardActivatedTimes = value; }
    void SetStompedTimes(int value) { Change().StompedTimes = value; }

    /// Change these through IPlayerLevelService, which tells its listeners.
    [[nodiscard]] int XP() const { return _record.XP; }
    [[nodiscard]] int Level() const { return _record.Level; }
    void SetXp(int value) { Change().XP = value; }
    void AddXp(int value, XpSource) { SetXp(SaturatingSum(XP(), value)); }
    void SetLevel(int value) { Change().Level = value; }
    void LevelUp(int consumedXp);

    [[nodiscard]] DataTag Character() const;
    void SetCharacter(DataTag rider) { Change().Character = rider; }
    [[nodiscard]] int GlobalRunBonus() const { return SaturatingSum(_record.GlobalRunBonus, GlobalRunBonusBaseValue); }
    void SetGlobalRunBonus(int value) {
        Change().GlobalRunBonus = SaturatingDifference(value, GlobalRunBonusBaseValue);
    }
    [[nodiscard]] int CurrentCharacterHighscore() const { return _riders.GetHighscore(Character()); }
    void SetCurrentCharacterHighscore(int score) { _riders.SetHighscore(Character(), score); }

    bool HasAcquiredStar(DataTag tag);
    void UnlockStar(DataTag tag);
    void SetStarSeen(DataTag tag);

    /// The reference lasts until another rider's ladder is first asked for.
    const std::vector<std::string>& GetRiderLadderClaimedRewards(DataTag rider) const { return RiderClaims(rider); }
    [[nodiscard]] bool IsRiderLadderRewardClaimed(DataTag rider, std::string_view rewardId) const;
    void ClaimRiderLadderReward(DataTag rider, std::string rewardId);
    const std::vector<std::string>& GetPlayerLadderClaimedRewards() const {
        return Present(_record.PlayerLadderClaimed);
    }
    [[nodiscard]] bool IsPlayerLadderRewardClaimed(std::string_view rewardId) const;
    void ClaimPlayerLadderReward(std::string rewardId);
    /// Both leave the part unmarked: the emptied lists reach the file with the next write that something else causes.
    void ClearPlayerLadderClaims() { Present(_record.PlayerLadderClaimed).clear(); }
    void ClearRiderLadderClaims(DataTag rider) { RiderClaims(rider).clear(); }

    [[nodiscard]] bool WasUnlockSeen(DataTag id) const;
    /// Saved with the next write that something else causes.
    void AddUnlockSeen(DataTag id);

    /// Credits a finished endless run, experience apart; for an unfinished one, only stores a snapshot of it.
    void UpdateFromRun(const auto& runData, bool isRunFinished) { Update(RunTotals::Of(runData), isRunFinished); }
    void UpdateFromTrialRun(const auto& runData) { UpdateTrial(RunTotals::Of(runData)); }
    /// Credits the snapshot that a stopped game left behind, as one finished endless run, when a run could have
    /// gathered it; otherwise drops it uncredited, with one warning that names what was impossible.
    void AddIncompleteRun(const RunLimits& limits = {}, const Log& logger = Log::Null);

private:
    void Update(const RunTotals& run, bool isRunFinished);
    void UpdateTrial(const RunTotals& run);
    void CreditEndlessRun(const CoreRunData& run);
    void CreditWallet(const CoreRunData& run);
    void CreditCounters(const RunTotals& run);
    std::vector<std::string>& RiderClaims(DataTag rider) const;

    PlayerCurrencyProfile& _currency;
    PlayerRidersProfile& _riders;
};

} // namespace kestrel::profile
