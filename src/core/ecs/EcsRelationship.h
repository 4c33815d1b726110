#pragma once

#include "engine/ecs/Ecs.h"

#include <span>

/// Parent and child links between the entities of one world. `T` only names the relationship, and a child has at
/// most one parent in each. Destroying either end removes the link, and stale links count as absent.
namespace kestrel::core {

template <class T>
struct EcsChild {
    PackedEntityWithWorld Self;
    PackedEntityWithWorld Parent;

    void AutoReset();
};

template <class T>
struct EcsParent {
    std::vector<PackedEntityWithWorld> Children; ///< In the order of linking.

    void AutoReset() {
        for (const PackedEntityWithWorld& link : Children) {
            const auto child = link.Unpack();
            if (EcsChild<T>* component = child ? link.World()->template Find<EcsChild<T>>(*child) : nullptr) {
                // Emptied first, so that its own hook leaves this list alone.
                *component = {};
                link.World()->template Del<EcsChild<T>>(*child);
            }
        }
        Children.clear();
    }
    void Recycle() { Children.clear(); }
};

template <class T>
void EcsChild<T>::AutoReset() {
    if (const auto parent = Parent.Unpack()) {
        if (auto* list = Parent.World()->template Find<EcsParent<T>>(*parent)) {
            std::erase(list->Children, Self);
        }
    }
    *this = {};
}

/// The living children of a parent at one moment; links may change while it is walked. Its buffer is borrowed.
class EcsChildEnumerator {
public:
    explicit EcsChildEnumerator(std::span<const PackedEntityWithWorld> links = {});
    EcsChildEnumerator(EcsChildEnumerator&&) = default;
    ~EcsChildEnumerator();

    [[nodiscard]] int Count() const { return static_cast<int>(_buffer.size()); }
    [[nodiscard]] auto begin() const { return _buffer.begin(); }
    [[nodiscard]] auto end() const { return _buffer.end(); }

private:
    std::vector<Entity> _buffer;
};

[[noreturn]] void ThrowEntityHasNoParent(Entity child, EcsType relationship);

/// A member of a system (`EcsRelationship<Riders> _riders{this};`), or made from a world.
template <class T>
class EcsRelationship : public EcsWorldHandle<EcsRelationship<T>> {
public:
    using EcsWorldHandle<EcsRelationship>::EcsWorldHandle;

    /// Takes the child from any earlier parent, and puts it at the end of the list.
    void AddChild(Entity parent, Entity child) const {
        EcsWorld& world = this->World();
        const auto self = world.PackWithWorld(child);
        world.Replace(child, EcsChild<T>{self, world.PackWithWorld(parent)});
        world.GetOrAdd<EcsParent<T>>(parent).Children.push_back(self);
    }
    /// False, changing nothing, unless `parent` is the child's living parent.
    bool RemoveChild(Entity parent, Entity child) const { return ParentOf(child) == parent && RemoveParent(child); }
    bool RemoveParent(Entity child) const { return this->World().template DelIfExists<EcsChild<T>>(child); }

    [[nodiscard]] int ChildCountOf(Entity parent) const { return static_cast<int>(Links(parent).size()); }
    [[nodiscard]] EcsChildEnumerator ChildrenOf(Entity parent) const { return EcsChildEnumerator(Links(parent)); }
    [[nodiscard]] std::optional<Entity> FirstChildOf(Entity parent) const {
        const auto links = Links(parent);
        return links.empty() ? std::nullopt : links.front().Unpack();
    }
    [[nodiscard]] std::optional<Entity> LastChildOf(Entity parent) const {
        const auto links = Links(parent);
        return links.empty() ? std::nullopt : links.back().Unpack();
    }
    [[nodiscard]] std::optional<Entity> ParentOf(Entity child) const {
        const auto* link = this->World().template Find<EcsChild<T>>(child);
        return link ? link->Parent.Unpack() : std::nullopt;
    }
    [[nodiscard]] Entity ParentOfOrThrow(Entity child) const {
        if (const auto parent = ParentOf(child)) {
            return *parent;
        }
        ThrowEntityHasNoParent(child, EcsType::Of<T>());
    }

private:
    [[nodiscard]] std::span<const PackedEntityWithWorld> Links(Entity parent) const {
        return this->World().template GetOrFallback<EcsParent<T>>(parent).Children;
    }
};

} // namespace kestrel::core
