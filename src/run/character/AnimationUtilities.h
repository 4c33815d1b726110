#pragma once

#include "engine/animation/AnimatorController.h"

namespace kestrel::run::AnimationUtilities {

enum class LoopType { None, Yoyo };

struct Tween {
    bool Running = false;
    Vec3 Value;
};

/// A copy that may be changed without touching the shared asset.
[[nodiscard]] std::shared_ptr<AnimatorOverrideController>
CreateAnimatorOverrideController(const AnimatorOverrideController& source);
/// Gives `target` the clips of `source`, except where it has a replacement of its own.
void MergeAnimatorOverrideControllers(const AnimatorOverrideController& source, AnimatorOverrideController& target);

/// The point between `from` and `to` after `t` seconds, of `loopCount` passes of `duration` each.
[[nodiscard]] Tween TryCalculateVector3(Vec3 from, Vec3 to, float t, float duration, const Curve& curve,
                                        LoopType loopType, int loopCount);

} // namespace kestrel::run::AnimationUtilities
