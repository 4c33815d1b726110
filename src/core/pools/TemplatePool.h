#pragma once

#include "engine/ecs/Ecs.h"
#include "engine/scene/SceneObject.h"

namespace kestrel::core {

/// Instances of one template, reused last in, first out.
class TemplatePool {
    struct Shelf;

public:
    /// The right to give one instance back. It may outlive its pool; the instance is then destroyed.
    class Ticket {
    public:
        Ticket() = default;
        Ticket(Ticket&& other) noexcept { *this = std::move(other); }
        Ticket& operator=(Ticket&& other) noexcept;

        explicit operator bool() const { return static_cast<bool>(_instance); }
        /// Harmless when repeated. A ticket that is merely dropped leaves its instance where it is.
        void Dispose();

    private:
        friend class TemplatePool;

        std::weak_ptr<Shelf> _shelf;
        Ref<SceneObject> _instance;
    };

    /// Instances given back beyond this many are destroyed.
    static constexpr std::size_t MaxKept = 1000;

    /// Idle instances are parked under `root`.
    TemplatePool(Ref<SceneObject> root, Ref<SceneObject> original);
    TemplatePool(TemplatePool&&) = default;

    [[nodiscard]] Ref<SceneObject> Root() const;
    [[nodiscard]] const Ref<SceneObject>& Template() const { return _template; }

    /// `instance` becomes an active copy of the template.
    [[nodiscard]] Ticket Get(Ref<SceneObject>& instance);
    /// Destroys the idle instances that have not been taken since the last trim, and those beyond `keep`, so that
    /// what stays is what the latest stretch of play needed.
    void Trim(std::size_t keep);
    void Clear();
    void Dispose() { Clear(); }

private:
    Ref<SceneObject> _template;
    std::shared_ptr<Shelf> _shelf;
};

/// Gives the entity's scene object back to its TemplatePool when the component leaves.
struct Pooled {
    TemplatePool::Ticket Ticket;

    void AutoReset() { Ticket.Dispose(); }
};

/// A member of a system (`PoolingHelper _pooling{this};`), or made from a world.
class PoolingHelper : public EcsWorldHandle<PoolingHelper> {
public:
    using EcsWorldHandle::EcsWorldHandle;

    /// The entity must not be tracking another ticket.
    void Track(Entity entity, TemplatePool::Ticket ticket) const {
        World().Add<Pooled>(entity).Ticket = std::move(ticket);
    }
};

} // namespace kestrel::core
