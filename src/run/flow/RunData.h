#pragma once

#include "engine/base/Count.h"
#include "engine/base/OrderedMap.h"
#include "gamedata/DataTag.h"
#include "run/flow/GameState.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrel::run {

/// The counters of the current run. They are reset when the next run is prepared, so the screens between two runs
/// still read the last one.
struct RunData {
    OrderedMap<std::string, Count> AnalyticsPickedUpItems;
    run::GameMode GameMode = GameMode::None;
    DataTag Rider;
    DataTag CurrentDistrict; ///< Where the run started.
    std::string TrialId;
    float Time = 0; ///< Seconds of game time.
    float RunTime = 0;
    float HoverboardTime = 0;
    float Multiplier = 0;
    float MeanFPS = 0;
    float Low1PercentFPS = 0;
    float Low01PercentFPS = 0;
    Count LastMaxScore = 0; ///< The rider's high score before this run.
    Count Score = 0;
    Count XP = 0;
    float ScoreRunMultiplier = 0;
    Count Coins = 0;
    Count Keys = 0;
    Count TutorialStep = 0;
    Count StompedTimes = 0; ///< This and the bounces start from the profile's counts.
    Count BouncedTimes = 0;
    Count CoinBags = 0;
    Count Magnets = 0;
    Count CoinDoublers = 0;
    Count BoardTokens = 0;
    Count SecretStars = 0;
    Count Stompables = 0;
    Count RevivedWithKeysTimes = 0;
    Count RevivedWithAdsTimes = 0;
    Count HoverboardHits = 0; ///< Crashes that a board absorbed.
    Count DistanceRan = 0;
    Count BoardActivatedTimes = 0;
    Count DeathCount = 0;
    Count BouncyShields = 0;
    Count Batteries = 0;
    bool CoinPickedUp = false; ///< In a frame in which `Coins` changed.
    float GlobalBonusScore = 0;
    Count SteamVents = 0;
    float Speed = 0;

    [[nodiscard]] Count ReviveTotal() const { return RevivedWithKeysTimes + RevivedWithAdsTimes; }
    /// Keeps the frame rates, `LastMaxScore`, `XP` and `SteamVents`, which every run writes before it reads them.
    void Reset();
};

struct RunDataHistoryEntry {
    run::GameMode GameMode = GameMode::None;
    std::string TrialId;
    DataTag Rider;
    Count Score = 0;
    Count XP = 0;
    Count Coins = 0;
    Count Keys = 0;
    float DistanceRan = 0;
    float Timestamp = 0; ///< Real seconds since the application started.
};

/// The latest runs of this launch; a singleton of the default world.
class RunDataHistory {
public:
    static constexpr int DefaultSize = 10;

    RunDataHistory() = default;
    explicit RunDataHistory(int bufferSize) : _size(bufferSize > 0 ? bufferSize : DefaultSize) {}

    void AddEntry(const RunData& run);
    [[nodiscard]] std::optional<RunDataHistoryEntry> TryGetLastEntry() const;
    /// Oldest first.
    [[nodiscard]] const std::vector<RunDataHistoryEntry>& Entries() const { return _entries; }

private:
    std::vector<RunDataHistoryEntry> _entries;
    int _size = DefaultSize;
};

} // namespace kestrel::run
