/*
 * Works out upper bounds for what one run can gather. MostARunGathers combines the highest speed,
 * the richest pickup and the largest multiplier into gains per second, and adds a second set for
 * what may arrive at once in a run of any length. The helpers take maxima, with floors where a
 * missing or small setting would otherwise pull a bound too low.
 */
#include "run/score/SnapshotLimits.h"

#include "engine/base/FrameLoop.h"
#include "gamedata/Collection.h"
#include "run/pickups/PickupConfigs.h"
#include "run/player/Lanes.h"
#include "run/player/PlayerMovementConfig.h"
#include "run/score/StatsConfig.h"

namespace kestrel::run {
namespace {

constexpr double CoinDoubler = 2;
// Both end indices are lanes, hence the + 1: indices from -1 to 1 would make 3 lanes.
constexpr int LaneCount = Lanes::IndexMax - Lanes::IndexMin + 1;

double TopSpeed(const PlayerMovementConfig& movement) {
    // The curve may rise above its end on the way, so it is read along its whole length.
    constexpr int Samples = 256;
    double top = std::max({movement.SpeedStart, movement.SpeedEnd, movement.RewindSpeed});
    // Both ends are read, which makes 257 readings. The cast to float matters, as an integer
    // division would give 0 for all but the last.
    for (int sample = 0; sample <= Samples; ++sample) {
        const float along = Lerp(movement.SpeedStart, movement.SpeedEnd, static_cast<float>(sample) / Samples);
        top = std::max<double>(top, movement.RemapVelocityOnCurve(along));
    }
    return top;
}

double LargestStep(std::span<const gamedata::UpgradeStep> steps) {
    double largest = 1;
    for (const gamedata::UpgradeStep& step : steps) {
        largest = std::max<double>(largest, step.Multiplier);
    }
    return largest;
}

double LargestMultiplier(const RunRates& rates) {
    double rider = 1;
    for (const gamedata::Rider& each : rates.Data.Riders.Riders) {
        rider = std::max(rider, LargestStep(each.RiderUpgradeSteps));
    }
    double board = LargestStep(rates.Data.BoardCollection.DefaultBoard.UpgradeSteps);
    for (const gamedata::BoardData& each : rates.Data.BoardCollection.Boards) {
        board = std::max(board, LargestStep(each.UpgradeSteps));
    }
    const double star = std::max(rates.SecretStar.Multiplier, 1);
    // Rider and board are added because ScoreSystem gathers them in one additive sum; the star's
    // factor is applied twice. Rider 5, board 3, on-board 1 and star 2 give (5 + 3 + 1) * 2 * 2 =
    // 36.
    return (rider + board + std::max<double>(rates.Stats.MultiplierOnBoard, 1)) * star * star;
}

double RichestPickupScore(const StatsConfig& stats) {
    double richest = 0;
    for (const ScoreStat* stat : {&stats.ScorePerCoin, &stats.ScorePerCoinSack, &stats.ScorePerBoardCharge,
                                  &stats.ScorePerBuriedItem, &stats.ScorePerMagnet, &stats.ScorePerCoinDoubler,
                                  &stats.ScorePerBouncyShield, &stats.ScorePerBattery, &stats.ScorePerBubble}) {
        richest = std::max<double>(richest, std::abs(stat->Value));
    }
    return richest;
}

/// The first time at which the run's clock no longer moves when the longest frame is added to it.
float ClockStops() {
    float seconds = 1;
    // Floats lie further apart as they grow, until a frame is less than half a gap and rounds
    // away. For a float frame of 0.1 s that would be at 2097152 s, where the gap is 0.25.
    while (seconds + FrameTime::MaxDelta != seconds) {
        seconds *= 2;
    }
    return seconds;
}

} // namespace

profile::RunLimits MostARunGathers(const RunRates& rates) {
    const double metresPerSecond = TopSpeed(rates.Movement);
    const double coinWorth = std::max(rates.CoinSack.CoinWorth, 1) * CoinDoubler;
    const double multiplier = LargestMultiplier(rates);
    // With 0.1 points per metre, no global bonus, 3 lanes, a richest pickup of 150 and coins of 3
    // points worth 2, this is 0.1 + 3 * max(150, 6) = 450.1.
    const double pointsPerMetre =
        rates.Stats.ScoreRunMultiplier * std::max(rates.GlobalRunBonus, 1) +
        LaneCount * std::max(RichestPickupScore(rates.Stats), rates.Stats.ScorePerCoin.Value * coinWorth);
    const auto& levels = rates.Data.LevelProgression.LevelSteps;
    // The check for an empty list is needed because front() on one is undefined.
    const double firstRun = (levels.empty() ? 0.0 : levels.front().XPRequired) + rates.Stats.FirstRunSpillOver;
    const double sack = static_cast<double>(std::max(rates.CoinSack.Count, 0)) * coinWorth;

    profile::RunLimits limits;
    limits.LongestSeconds = ClockStops();
    limits.PerSecond = {
        .Score = Margin * metresPerSecond * pointsPerMetre * multiplier,
        .Coins = Margin * metresPerSecond * LaneCount * coinWorth,
        .Keys = Margin * metresPerSecond * LaneCount,
        .XP = Margin * std::max(rates.Stats.ScoreXPMultiplier, 0.0f),
    };
    // What may land at once: a sack's coins and points, and the first run's experience.
    limits.AnyLength = {
        .Score = Margin * (sack * rates.Stats.ScorePerCoin.Value + RichestPickupScore(rates.Stats)) * multiplier,
        .Coins = Margin * sack,
        .Keys = Margin,
        .XP = Margin * std::max(firstRun, 1.0),
    };
    return limits;
}

} // namespace kestrel::run
