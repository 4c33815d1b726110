/*
 * Compares counters of the run and the profile with set values, to decide whether level data spawn
 * or wired calls are made. Each kind of condition only picks its counter; the comparison is
 * shared. The affector puts its entries on an entity, which the update system tests against fresh
 * counters each time it runs.
 */
#pragma once

#include "core/util/Comparison.h"
#include "run/track/leveldata/BaseLevelData.h"

namespace kestrel::run {

/// The counters that conditions look at.
struct EvaluateContext {
    int StompedTimes = 0;
    int BouncedTimes = 0;
    int TutorialStepRun = 0;
    int TutorialStepProfile = 0;

    [[nodiscard]] static EvaluateContext From(const SharedData& shared);
};

/// Compares one counter (on the left) with `_value`.
class Condition : public Component {
public:
    KESTREL_FIELDS(_operation, _value)

    [[nodiscard]] bool Evaluate(const EvaluateContext& ctx) const {
        return ComparsionUtilities::Compare(Counter(ctx), _value, _operation);
    }
    /// True for none.
    [[nodiscard]] static bool AllHold(std::span<const Ref<Condition>> conditions, const EvaluateContext& ctx);

private:
    // A new kind of condition overrides this alone; its counter has to come from the context, as
    // nothing else is passed in.
    [[nodiscard]] virtual int Counter(const EvaluateContext& ctx) const = 0;

    // With both defaults the condition holds just while the counter is 0.
    Operation _operation = Operation::Equal;
    int _value = 0;
};

class BouncedCondition final : public Condition {
    [[nodiscard]] int Counter(const EvaluateContext& ctx) const override { return ctx.BouncedTimes; }
};

class StompedCondition final : public Condition {
    [[nodiscard]] int Counter(const EvaluateContext& ctx) const override { return ctx.StompedTimes; }
};

class TutorialStepCondition final : public Condition {
    [[nodiscard]] int Counter(const EvaluateContext& ctx) const override {
        // The further step counts: 2 in the run and 5 in the profile compare as 5.
        return std::max(ctx.TutorialStepRun, ctx.TutorialStepProfile);
    }
};

/// Spawns only when all its conditions hold at that moment.
class ConditionedData final : public BaseLevelData {
public:
    KESTREL_FIELDS_AFTER(BaseLevelData, _conditions)

    [[nodiscard]] bool Evaluate(const EvaluateContext& ctx) const { return Condition::AllHold(_conditions, ctx); }
    void Spawn(const SpawnContext& ctx, SpawnState state) override;

private:
    std::vector<Ref<Condition>> _conditions;
};

struct ConditionedEvent {
    // An entry without conditions holds at once, so no entry listed after it can be picked.
    std::vector<Ref<Condition>> Conditions;
    WiredCalls OnCondition;
    KESTREL_FIELDS(Conditions, OnCondition)
};

/// While spawned, makes the calls of its first entry whose conditions hold, each time that becomes another entry.
class ConditionBasedAffector final : public BaseLevelData {
public:
    KESTREL_FIELDS_AFTER(BaseLevelData, _conditionedEvents)

    void Spawn(const SpawnContext& ctx, SpawnState state) override;
    void Despawn(const DespawnContext& ctx) override;

private:
    std::vector<ConditionedEvent> _conditionedEvents;
    SpawnedEntities _packedEntities;
};

struct ConditionBasedComponent {
    // Index of the entry whose calls were made last; -1, which no index equals, lets the first
    // match through.
    int LastSucceeded = -1;
    std::vector<ConditionedEvent> ConditionedEvents;
};

class ConditionBasedUpdateSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;

private:
    EcsShared<SharedData> _shared{this};
    EcsFilter<ConditionBasedComponent> _affected{this};
};

} // namespace kestrel::run
