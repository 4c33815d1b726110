#pragma once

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
    OrderedMap<std::string, int> AnalyticsPickedUpItems;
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
    int LastMaxScore = 0; ///< The rider's high score before this run.
    int Score = 0;
    int XP = 0;
    float ScoreRunMultiplier = 0;
    int Coins = 0;
    int Keys = 0;
    int TutorialStep = 0;
    int StompedTimes = 0; ///< This and the bounces start from the profile's counts.
    int BouncedTimes = 0;
    int CoinBags = 0;
    int Magnets = 0;
    int CoinDoublers = 0;
    int BoardTokens = 0;
    int SecretStars = 0;
    int Stompables = 0;
    int RevivedWithKeysTimes = 0;
    int RevivedWithAdsTimes = 0;
    int HoverboardHits = 0; ///< Crashes that a board absorbed.
    int DistanceRan = 0;
    int BoardActivatedTimes = 0;
    int DeathCount = 0;
    int BouncyShields = 0;
    int Batteries = 0;
    bool CoinPickedUp = false; ///< In a frame in which `Coins` changed.
    float GlobalBonusScore = 0;
    int SteamVents = 0;
    float Speed = 0;

    [[nodiscard]] int ReviveTotal() const { return RevivedWithKeysTimes + RevivedWithAdsTimes; }
    /// Keeps the frame rates, `LastMaxScore`, `XP` and `SteamVents`, which every run writes before it reads them.
    void Reset();
};

struct RunDataHistoryEntry {
    run::GameMode GameMode = GameMode::None;
    std::string TrialId;
    DataTag Rider;
    int Score = 0;
    int XP = 0;
    int Coins = 0;
    int Keys = 0;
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
