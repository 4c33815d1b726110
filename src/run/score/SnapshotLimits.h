#pragma once

#include "profile/record/ProfileChecks.h"

namespace kestrel::gamedata {
struct Collection;
}

namespace kestrel::run {

struct CoinSackPickupConfig;
struct PlayerMovementConfig;
struct SecretStarPickUpConfig;
struct StatsConfig;

/// What the run plays by, for working out the most that one run gathers.
struct RunRates {
    const PlayerMovementConfig& Movement;
    const StatsConfig& Stats;
    const CoinSackPickupConfig& CoinSack;
    const SecretStarPickUpConfig& SecretStar;
    const gamedata::Collection& Data;
    int GlobalRunBonus = 1;
};

/// The most that a run can gather, by its own rates, so that a stored snapshot beyond it is known for no run's.
/// A run goes no faster than the top of its speed curve, and meets in each lane at most one pickup a metre, worth no
/// more than the richest coin under the coin doubler; its points are those of its distance and its pickups under the
/// largest multiplier that the riders and boards reach; its experience is its time's, or the first run's fixed award.
/// All of it is then taken `Margin` times over, so that no run that was played comes near it. A run lasts as long as
/// its clock, which adds frames of at most FrameTime::MaxDelta, can still count.
[[nodiscard]] profile::RunLimits MostARunGathers(const RunRates& rates);

inline constexpr double Margin = 4;

} // namespace kestrel::run
