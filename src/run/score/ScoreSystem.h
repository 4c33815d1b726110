#pragma once

#include "run/flow/SharedData.h"
#include "run/player/MovementComponents.h"
#include "run/score/ScoreComponents.h"
#include "run/score/StatsConfig.h"

namespace kestrel::economy {
class IUpgradeService;
}

namespace kestrel::run {

struct SecretStarPickedUp;

/// Turns distance and pickups into score and multiplier. What is shown as a flying widget counts only once that widget
/// has landed; until then it is a feedback entity, and the end of the run credits those that are left. While the rider
/// is dying nothing is taken or credited.
class ScoreSystem final : public IEcsInitSystem, public IEcsRunSystem, public IEcsDestroySystem {
public:
    ScoreSystem(std::shared_ptr<StatsConfig> config, economy::IUpgradeService& upgradeService)
        : _config(std::move(config)), _upgradeService(upgradeService) {}

    void Init(EcsSystems&) override;
    void Run(EcsSystems&) override;
    void Destroy(EcsSystems&) override;

private:
    void ScoreBoard(RunStatsComponent& stats);
    void ScoreDistance(RunStatsComponent& stats);
    void ScorePickups(RunStatsComponent& stats);
    void ScoreStunts(RunStatsComponent& stats);
    void CreditLandedWidgets(RunStatsComponent& stats);

    /// Counts and scores each event of this type.
    template <class Event>
    void ScoreEach(RunStatsComponent& stats, Count& counter, const ScoreStat& stat);
    /// A power-up also gets a widget of its own.
    void ScoreTimes(int times, RunStatsComponent& stats, Count& counter, const ScoreStat& stat, DataTag powerup = {});
    void OnScore(RunStatsComponent& stats, const ScoreStat& stat);
    void OnSecretStar(const SecretStarPickedUp& star);
    template <class Feedback>
    Entity AddFeedback(Feedback feedback);

    EcsShared<SharedData> _shared{this};
    EcsFilter<RunStatsComponent> _stats{this};
    EcsFilter<TriggerFeedbackComponent> _feedbacks{this};
    EcsFilter<Player, Dying> _dying{this};
    std::shared_ptr<StatsConfig> _config;
    economy::IUpgradeService& _upgradeService;
};

} // namespace kestrel::run
