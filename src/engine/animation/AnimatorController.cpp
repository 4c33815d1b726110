/*
 * Collects the distinct clips of a controller and lets an override set swap them by clip name. The
 * set's check uses the same collection, so a replacement whose name matches no clip of its
 * controller is refused.
 */
#include "engine/animation/AnimatorController.h"
#include "engine/base/Strings.h"

namespace kestrel::engine {

std::vector<std::shared_ptr<AnimationClip>> AnimatorController::AnimationClips() const {
    std::vector<std::shared_ptr<AnimationClip>> clips;
    for (const Layer& layer : Layers) {
        for (const State& state : layer.States) {
            for (const std::shared_ptr<AnimationClip>& clip : state.Clips) {
                // Compares pointers, not names: two separate clips that share a name are both
                // kept.
                if (std::ranges::find(clips, clip) == clips.end()) {
                    clips.push_back(clip);
                }
            }
        }
    }
    return clips;
}

void AnimatorController::Check() const {
    for (const std::shared_ptr<AnimationClip>& clip : AnimationClips()) {
        clip->Check();
    }
}

std::shared_ptr<AnimationClip> AnimatorOverrideController::Resolve(const std::shared_ptr<AnimationClip>& base) const {
    const std::shared_ptr<AnimationClip>* replacement = Clips.Find(base->Name);
    // A name listed with a null clip counts as not replaced, so the base plays.
    return replacement && *replacement ? *replacement : base;
}

void AnimatorOverrideController::Override(const std::string& baseName, std::shared_ptr<AnimationClip> clip) {
    Clips[baseName] = std::move(clip);
    // Counts up even when the same clip is set again, so an older Revision tells its holder to
    // bind anew.
    ++_revision;
}

void AnimatorOverrideController::OnLoaded() {
    if (Name.empty()) {
        Name = AssetName();
    }
}

void AnimatorOverrideController::Check() const {
    if (!Controller) {
        throw ContentException("an override set needs its controller");
    }
    const std::vector<std::shared_ptr<AnimationClip>> known = Controller->AnimationClips();
    for (const auto& [name, clip] : Clips) {
        if (std::ranges::find(known, name, &AnimationClip::Name) == known.end()) {
            throw ContentException(fmt::format("the controller has no clip {}", Strings::Quote(name)));
        }
    }
}

} // namespace kestrel::engine
