#pragma once

#include "engine/ecs/Entity.h"
#include "gamedata/DataTag.h"

#include <span>
#include <string_view>

namespace kestrel::engine {
class EcsWorld;
} // namespace kestrel::engine

namespace kestrel::core {
class Events;
} // namespace kestrel::core

namespace kestrel::run {

struct RunData;
struct RunStatsComponent;
struct ScoreStat;
struct StatsConfig;

/// Seconds left of a power-up, and in all.
struct PowerUpTime {
    float Left = 0;
    float Duration = 0;
};

/// A power-up that the rider holds for a while once collected. What lists the power-ups (the run display's bars, the
/// driver's status, the run's counts and score, the collected items of analytics) walks `PowerUps()`, so that a new
/// one is a row there. What each one does stays in its own systems.
struct PowerUp {
    DataTag Tag;                     ///< Its pickup, and its bar and widget on the run display.
    std::string_view Name;           ///< As the driver reports it.
    std::string_view AnalyticsName;  ///< Its key among the run's collected items.
    Count RunStatsComponent::* Stat; ///< Collected in this run.
    Count RunData::* RunCount;       ///< The same count, as the run's record keeps it.
    ScoreStat StatsConfig::* Score;  ///< What each one collected scores.
    /// Marks the rider when one was collected in this frame, for the system that applies it.
    void (*MarkCollected)(EcsWorld& world, Entity player);
    /// How many were collected in this frame, by the events of the systems that applied them.
    int (*CollectedNow)(const Events& events);
    /// Whether the rider holds it now.
    bool (*Held)(EcsWorld& world, Entity player);
    /// What its bar shows; null when the run display has no bar of its own for it to update.
    PowerUpTime (*Time)(EcsWorld& world, Entity player);
};

/// In the order in which the driver reports them.
[[nodiscard]] std::span<const PowerUp> PowerUps();

} // namespace kestrel::run
