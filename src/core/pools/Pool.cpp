/*
 * Keeps a container of active and idle scene objects for each template, found by the template's
 * instance id. Spawn and SpawnWithContext both go through Take, which reuses an idle instance or
 * makes one; Despawn moves it back to the idle list. A second map, by instance id, tells Despawn
 * which container an instance came from. It holds that container weakly, so a tear-down frees the
 * container although records of its instances remain.
 */
#include "core/pools/Pool.h"

#include "core/container/SceneObjectContext.h"
#include "engine/base/Runtime.h"

namespace kestrel::core {

namespace {

Ref<SceneObject> MakeInstance(const Ref<SceneObject>& original, IContext* context, const Ref<SceneObject>& parent) {
    return context ? DIHelpers::InstantiateWithContext(*context, original, parent) : Instantiate(original, parent);
}

} // namespace

Pool::Pool(Log logger, std::string category)
    : _logger(std::move(logger)), _category(std::move(category)), _root(SceneObject::Create("POOLS:" + _category)) {}

// Instances that were handed out and placed outside the root are not destroyed with it.
Pool::~Pool() {
    if (_root) {
        Destroy(_root);
    }
}

Ref<SceneObject> Pool::Spawn(const Ref<SceneObject>& original, const Ref<SceneObject>& parent) {
    return Take(original, nullptr, parent);
}

Ref<SceneObject> Pool::SpawnWithContext(const Ref<SceneObject>& original, IContext& context,
                                        const Ref<SceneObject>& parent) {
    return Take(original, &context, parent);
}

// A first call creates the container with one instance, takes it and puts it straight back. When
// an idle instance already exists, it is merely cycled to the end of the queue and the context
// goes unused.
void Pool::Prewarm(const Ref<SceneObject>& original, IContext& context) {
    Despawn(SpawnWithContext(original, context));
}

Ref<SceneObject> Pool::Take(const Ref<SceneObject>& original, IContext* context, const Ref<SceneObject>& parent) {
    auto container = FindContainer(*original);
    if (!container) {
        container = CreateContainer(original, context);
    }

    // An instance dies with whatever it was placed under.
    const auto dead = [](const Ref<SceneObject>& instance) { return !instance; };
    if (std::erase_if(container->ActiveInstances, dead) > 0) {
        // Sweeps the records of the whole pool, not just this template's, so it is done only when
        // an active instance was found dead.
        std::erase_if(_poolInstances, [](const auto& record) { return !record.second.Instance; });
    }
    std::erase_if(container->AvailableInstances, dead);

    Ref<SceneObject> instance;
    if (container->AvailableInstances.empty()) {
        // The context matters only here and in CreateContainer; a reused instance keeps the
        // services it was made with.
        instance = MakeInstance(original, context, nullptr);
    } else {
        instance = container->AvailableInstances.front();
        // Taking from the front while Despawn appends at the back gives the first in, first out
        // order.
        container->AvailableInstances.erase(container->AvailableInstances.begin());
        instance->SetActive(true);
    }
    instance->SetParent(parent);
    container->ActiveInstances.push_back(instance);
    // Overwrites the record of a reused instance, which marks it active again so that the next
    // Despawn takes effect.
    _poolInstances[instance->InstanceId()] = {true, container, instance};
    return instance;
}

bool Pool::Despawn(const Ref<SceneObject>& instance) {
    const auto record = _poolInstances.find(instance->InstanceId());
    if (record == _poolInstances.end()) {
        _logger.Warning(fmt::format("{}: attempted to despawn '{}' which is not managed by this pool", _category,
                                    instance->Name()));
        return false;
    }
    // After a tear-down there is no container, and the instance goes at the end of the frame.
    const auto container = record->second.Container.lock();
    // Clearing the flag first makes a repeated call skip the block, so an instance cannot enter
    // the idle list twice and be handed to two callers. The repeated call still returns true.
    if (std::exchange(record->second.IsActive, false) && container) {
        // The caller's reference may point into the very list that is erased from below, so a copy
        // is held.
        const Ref<SceneObject> returned = instance;
        container->AvailableInstances.push_back(returned);
        std::erase_if(container->ActiveInstances, [&](const auto& active) { return active.Get() == returned.Get(); });
        returned->SetParent(container->Parent);
        returned->SetActive(false);
    }
    return true;
}

bool Pool::TearDown(const Ref<SceneObject>& original) {
    const auto container = FindContainer(*original);
    if (!container) {
        _logger.Warning(fmt::format("{}: attempted to teardown '{}' which is not managed by this pool", _category,
                                    original->Name()));
        return false;
    }
    container->DestroyAll();
    // Once the container is off the list, the next Spawn of this template builds a fresh one under
    // the same root.
    std::erase(_poolContainers, container);
    return true;
}

void Pool::TearDown() {
    // The list is emptied before anything is destroyed; the exchanged list keeps the containers
    // alive until the loop ends.
    for (const auto& container : std::exchange(_poolContainers, {})) {
        container->DestroyAll();
    }
}

void Pool::DebugCheckLeaks(std::span<const Ref<SceneObject>> templates) const {
    std::string lines;
    int pools = 0;
    std::size_t total = 0;
    for (const Ref<SceneObject>& original : templates) {
        // A container that still exists counts as a leak even when all its instances are idle: 0
        // active and 3 available are reported as 3. Instances that died since the last Take are
        // still counted.
        if (const auto container = FindContainer(*original)) {
            const std::size_t active = container->ActiveInstances.size();
            const std::size_t available = container->AvailableInstances.size();
            lines += fmt::format(" - {}: has leaked {} instances (active={} available={})\n", original->Name(),
                                 active + available, active, available);
            ++pools;
            total += active + available;
        }
    }
    if (pools > 0) {
        _logger.Error(fmt::format("{}, found {} leaked pools containing {} leaked instances:\n{}", _category, pools,
                                  total, lines));
    }
}

std::shared_ptr<Pool::PoolContainer> Pool::FindContainer(const SceneObject& original) const {
    const auto found = std::ranges::find(_poolContainers, original.InstanceId(), &PoolContainer::TemplateId);
    return found != _poolContainers.end() ? *found : nullptr;
}

std::shared_ptr<Pool::PoolContainer> Pool::CreateContainer(const Ref<SceneObject>& original, IContext* context) {
    auto container = std::make_shared<PoolContainer>();
    container->TemplateId = original->InstanceId();
    container->Parent = SceneObject::Create(original->Name() + "_Pool", _root);
    // The first instance is parked as idle, so the Take that created the container finds it there
    // instead of making a second one.
    const Ref<SceneObject> first = MakeInstance(original, context, container->Parent);
    first->SetActive(false);
    container->AvailableInstances.push_back(first);
    return _poolContainers.emplace_back(std::move(container));
}

void Pool::PoolContainer::DestroyAll() {
    for (const auto* instances : {&ActiveInstances, &AvailableInstances}) {
        for (const Ref<SceneObject>& instance : *instances) {
            Destroy(instance);
        }
    }
    Destroy(Parent);
}

} // namespace kestrel::core
