#include "engine/physics/Physics.h"

#include "engine/physics/ConvexHull.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

namespace kestrel::engine {

namespace {

/// Stands for an unlimited ray.
constexpr double LongestRay = 1e6;

btDbvtVolume VolumeOf(const glm::dvec3& min, const glm::dvec3& max) {
    return btDbvtVolume::FromMM(btVector3(min.x, min.y, min.z), btVector3(max.x, max.y, max.z));
}

/// Walks the ray up to the plane that separates its tip from the solid, until there is no gap left.
std::optional<RaycastHit> CastAt(const ConvexHull& solid, const glm::dvec3& origin, const glm::dvec3& direction,
                                 double maxDistance) {
    constexpr double Gap = 1e-6;
    constexpr int MaxAdvances = 32;
    double distance = 0;
    for (int advance = 0; advance < MaxAdvances && distance <= maxDistance; ++advance) {
        const glm::dvec3 tip = origin + direction * distance;
        const auto separation = ShallowSeparation(ConvexHull::Segment(tip, tip, 0), solid);
        if (!separation || separation->Distance < 0) {
            return std::nullopt;
        }
        const double approach = -glm::dot(separation->Normal, direction);
        if (approach <= 0) {
            return std::nullopt;
        }
        if (separation->Distance < 2 * Gap) {
            return RaycastHit{nullptr, separation->Point, separation->Normal, static_cast<float>(distance)};
        }
        distance += (separation->Distance - Gap) / approach;
    }
    return std::nullopt;
}

} // namespace

/// The shapes of the active colliders, in a tree of their boxes.
class Physics::Bodies {
public:
    struct Body {
        Collider* Owner = nullptr;
        /// In the owner's space: kept while only the owner's object moves, as a moving train's cars do at every step.
        ColliderShape Shape;
        ConvexHull Hull;
        btDbvtNode* Leaf = nullptr;
        std::uint64_t Serial = 0;
        bool Stale = false;
        bool ShapeStale = false;
    };

    int Add(Collider& collider) {
        if (_free.empty()) {
            _free.push_back(static_cast<int>(_bodies.size()));
            _bodies.emplace_back();
        }
        const int index = _free.back();
        _free.pop_back();
        _bodies[index].Owner = &collider;
        _bodies[index].Serial = ++_lastSerial;
        MarkStale(index, true);
        return index;
    }

    void Remove(int index) {
        Body& body = _bodies[index];
        if (body.Leaf != nullptr) {
            _tree.remove(body.Leaf);
        }
        body.Leaf = nullptr;
        body.Owner = nullptr;
        _free.push_back(index);
    }

    /// With `shape`, the collider's own fields have changed too.
    void MarkStale(int index, bool shape) {
        _bodies[index].ShapeStale |= shape;
        if (!std::exchange(_bodies[index].Stale, true)) {
            _stale.push_back(index);
        }
    }

    /// The bodies whose boxes meet this one, oldest first. Good until the next call.
    std::span<const Body* const> Near(const glm::dvec3& min, const glm::dvec3& max, LayerMask layers,
                                      QueryTriggers triggers) {
        RefreshStale();
        const btDbvtVolume volume = VolumeOf(min, max);
        _near.clear();
        _pending.clear();
        // Children are tested before they are put aside, and the one that meets the box is walked into at once.
        const btDbvtNode* node = _tree.m_root && Intersect(_tree.m_root->volume, volume) ? _tree.m_root : nullptr;
        while (node || !_pending.empty()) {
            if (!node) {
                node = _pending.back();
                _pending.pop_back();
            }
            if (node->isinternal()) {
                const btDbvtNode* first = node->childs[0];
                const btDbvtNode* second = node->childs[1];
                const bool meetsFirst = Intersect(first->volume, volume);
                const bool meetsSecond = Intersect(second->volume, volume);
                if (meetsFirst && meetsSecond) {
                    _pending.push_back(second);
                }
                node = meetsFirst ? first : meetsSecond ? second : nullptr;
                continue;
            }
            const Body& body = _bodies[node->dataAsInt];
            if (layers.Contains(body.Owner->Object().Layer()) &&
                (!body.Owner->IsTrigger || triggers == QueryTriggers::Collide)) {
                _near.push_back(&body);
            }
            node = nullptr;
        }
        std::ranges::sort(_near, {}, &Body::Serial);
        return _near;
    }

    /// With `onlyTriggers`, the solids of the answer are left out of it.
    std::span<Collider*> Overlap(const ConvexHull& probe, std::span<Collider*> results, LayerMask layers,
                                 QueryTriggers triggers, bool onlyTriggers = false) {
        const std::span<const Body* const> near = Near(probe.Min(), probe.Max(), layers, triggers);
        // Where every candidate fits, no solid can crowd a trigger out, and need not be measured.
        const bool passSolids = onlyTriggers && near.size() <= results.size();
        std::size_t count = 0;
        for (const Body* body : near) {
            if (count == results.size()) {
                break;
            }
            if (passSolids && !body->Owner->IsTrigger) {
                continue;
            }
            const auto separation = ShallowSeparation(probe, body->Hull);
            if (!separation || separation->Distance <= 0) {
                results[count++] = body->Owner;
            }
        }
        if (onlyTriggers) {
            const auto solid = [](const Collider* collider) { return !collider->IsTrigger; };
            count = static_cast<std::size_t>(std::remove_if(results.begin(), results.begin() + count, solid) -
                                             results.begin());
        }
        return results.first(count);
    }

