#pragma once

#include "engine/base/Math.h"
#include "engine/ecs/EcsWorld.h"

#include <functional>
#include <unordered_map>

namespace kestrel::drive {

/// The box of a collider ahead of the rider, and what touching it would do.
struct Sighting {
    enum class Kind {
        Solid,
        Ramp, ///< Rises from its near bottom edge to its far top edge.
        Water,
        Vent,       ///< Throws along an arc of `Height` that ends at `EndZ`.
        HiddenVent, ///< Does so after a stomp.
        Bubble,     ///< Bounces `Height` high.
        Tarp,
        Prize,  ///< A pickup of this `Worth`, in moves.
        Lesson, ///< The tutorial will stop the game here and ask for a gesture.
    };

    Kind What = Kind::Solid;
    Vec3 Min;
    Vec3 Max;
    Vec3 Drift; ///< How far it moves for each metre that the rider runs.
    float Height = 0;
    float EndZ = 0;
    float Worth = 0;
};

/// Looks at the colliders ahead, about as far as a player can make them out.
class TrackSight {
public:
    static constexpr float Range = 110;

    /// Movement is judged from the earlier looks.
    std::vector<Sighting> Look(EcsWorld& world, Vec3 rider, bool withPrizes);

private:
    struct Memory {
        Vec3 Place;
        Vec3 Drift;
    };

    std::unordered_map<int, Memory> _seen; ///< By collider.
    float _lastZ = 0;
};

} // namespace kestrel::drive
