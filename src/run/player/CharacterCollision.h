#pragma once

#include "engine/base/Signal.h"
#include "engine/scene/SceneObject.h"

namespace kestrel::engine {
class CharacterController;
struct ControllerColliderHit;
} // namespace kestrel::engine

namespace kestrel::run {

class CharacterControllerCollider;
struct HitData;

struct CollisionConfig : Asset {
    float StumbleCornerTolerance = 0; ///< The depth of the corner zones along an obstacle's side.
    float FrontCornerTolerance = 0;   ///< The least angle between a frontal hit's normal and straight up.
    float BottomAreaHeight = 0;
    float TopAreaHeight = 0;
    KESTREL_FIELDS(StumbleCornerTolerance, FrontCornerTolerance, BottomAreaHeight, TopAreaHeight)
};

/// Reduces a contact of the rider to the four facts that decide between a stumble and a crash.
struct CharacterCollision {
    /// The side of the rider that was hit; `All` for the ground and for unclear contacts.
    enum class Facing { All, Front, Left, Right, Bottom };
    enum class Height { All, Center, Bottom, Top };
    /// Where across the obstacle's front.
    enum class FrontalImpactOffset { All, Middle, LeftCorner, RightCorner };
    /// Where along the obstacle's side.
    enum class SideImpactDepth { All, Middle, FrontCorner, BackCorner };
    BOOST_DESCRIBE_NESTED_ENUM(Facing, All, Front, Left, Right, Bottom)
    BOOST_DESCRIBE_NESTED_ENUM(Height, All, Center, Bottom, Top)
    BOOST_DESCRIBE_NESTED_ENUM(FrontalImpactOffset, All, Middle, LeftCorner, RightCorner)
    BOOST_DESCRIBE_NESTED_ENUM(SideImpactDepth, All, Middle, FrontCorner, BackCorner)

    /// The width of the corner zones across an obstacle's front.
    static constexpr float OneThirdLaneWidth = 0.99f;

    /// Holds for the rest of the game.
    static void Configure(float stumbleCornerTolerance, float frontCornerTolerance, float bottomAreaHeight,
                          float topAreaHeight);
    [[nodiscard]] static HitData AnalyzeHit(const CharacterControllerCollider& collider,
                                            const ControllerColliderHit& hit, float skinWidth);
    [[nodiscard]] static FrontalImpactOffset GetFrontalImpactOffset(const Bounds& player, const Bounds& obstacle);
    /// `direction` is 1 for an obstacle on the rider's right, -1 on the left.
    [[nodiscard]] static SideImpactDepth GetSideImpactDepth(Vec3 playerCenter, const Bounds& obstacle, Vec3 hitPoint,
                                                            float direction);
};

struct HitData {
    CharacterCollision::Facing Facing{};
    CharacterCollision::Height Height{};
    CharacterCollision::FrontalImpactOffset FrontalImpactOffset{};
    CharacterCollision::SideImpactDepth SideImpactDepth{};
    Ref<engine::SceneObject> SceneObject;

    [[nodiscard]] std::string ToString() const;
};

/// Sits beside the rider's character controller, which must be added first.
class CharacterControllerCollider : public Component {
public:
    KESTREL_FIELDS(BottomSafeHeight)

    void Awake() override;
    [[nodiscard]] CharacterController& Controller() const;
    [[nodiscard]] float Height() const;
    [[nodiscard]] Vec3 Center() const;

    float BottomSafeHeight = 0; ///< A contact lower than this above the feet is the ground.

private:
    Ref<CharacterController> _controller;
};

/// Collects the controller's contacts, classified.
class RunnerCharacterControllerCollider final : public CharacterControllerCollider {
public:
    void Awake() override;
    /// Appends the hits since the last Clear, in order.
    void AddHits(std::vector<HitData>& hits) const;
    void Clear() { _hits.clear(); }

private:
    std::vector<HitData> _hits;
    Subscription _contacts;
};

} // namespace kestrel::run
