/*
 * Scores a run on one stats entity that Init creates, Run updates and Destroy removes. Events from
 * the shared data pass through the Score methods to OnScore, which either adds points at once or
 * makes a feedback entity that carries them. Such an entity waits until its IsCompleted flag is
 * set from outside this class; CreditLandedWidgets then adds its value to the stats and deletes
 * it. Destroy adds the points of the widgets that are left straight to the run data.
 */
#include "run/score/ScoreSystem.h"

#include "economy/upgrades/UpgradeService.h"
#include "gamedata/DataTags.h"
#include "profile/PlayerProfile.h"
#include "run/boards/BoardComponents.h"
#include "run/flow/RunEvents.h"
#include "run/perks/PerkEvents.h"
#include "run/pickups/PickupEvents.h"
#include "run/pickups/PowerUps.h"

namespace kestrel::run {

// Both multipliers start at 1 because points are scaled by their product. An upgrade step for the
// rider's level replaces the additive 1 instead of adding to it, so a step of 5 starts the run at
// 5 * 1 = 5.
void ScoreSystem::Init(EcsSystems&) {
    auto& stats =
        World().Add(World().NewEntity(), RunStatsComponent{.AdditiveMultiplier = 1, .MultiplicativeMultiplier = 1});
    const int level = _shared->Profile->RidersProfile().GetRiderLevel(_shared->Run.Rider);
    if (const auto step = _upgradeService.GetSelectedUpgradableRider().TryGetUpgradeStepForLevel(level)) {
        stats.AdditiveMultiplier = static_cast<float>(step->Multiplier);
    }
}

void ScoreSystem::Run(EcsSystems&) {
    const bool dying = !_dying.Empty();
    for (const Entity entity : _stats) {
        auto& stats = _stats.Get<RunStatsComponent>(entity);
        // Board changes are taken even while dying: a board deactivated then must still give its
        // multiplier back, or it would stay in the sum after a revive.
        ScoreBoard(stats);
        // The run's data stands still while the rider is dying, so what is taken then is not counted, and widgets
        // that land wait: a revive credits them, and so does the end of the run.
        if (dying) {
            continue;
        }
        ScoreDistance(stats);
        ScorePickups(stats);
        ScoreStunts(stats);
        // Crediting comes last, so a multiplier that lands in this frame raises points only from
        // the next frame on.
        CreditLandedWidgets(stats);
    }
}

void ScoreSystem::Destroy(EcsSystems&) {
    // The score is the one that the run's data last took, with the widgets still in flight: the same figure for the
    // run-over screen, the high score and the ladders.
    RunData& run = _shared->Run;
    for (const Entity entity : World().Filter<ScoreFeedbackComponent>()) {
        // Multiplier and secret star widgets have a BaseValue of 0, so they add nothing here and
        // are just deleted.
        run.Score = SaturatingSum(run.Score, FloorToInt(World().Get<ScoreFeedbackComponent>(entity).Value()));
        World().DelEntity(entity);
    }
    for (const Entity entity : _stats) {
        World().DelEntity(entity);
    }
}

// The multiplier arrives by widget but is taken back at once. With 3 from the rider and 2 from the
// board, the sum goes to 5 on landing and back to 3 on deactivation. If the board ends before the
// landing, the sum dips to 1 until the widget restores 3.
void ScoreSystem::ScoreBoard(RunStatsComponent& stats) {
    for (const BoardStateChangeEvent change : _shared->Events.All<BoardStateChangeEvent>()) {
        for (const Entity player : World().Filter<BoardConfigComponent>()) {
            const float multiplier = World().Get<BoardConfigComponent>(player).Multiplier;
            if (change.State == BoardState::Riding) {
                AddFeedback(ScoreFeedbackComponent{.FeedbackType = ScoreFeedbackType::Multiplier,
                                                   .AdditiveMultiplier = multiplier});
            } else if (change.State == BoardState::Deactivated && change.ChargeState != ChargeState::Disabled) {
                stats.AdditiveMultiplier -= multiplier;
            }
        }
    }
}

void ScoreSystem::ScoreDistance(RunStatsComponent& stats) {
    RunData& run = _shared->Run;
    for (const PositionChangedEvent moved : _shared->Events.All<PositionChangedEvent>()) {
        const float points = moved.PositionOffset.z * run.ScoreRunMultiplier;
        OnScore(stats, {points});
        // The bonus uses the multiplier held in the run data, not the stats.Multiplier() that
        // OnScore applies.
        run.GlobalBonusScore += points * run.Multiplier;
    }
}

void ScoreSystem::ScorePickups(RunStatsComponent& stats) {
    for (const CoinPickedUp coins : _shared->Events.All<CoinPickedUp>()) {
        stats.Coins = SaturatingSum(stats.Coins, coins.Amount);
        // The whole amount is scored in one silent step: 5 coins at 3 points give 15 before the
        // multiplier, and no widget.
        OnScore(stats, _config->ScorePerCoin.SilentFromAmount(static_cast<float>(coins.Amount)));
    }
    ScoreEach<CoinSackPickedUp>(stats, stats.CoinBags, _config->ScorePerCoinSack);
    ScoreEach<BoardChargePickupedUp>(stats, stats.BoardTokens, _config->ScorePerBoardCharge.SilentFromAmount(1));
    ScoreEach<BurriedItemPickedUp>(stats, stats.Stompables, _config->ScorePerBuriedItem);
    for (const SecretStarPickedUp star : _shared->Events.All<SecretStarPickedUp>()) {
        ++stats.SecretStars;
        OnSecretStar(star);
    }
    for (const PowerUp& powerUp : PowerUps()) {
        // Stat and Score are member pointers, so each power-up picks its own counter and its own
        // config entry.
        ScoreTimes(powerUp.CollectedNow(_shared->Events), stats, stats.*powerUp.Stat, (*_config).*powerUp.Score,
                   powerUp.Tag);
    }
}

void ScoreSystem::ScoreStunts(RunStatsComponent& stats) {
    stats.SteamVents += _shared->Events.Count<ForceJumpActivated>();
    for (const BubbleBounced bubble : _shared->Events.All<BubbleBounced>()) {
        ++stats.Bubbles;
        ScoreStat stat = _config->ScorePerBubble;
        // The event sets the points, while the config still decides how the widget is shown.
        stat.Value = bubble.Score;
        OnScore(stats, stat);
    }
    for (const ScoreEvent bonus : _shared->Events.All<ScoreEvent>()) {
        OnScore(stats, {static_cast<float>(bonus.Score)});
    }
}

void ScoreSystem::CreditLandedWidgets(RunStatsComponent& stats) {
    for (const Entity entity : _feedbacks) {
        if (!_feedbacks.Get<TriggerFeedbackComponent>(entity).IsCompleted) {
            continue;
        }
        // Power-up widgets carry no ScoreFeedbackComponent, so landing only deletes them.
        if (const auto* feedback = World().Find<ScoreFeedbackComponent>(entity)) {
            if (feedback->FeedbackType == ScoreFeedbackType::Score) {
                stats.Score += feedback->Value();
            } else {
                stats.AdditiveMultiplier += feedback->AdditiveMultiplier;
                // A board's widget leaves its multiplicative part at 0; the floor of 1 keeps that
                // from wiping out the product.
                stats.MultiplicativeMultiplier *= std::max(feedback->MultiplicativeMultiplier, 1.0f);
            }
        }
        World().DelEntity(entity);
    }
}

template <class Event>
void ScoreSystem::ScoreEach(RunStatsComponent& stats, Count& counter, const ScoreStat& stat) {
    ScoreTimes(_shared->Events.Count<Event>(), stats, counter, stat);
}

void ScoreSystem::ScoreTimes(int times, RunStatsComponent& stats, Count& counter, const ScoreStat& stat,
                             DataTag powerup) {
    // Items are scored one by one, so three of them make three widgets. A count of zero does
    // nothing.
    for (int left = times; left > 0; --left) {
        ++counter;
        OnScore(stats, stat);
        if (powerup != DataTag()) {
            AddFeedback(PowerupFeedbackComponent{powerup});
        }
    }
}

void ScoreSystem::OnScore(RunStatsComponent& stats, const ScoreStat& stat) {
    // A widget keeps the multipliers of the moment of pickup and rounds up: 25 points at 1.5 * 1
    // land as 38, even if the multiplier has changed since. The silent path adds 37.5 unrounded.
    if (stat.ShowScoreWidget) {
        AddFeedback(ScoreFeedbackComponent{ScoreFeedbackType::Score, stat.Value, stats.AdditiveMultiplier,
                                           stats.MultiplicativeMultiplier, stat.ShowVfx, stat.IgnoreDelay});
    } else {
        stats.Score += stats.Multiplier() * stat.Value;
    }
}

void ScoreSystem::OnSecretStar(const SecretStarPickedUp& star) {
    auto& progression = _shared->Profile->ProgressionProfile();
    const Entity entity = AddFeedback(ScoreFeedbackComponent{
        .FeedbackType = ScoreFeedbackType::SecretStar,
        .AdditiveMultiplier = star.HasSecretStarDoublerPerk ? 2.0f : 1.0f,
        .MultiplicativeMultiplier = static_cast<float>(star.Multiplier),
    });
    // IsNew is read before the star is marked as seen, so the marking cannot sway it. The profile
    // changes at pickup, not when the widget lands.
    World().Add(entity, SecretStarFeedbackComponent{star.Tag, !progression.HasAcquiredStar(star.Tag)});
    progression.SetStarSeen(star.Tag);
}

template <class Feedback>
Entity ScoreSystem::AddFeedback(Feedback feedback) {
    const Entity entity = World().NewEntity();
    World().Add(entity, feedback);
    // This component is what brings the entity into _feedbacks; without it CreditLandedWidgets
    // would never meet the entity.
    World().Add(entity, TriggerFeedbackComponent{.IsTriggered = true});
    return entity;
}

} // namespace kestrel::run
