/*
 * Runs the optional hooks of a group's systems, found by dynamic_cast, so a system without the
 * hook is passed over. Load walks the group first to last and starts each load before it waits for
 * any; the destroy and refocus hooks walk it last to first.
 */
#include "core/ecs/SystemPhases.h"

#include "engine/base/Exception.h"

namespace kestrel::core {

namespace {

template <class Hook, class Call>
void LastToFirst(const EcsSystems& group, Call call) {
    for (const EcsSystemPtr& system : group.AllSystems() | std::views::reverse) {
        if (auto* hook = dynamic_cast<Hook*>(system.get())) {
            call(*hook);
        }
    }
}

// Turns an exception thrown by the call itself into a failed task. Without this, one such system
// would keep those after it from starting, and the loads already started would not be awaited.
Task<> StartLoad(IEcsLoadSystem& system, EcsSystems& group) {
    try {
        return system.Load(group);
    } catch (...) {
        return TaskFromException(std::current_exception());
    }
}

} // namespace

Task<> EcsSystemsExtensions::Load(EcsSystems& group) {
    std::vector<Task<>> loads;
    for (const EcsSystemPtr& system : group.AllSystems()) {
        if (auto* loader = dynamic_cast<IEcsLoadSystem*>(system.get())) {
            loads.push_back(StartLoad(*loader, group));
        }
    }
    try {
        co_await WhenAll(std::move(loads));
    } catch (...) {
        std::rethrow_exception(InnermostCause(std::current_exception()));
    }
}

void EcsSystemsExtensions::DestroyWithoutClear(EcsSystems& group) {
    LastToFirst<IEcsDestroySystem>(group, [&](IEcsDestroySystem& system) { system.Destroy(group); });
    LastToFirst<IEcsPostDestroySystem>(group, [&](IEcsPostDestroySystem& system) { system.PostDestroy(group); });
}

void EcsSystemsExtensions::Refocus(EcsSystems& group, bool isPause) {
    LastToFirst<IEcsRefocusSystem>(group, [&](IEcsRefocusSystem& system) { system.Refocus(isPause); });
}

} // namespace kestrel::core
