/*
 * Gathers the run's and the profile's counters into a context, tests conditions against it and
 * acts on the result: once at spawn for ConditionedData, and in every run of the system for the
 * entity that ConditionBasedAffector adds.
 */
#include "run/track/leveldata/Conditions.h"

#include "profile/PlayerProfile.h"
#include "run/flow/SharedData.h"

namespace kestrel::run {

EvaluateContext EvaluateContext::From(const SharedData& shared) {
    // Filled by position, in the order of the fields of EvaluateContext.
    return {shared.Run.StompedTimes, shared.Run.BouncedTimes, shared.Run.TutorialStep,
            shared.Profile->ProgressionProfile().TutorialStep()};
}

bool Condition::AllHold(std::span<const Ref<Condition>> conditions, const EvaluateContext& ctx) {
    bool all = true;
    for (const Ref<Condition>& condition : conditions) {
        all &= condition->Evaluate(ctx);
    }
    return all;
}

void ConditionedData::Spawn(const SpawnContext& ctx, SpawnState state) {
    if (Evaluate(EvaluateContext::From(*ctx.Shared))) {
        BaseLevelData::Spawn(ctx, state);
    }
}

void ConditionBasedAffector::Spawn(const SpawnContext& ctx, SpawnState state) {
    BaseLevelData::Spawn(ctx, state);
    ctx.World.Add(_packedEntities.New(ctx.World), ConditionBasedComponent{.ConditionedEvents = _conditionedEvents});
}

void ConditionBasedAffector::Despawn(const DespawnContext& ctx) {
    _packedEntities.DeleteAll(ctx.World);
    BaseLevelData::Despawn(ctx);
}

void ConditionBasedUpdateSystem::Run(EcsSystems&) {
    const EvaluateContext ctx = EvaluateContext::From(*_shared);
    for (const Entity entity : _affected) {
        auto& [lastSucceeded, entries] = World().Get<ConditionBasedComponent>(entity);
        const auto first = std::ranges::find_if(
            entries, [&](const ConditionedEvent& entry) { return Condition::AllHold(entry.Conditions, ctx); });
        const int index = static_cast<int>(first - entries.begin());
        // The index is kept while no entry holds, so an entry that lapses and holds again stays
        // silent unless another had its turn. From -1, the matches 0, none, 0, 1, 0 make calls for
        // the first 0, the 1 and the last 0.
        if (first != entries.end() && std::exchange(lastSucceeded, index) != index) {
            Invoke(first->OnCondition);
        }
    }
}

} // namespace kestrel::run