    Bodies() {
        _near.reserve(Room);
        _pending.reserve(Room);
        _stale.reserve(Room);
    }

private:
    static constexpr std::size_t Room = 1024;

    void RefreshStale() {
        for (const int index : _stale) {
            Body& body = _bodies[index];
            body.Stale = false;
            if (body.Owner == nullptr) {
                continue;
            }
            if (std::exchange(body.ShapeStale, false)) {
                body.Shape = body.Owner->LocalShape();
            }
            ConvexHull hull(body.Shape, body.Owner->Object().WorldMatrix());
            btDbvtVolume volume = VolumeOf(hull.Min(), hull.Max());
            if (body.Leaf == nullptr) {
                body.Leaf = _tree.insert(volume, nullptr);
                body.Leaf->dataAsInt = index;
                // Track arrives in order of depth, which would grow the tree into a list.
                _tree.optimizeIncremental(1);
            } else {
                // A box that leaves its room is given more, and room ahead for some steps at the pace that it moved:
                // a train or a coin on one moves at every step, and would otherwise be taken out of the tree and put
                // back at most of them. The queries measure every candidate, so the room changes no answer.
                constexpr double Slack = 0.5;
                constexpr double StepsAhead = 10;
                // A jump, as of an object put back in its pool, tells nothing of where it goes next.
                constexpr double LongestStep = 2;
                const glm::dvec3 moved = hull.Points[0] - body.Hull.Points[0];
                const glm::dvec3 ahead = glm::length(moved) < LongestStep ? moved * StepsAhead : glm::dvec3(0);
                _tree.update(body.Leaf, volume, btVector3(ahead.x, ahead.y, ahead.z), Slack);
            }
            body.Hull = std::move(hull);
        }
        _stale.clear();
    }

    btDbvt _tree;
    std::vector<Body> _bodies;
    std::vector<int> _free;
    std::vector<int> _stale;
    std::vector<const Body*> _near;
    std::vector<const btDbvtNode*> _pending;
    std::uint64_t _lastSerial = 0;
};

Physics::Physics() : _bodies(std::make_unique<Bodies>()) {
    constexpr std::size_t UsualContacts = 32;
    _contacts.reserve(UsualContacts);
}

Physics::~Physics() = default;

std::optional<RaycastHit> Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layers,
                                           QueryTriggers triggers) {
    if (direction == Vec3(0)) {
        return std::nullopt;
    }
    const glm::dvec3 start(origin);
    const glm::dvec3 unit = glm::normalize(glm::dvec3(direction));
    const double length = std::min<double>(maxDistance, LongestRay);
    const glm::dvec3 end = start + unit * length;

    std::optional<RaycastHit> nearest;
    for (const Bodies::Body* body : _bodies->Near(glm::min(start, end), glm::max(start, end), layers, triggers)) {
        const auto hit = CastAt(body->Hull, start, unit, length);
        if (hit && (!nearest || hit->Distance < nearest->Distance)) {
            nearest = hit;
            nearest->Collider = body->Owner;
        }
    }
    return nearest;
}

std::span<Collider*> Physics::OverlapBox(Vec3 center, Vec3 halfExtents, std::span<Collider*> results, LayerMask layers,
                                         QueryTriggers triggers) {
    return _bodies->Overlap(ConvexHull::Box(center, halfExtents), results, layers, triggers);
}

std::span<Collider*> Physics::OverlapCapsule(Vec3 pointA, Vec3 pointB, float radius, std::span<Collider*> results,
                                             LayerMask layers, QueryTriggers triggers) {
    return _bodies->Overlap(ConvexHull::Segment(pointA, pointB, radius), results, layers, triggers);
}

std::span<Collider*> Physics::OverlapCapsuleTriggers(Vec3 pointA, Vec3 pointB, float radius,
                                                     std::span<Collider*> results, LayerMask layers) {
    return _bodies->Overlap(ConvexHull::Segment(pointA, pointB, radius), results, layers, QueryTriggers::Collide, true);
}

std::span<const CapsuleContact> Physics::Contacts(const UprightCapsule& capsule, const Collider& mover) {
    const ConvexHull probe =
        ConvexHull::Segment(capsule.Bottom, capsule.Bottom + glm::dvec3(0, capsule.Length, 0), capsule.Radius);
    const LayerMask blocking = ~_ignored[mover.Object().Layer()];
    _contacts.clear();
    for (const Bodies::Body* body : _bodies->Near(probe.Min(), probe.Max(), blocking, QueryTriggers::Ignore)) {
        if (body->Owner == &mover) {
            continue;
        }
        const Separation separation = Separate(probe, body->Hull);
        if (separation.Distance < 0) {
            _contacts.push_back({body->Owner, separation.Point, separation.Normal, -separation.Distance});
        }
    }
    return _contacts;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    for (const auto& [layer, other] : {std::pair(layerA, layerB), std::pair(layerB, layerA)}) {
        LayerMask& mask = _ignored.at(layer);
        mask = ignore ? mask | LayerMask::Of(other) : ~(~mask | LayerMask::Of(other));
    }
}

void Physics::Add(Collider& collider) {
    collider._body = _bodies->Add(collider);
}

void Physics::Remove(Collider& collider) {
    _bodies->Remove(std::exchange(collider._body, -1));
}

void Physics::MarkChanged(const Collider& collider) {
    _bodies->MarkStale(collider._body, true);
}

void Physics::MarkMoved(const Collider& collider) {
    _bodies->MarkStale(collider._body, false);
}

} // namespace kestrel::engine
