#pragma once

#include "engine/ecs/Ecs.h"
#include "engine/scene/SceneObject.h"
#include "gamedata/DataTag.h"

namespace kestrel::run {

/// Puts pickups on the track in the middle of a run. They belong to the active chunk, and go with it.
class PickupReleaser : public EcsInjectable {
public:
    struct Released {
        Entity Id = NoEntity;
        Ref<SceneObject> Object;
    };

    /// `name` stands for the owner in warnings.
    PickupReleaser(EcsInjectable* owner, std::string name) : EcsInjectable(owner), _name(std::move(name)) {}

    /// Warns and gives nothing without an active chunk, or when its theme has no such pickup.
    [[nodiscard]] std::optional<Released> Release(DataTag tag, Vec3 position);

    /// Slows the pickup down from `start` into `end`, after which it is pulled to the rider.
    void Float(const Released& pickup, Vec3 start, Vec3 end, float duration, float pullSpeed);

private:
    std::string _name;
};

} // namespace kestrel::run
