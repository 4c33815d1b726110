#pragma once

#include "core/ecs/EcsWorlds.h"
#include "core/logging/Log.h"
#include "engine/base/Enum.h"
#include "engine/ecs/EcsSystems.h"

#include <functional>

namespace kestrel::core {

/// The phases that a system is added for. `Init` and `Load` both select the init group.
enum class EcsSystemType { Init = 1, Load = 2, Run = 4, Destroy = 8, Defocus = 16, All = 31 };

constexpr EcsSystemType operator|(EcsSystemType a, EcsSystemType b) {
    return static_cast<EcsSystemType>(static_cast<int>(a) | static_cast<int>(b));
}

/// One group per phase; any of them may be absent. The init group also holds the systems that load.
struct EcsPhaseGroups {
    std::shared_ptr<EcsSystems> InitSystems;
    std::shared_ptr<EcsSystems> RunSystems;
    std::shared_ptr<EcsSystems> DestroySystems;
    std::shared_ptr<EcsSystems> DefocusSystems;
};

/// The systems in an order that satisfies their run-before and run-after relations.
/// Throws for a missing required system, a system listed twice, or a cycle.
[[nodiscard]] std::vector<EcsSystemPtr> OrderSystems(const std::vector<EcsSystemPtr>& systems);

/// Collects systems and builds the four groups of one game state.
///
///     builder.Add<TimeSyncSystem>().Add<XPSystem>(stats).AddPartial(EcsSystemType::Run, screen).Build();
class EcsSystemsBuilder {
public:
    using Step = std::function<void(EcsSystemsBuilder&)>;

    EcsSystemsBuilder(Log log, EcsWorlds worlds, EcsObject shared = {});

    /// Adds for every phase, whatever hooks the systems have.
    template <std::convertible_to<EcsSystemPtr>... Systems>
    EcsSystemsBuilder& Add(Systems... systems) {
        return AddPartial(EcsSystemType::All, std::move(systems)...);
    }
    /// Makes the system from the arguments, then adds it.
    template <std::derived_from<EcsSystem> System, class... Arguments>
    EcsSystemsBuilder& Add(Arguments&&... arguments) {
        return Add(EcsSystemPtr(new System(std::forward<Arguments>(arguments)...)));
    }
    /// Logs an error for, and leaves out of, each selected phase whose hook a system lacks.
    template <std::convertible_to<EcsSystemPtr>... Systems>
    EcsSystemsBuilder& AddPartial(EcsSystemType type, Systems... systems) {
        return AddList(type, {std::move(systems)...});
    }
    template <std::convertible_to<EcsSystemPtr>... Systems>
    EcsSystemsBuilder& AddIf(bool condition, Systems... systems) {
        return AddIfPartial(EcsSystemType::All, condition, std::move(systems)...);
    }
    template <std::convertible_to<EcsSystemPtr>... Systems>
    EcsSystemsBuilder& AddIfPartial(EcsSystemType type, bool condition, Systems... systems) {
        return condition ? AddPartial(type, std::move(systems)...) : *this;
    }
    /// The factory is called only when the condition holds.
    EcsSystemsBuilder& AddIf(bool condition, const std::function<EcsSystemPtr()>& factory);
    EcsSystemsBuilder& AddIf(bool condition, const Step& whenTrue, const Step& whenFalse = nullptr);
    EcsSystemsBuilder& AddAllFrom(const std::vector<EcsSystemPtr>& systems);
    EcsSystemsBuilder& AddInject(EcsObject object);

    [[nodiscard]] EcsPhaseGroups Build() const;

    EcsWorlds Worlds;
    EcsObject Shared;

private:
    EcsSystemsBuilder& AddList(EcsSystemType type, const std::vector<EcsSystemPtr>& systems);
    [[nodiscard]] std::shared_ptr<EcsSystems> BuildGroup(const std::vector<EcsSystemPtr>& systems) const;

    Log _log;
    std::vector<EcsSystemPtr> _pendingInitSystems;
    std::vector<EcsSystemPtr> _pendingRunSystems;
    std::vector<EcsSystemPtr> _pendingDestroySystems;
    std::vector<EcsSystemPtr> _pendingDefocusSystems;
    std::vector<EcsObject> _customInjects;
};

/// Builds one sorted group on one world.
class EcsSystemsBuilderSimple {
public:
    explicit EcsSystemsBuilderSimple(EcsWorld& world, EcsObject shared = {});

    EcsSystemsBuilderSimple& Add(EcsSystemPtr system);
    template <std::derived_from<EcsSystem> System, class... Arguments>
    EcsSystemsBuilderSimple& Add(Arguments&&... arguments) {
        return Add(EcsSystemPtr(new System(std::forward<Arguments>(arguments)...)));
    }
    EcsSystemsBuilderSimple& AddInject(EcsObject object);

    [[nodiscard]] std::shared_ptr<EcsSystems> Build() const;

    EcsWorld& World;
    EcsObject Shared;

private:
    std::vector<EcsSystemPtr> _pendingSystems;
    std::vector<EcsObject> _customInjects;
};

} // namespace kestrel::core
