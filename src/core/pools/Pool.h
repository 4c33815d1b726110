#pragma once

#include "core/logging/Log.h"
#include "engine/scene/SceneObject.h"

#include <span>
#include <unordered_map>

namespace kestrel::core {

class IContext;

/// One owner's instances of any number of templates, reused first in, first out. They belong to the pool: callers
/// give them back rather than destroy them. Placing an instance keeps its world pose.
class Pool {
public:
    Pool(Log logger, std::string category);
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    /// Destroys the idle instances with the pool's root object.
    ~Pool();

    [[nodiscard]] const std::string& Category() const { return _category; }

    Ref<SceneObject> Spawn(const Ref<SceneObject>& original, const Ref<SceneObject>& parent = {});
    template <class T>
    Ref<T> Spawn(const Ref<SceneObject>& original, const Ref<SceneObject>& parent = {}) {
        return Spawn(original, parent)->template GetComponent<T>();
    }
    /// New instances receive their services from the context.
    Ref<SceneObject> SpawnWithContext(const Ref<SceneObject>& original, IContext& context,
                                      const Ref<SceneObject>& parent = {});
    /// Makes sure that one instance is ready.
    void Prewarm(const Ref<SceneObject>& original, IContext& context);
    /// False, with a warning, for an object that the pool never handed out. Harmless when repeated.
    bool Despawn(const Ref<SceneObject>& instance);

    /// Destroys every instance of the template, those in use too. False, with a warning, when it has none.
    bool TearDown(const Ref<SceneObject>& original);
    void TearDown();
    /// Logs one error that lists those of the templates which have not been torn down.
    void DebugCheckLeaks(std::span<const Ref<SceneObject>> templates) const;

private:
    struct PoolContainer {
        int TemplateId = 0;
        Ref<SceneObject> Parent;
        std::vector<Ref<SceneObject>> ActiveInstances;
        std::vector<Ref<SceneObject>> AvailableInstances;

        void DestroyAll();
    };

    struct PoolItemInstance {
        bool IsActive = false;
        std::weak_ptr<PoolContainer> Container;
        Ref<SceneObject> Instance;
    };

    Ref<SceneObject> Take(const Ref<SceneObject>& original, IContext* context, const Ref<SceneObject>& parent);
    [[nodiscard]] std::shared_ptr<PoolContainer> FindContainer(const SceneObject& original) const;
    std::shared_ptr<PoolContainer> CreateContainer(const Ref<SceneObject>& original, IContext* context);

    Log _logger;
    std::string _category;
    Ref<SceneObject> _root;
    std::vector<std::shared_ptr<PoolContainer>> _poolContainers;
    std::unordered_map<int, PoolItemInstance> _poolInstances; ///< By instance id.
};

/// Gives the entity's scene object back to its pool when the component leaves.
struct PoolComponent {
    Ref<engine::SceneObject> SceneObject;
    std::shared_ptr<core::Pool> Pool;

    void AutoReset() {
        if (SceneObject && Pool) {
            Pool->Despawn(SceneObject);
        }
    }
};

} // namespace kestrel::core
