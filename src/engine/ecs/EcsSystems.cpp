/*
 * Groups systems, hands them their dependencies and calls their hooks in order of addition. Inject
 * walks the systems and calls the fill function of each registered member, which can reach the
 * worlds, the shared object and the extra objects through the group. Prepare collects the systems
 * that Run will call, so it has to follow the last Add and precede Run.
 */
#include "engine/ecs/EcsSystems.h"

#include "engine/base/Exception.h"

#include <fmt/format.h>

namespace kestrel::engine {

EcsInjectable::EcsInjectable(EcsInjectable* owner) {
    // Registers the helper as a member of its owner, so that injecting the owner injects the
    // helper too. The owner keeps a bare address. It goes in as an EcsInjectable pointer and is
    // cast back to that same type, as a trip through void* requires.
    owner->AddInjected(this, [](void* member, EcsSystems& systems, EcsWorld&) {
        static_cast<EcsInjectable*>(member)->Inject(systems);
    });
}

void EcsInjectable::Inject(EcsSystems& systems) {
    _injectedWorld = &systems.World();
    for (const Member& member : _injectedMembers) {
        // An unknown world name throws here and leaves the remaining members as they were.
        member.Fill(member.Address, systems, systems.World(member.WorldName));
    }
}

void EcsInjectable::AddInjected(void* member, FillFunction fill, std::string_view worldName) {
    _injectedMembers.push_back({member, fill, std::string(worldName)});
}

void EcsInjectable::ThrowNotInjected() {
    throw InvalidOperationException("A member of a system was used before injection");
}

EcsSystems::EcsSystems(EcsWorld& world, EcsObject shared) : _world(world), _shared(std::move(shared)) {}

EcsSystems& EcsSystems::Add(EcsSystemPtr system) {
    _systems.push_back(std::move(system));
    return *this;
}

EcsSystems& EcsSystems::AddWorld(EcsWorld& world, std::string name) {
    _namedWorlds.emplace_back(std::move(name), &world);
    return *this;
}

EcsSystems& EcsSystems::Inject(std::vector<EcsObject> objects) {
    // Stored before the loop because fill functions may ask for them through Custom. Each call
    // replaces the earlier list, so a call without arguments empties it.
    _objects = std::move(objects);
    for (const EcsSystemPtr& system : _systems) {
        system->Inject(*this);
    }
    return *this;
}

EcsSystems& EcsSystems::Prepare() {
    // Lets Prepare be repeated without a system running twice per Run.
    _runSystems.clear();
    for (const EcsSystemPtr& system : _systems) {
        if (auto* runSystem = dynamic_cast<IEcsRunSystem*>(system.get())) {
            _runSystems.push_back(runSystem);
        }
    }
    return *this;
}

void EcsSystems::Init() {
    for (const EcsSystemPtr& system : _systems) {
        if (auto* hook = dynamic_cast<IEcsPreInitSystem*>(system.get())) {
            hook->PreInit(*this);
        }
    }
    for (const EcsSystemPtr& system : _systems) {
        if (auto* hook = dynamic_cast<IEcsInitSystem*>(system.get())) {
            hook->Init(*this);
        }
    }
}

void EcsSystems::Run() {
    for (IEcsRunSystem* system : _runSystems) {
        system->Run(*this);
    }
}

EcsWorld& EcsSystems::World(std::string_view name) const {
    if (name.empty()) {
        return _world;
    }
    for (const auto& [worldName, world] : _namedWorlds) {
        // With duplicate names, the world added first wins.
        if (worldName == name) {
            return *world;
        }
    }
    throw Exception(fmt::format("No world with name: {}", name));
}

void* EcsSystems::SharedAs(EcsType type) const {
    if (void* shared = _shared.As(type)) {
        return shared;
    }
    throw InvalidOperationException(fmt::format("The group's shared object is no {}", type.Name()));
}

void* EcsSystems::CustomAs(EcsType type) const {
    for (const EcsObject& object : _objects) {
        if (void* found = object.As(type)) {
            return found;
        }
    }
    throw InvalidOperationException(fmt::format("No {} was given to the group for injection", type.Name()));
}

} // namespace kestrel::engine
