/*
 * Helpers for copying and merging animator overrides, and for sampling a looped movement at a
 * point in time.
 */
#include "run/character/AnimationUtilities.h"

namespace kestrel::run::AnimationUtilities {

std::shared_ptr<AnimatorOverrideController> CreateAnimatorOverrideController(const AnimatorOverrideController& source) {
    return std::make_shared<AnimatorOverrideController>(source);
}

void MergeAnimatorOverrideControllers(const AnimatorOverrideController& source, AnimatorOverrideController& target) {
    for (const std::shared_ptr<AnimationClip>& base : target.Controller->AnimationClips()) {
        // Resolve gives back the base clip where there is no replacement. A clip is therefore
        // taken only if the source replaces it and the target does not yet.
        if (const auto offered = source.Resolve(base); offered != base && target.Resolve(base) == base) {
            target.Override(base->Name, offered);
        }
    }
    target.Name += " + " + source.Name;
}

Tween TryCalculateVector3(Vec3 from, Vec3 to, float t, float duration, const Curve& curve, LoopType loopType,
                          int loopCount) {
    if (duration <= 0 || t / duration >= static_cast<float>(loopCount)) {
        // A Yoyo of two passes has returned to its start, so it ends at from; one of three ends at
        // to.
        return {false, loopCount % 2 != 0 ? to : from};
    }
    const float local =
        loopType == LoopType::Yoyo ? duration - std::abs(Repeat(t, 2 * duration) - duration) : Repeat(t, duration);
    return {true, Lerp(from, to, curve.Evaluate(local / duration))};
}

} // namespace kestrel::run::AnimationUtilities
