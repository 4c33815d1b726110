/*
 * Both components measure the height above the ground afresh on each call and lower only what is
 * shown: one an object under the rider, the other the camera.
 */
#include "run/character/GroundSettling.h"

#include "engine/base/Runtime.h"
#include "engine/render/RenderWorld.h"
#include "run/camera/KestrelFollowCamera.h"

namespace kestrel::run {
namespace {

/// 0 for feet that stand, or have nothing below them.
float HeightAboveGround(Vec3 feet) {
    constexpr float StandingGap = 0.1f;
    const auto& groundBelow = PerGame<RenderWorld>().GroundBelow;
    const std::optional<float> ground = groundBelow ? groundBelow(feet) : std::nullopt;
    return ground ? std::max(feet.y - *ground - StandingGap, 0.0f) : 0;
}

} // namespace

void GroundSettler::LateUpdate() {
    // The parent is measured, not this object, whose own lowering would otherwise feed into the
    // next frame's result.
    const float drop = Weight > 0 ? HeightAboveGround(Object().Parent()->Position() - axis::Up * RestHeight) : 0;
    Object().SetLocalPosition({0, -Weight * drop, 0});
}

void GroundedView::MutateCameraState(CameraState& state, float) {
    state.RawPosition.y -= HeightAboveGround(Object().GetComponent<KestrelFollowCamera>()->TargetPosition);
}

} // namespace kestrel::run
