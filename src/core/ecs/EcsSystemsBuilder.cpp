/*
 * Sorts systems into groups by phase and by their run-before and run-after relations. Adding a
 * system files it in the pending list of each phase it is accepted for. Building turns each list
 * into a group of its own: relations become ordered pairs, the sort arranges the systems by them,
 * and worlds and injected objects go in before the group is prepared. The simple builder does the
 * same with one list and one world.
 */
#include "core/ecs/EcsSystemsBuilder.h"

#include "core/ecs/Sorting.h"
#include "core/ecs/SystemPhases.h"

namespace kestrel::core {

namespace {

using SystemOrder = Sorting::Order<EcsSystemPtr>;

// One matching interface is enough, so a system that only loads still counts for the init phase.
template <class... Hooks>
bool HasHook(const EcsSystem& system) {
    return (dynamic_cast<const Hooks*>(&system) || ...);
}

/// The first system of exactly the related class; null when an optional one is missing.
EcsSystemPtr FindRelated(const std::vector<EcsSystemPtr>& systems, const EcsSystem& system,
                         const EcsOrderRelation& relation, std::string_view word) {
    const auto found = std::ranges::find(systems, relation.System, &EcsSystem::SystemType);
    if (found != systems.end()) {
        return *found;
    }
    if (relation.Required) {
        throw Exception(fmt::format("{0} must update {1} {2}, but {2} was not found", system.SystemType().Name(), word,
                                    relation.System.Name()));
    }
    return nullptr;
}

// Turns each relation into a pair of first and second. "A before B" and "B after A" both give (A,
// B), which is kept once.
std::vector<SystemOrder> GenerateConstraints(const std::vector<EcsSystemPtr>& systems) {
    std::vector<SystemOrder> constraints;
    const auto insert = [&](SystemOrder order) {
        // A null end comes from a missing optional system, and such a relation sets no order.
        if (order.First && order.Second && std::ranges::find(constraints, order) == constraints.end()) {
            constraints.push_back(std::move(order));
        }
    };
    for (const EcsSystemPtr& system : systems) {
        for (const EcsOrderRelation& relation : system->RunsBefore) {
            insert({system, FindRelated(systems, *system, relation, "before")});
        }
        for (const EcsOrderRelation& relation : system->RunsAfter) {
            insert({FindRelated(systems, *system, relation, "after"), system});
        }
    }
    return constraints;
}

std::shared_ptr<EcsSystems> MakeSortedGroup(EcsWorld& world, const EcsObject& shared,
                                            const std::vector<EcsSystemPtr>& systems) {
    auto group = std::make_shared<EcsSystems>(world, shared);
    for (const EcsSystemPtr& system : OrderSystems(systems)) {
        group->Add(system);
    }
    return group;
}

} // namespace

std::vector<EcsSystemPtr> OrderSystems(const std::vector<EcsSystemPtr>& systems) {
    return Sorting::Ordered(systems, GenerateConstraints(systems),
                            [](const EcsSystemPtr& system) { return system->SystemType().Name(); });
}

EcsSystemsBuilder::EcsSystemsBuilder(Log log, EcsWorlds worlds, EcsObject shared)
    : Worlds(std::move(worlds)), Shared(std::move(shared)), _log(std::move(log)) {}

EcsSystemsBuilder& EcsSystemsBuilder::AddIf(bool condition, const std::function<EcsSystemPtr()>& factory) {
    return condition ? Add(factory()) : *this;
}

EcsSystemsBuilder& EcsSystemsBuilder::AddIf(bool condition, const Step& whenTrue, const Step& whenFalse) {
    // An empty step, such as the default `whenFalse`, tests as false and nothing runs.
    if (const Step& step = condition ? whenTrue : whenFalse) {
        step(*this);
    }
    return *this;
}

EcsSystemsBuilder& EcsSystemsBuilder::AddAllFrom(const std::vector<EcsSystemPtr>& systems) {
    return AddList(EcsSystemType::All, systems);
}

EcsSystemsBuilder& EcsSystemsBuilder::AddInject(EcsObject object) {
    _customInjects.push_back(std::move(object));
    return *this;
}

EcsSystemsBuilder& EcsSystemsBuilder::AddList(EcsSystemType type, const std::vector<EcsSystemPtr>& systems) {
    // One row per group. Init and Load share the first, so `Init | Load` (3) files a system there
    // once, not twice.
    const struct {
        EcsSystemType Selects;
        std::vector<EcsSystemPtr>& Pending;
        bool (*HasItsHook)(const EcsSystem&);
        std::string_view Missing;
    } phases[] = {
        {EcsSystemType::Init | EcsSystemType::Load, _pendingInitSystems,
         HasHook<IEcsPreInitSystem, IEcsInitSystem, IEcsLoadSystem>, "Load and init systems"},
        {EcsSystemType::Run, _pendingRunSystems, HasHook<IEcsRunSystem>, "Run system"},
        {EcsSystemType::Destroy, _pendingDestroySystems, HasHook<IEcsDestroySystem>, "Destroy system"},
        {EcsSystemType::Defocus, _pendingDefocusSystems, HasHook<IEcsRefocusSystem>, "Defocus system"},
    };
    for (const auto& phase : phases) {
        if (!HasAnyFlag(type, phase.Selects)) {
            continue;
        }
        for (const EcsSystemPtr& system : systems) {
            // `All` skips the hook check, and so does naming all five flags, as 1 + 2 + 4 + 8 + 16
            // is 31. With `Init | Run` (5), a system that has just the run hook joins the run list
            // and is logged as an error for init.
            if (type == EcsSystemType::All || phase.HasItsHook(*system)) {
                phase.Pending.push_back(system);
            } else {
                _log.Error(fmt::format("{} not found for {}", phase.Missing, system->SystemType().Name()));
            }
        }
    }
    return *this;
}

// Each phase is sorted alone, so a required related system must be in the same pending list: one
// added only for Run does not satisfy a relation of a system in the init list, and the build
// throws. The lists are kept, so a second build makes new groups of the same system objects.
EcsPhaseGroups EcsSystemsBuilder::Build() const {
    return {BuildGroup(_pendingInitSystems), BuildGroup(_pendingRunSystems), BuildGroup(_pendingDestroySystems),
            BuildGroup(_pendingDefocusSystems)};
}

std::shared_ptr<EcsSystems> EcsSystemsBuilder::BuildGroup(const std::vector<EcsSystemPtr>& systems) const {
    auto group = MakeSortedGroup(Worlds.Default(), Shared, systems);
    for (const auto& [name, world] : Worlds.AdditionalWorlds()) {
        group->AddWorld(*world, name);
    }
    group->Inject(_customInjects).Prepare();
    return group;
}

EcsSystemsBuilderSimple::EcsSystemsBuilderSimple(EcsWorld& world, EcsObject shared)
    : World(world), Shared(std::move(shared)) {}

EcsSystemsBuilderSimple& EcsSystemsBuilderSimple::Add(EcsSystemPtr system) {
    _pendingSystems.push_back(std::move(system));
    return *this;
}

EcsSystemsBuilderSimple& EcsSystemsBuilderSimple::AddInject(EcsObject object) {
    _customInjects.push_back(std::move(object));
    return *this;
}

// Required relations are looked up among all the systems added here, as no phases divide them.
std::shared_ptr<EcsSystems> EcsSystemsBuilderSimple::Build() const {
    auto group = MakeSortedGroup(World, Shared, _pendingSystems);
    group->Inject(_customInjects).Prepare();
    return group;
}

} // namespace kestrel::core
