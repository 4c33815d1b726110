#pragma once

#include "engine/animation/Playback.h"
#include "engine/animation/PoseBinding.h"

#include <deque>

namespace kestrel::engine {

/// Where one clip of an Animation stands. Setting the time passes no events.
struct AnimationState {
    std::string Name;
    std::shared_ptr<AnimationClip> Clip;
    float Time = 0;
    float Speed = 1; ///< Negative plays backwards; 0 holds the clip at `Time`.

    [[nodiscard]] float NormalizedTime() const { return Clip->Length > 0 ? Time / Clip->Length : 1; }
    void SetNormalizedTime(float share) { Time = share * Clip->Length; }
};

/// Plays one clip at a time, by name; an empty name stands for `Clip`. A clip that ends leaves its last pose.
class Animation : public Playback {
public:
    std::shared_ptr<AnimationClip> Clip;
    std::vector<std::shared_ptr<AnimationClip>> Clips;
    bool PlayAutomatically = true; ///< `Clip`, whenever this is enabled.
    bool Unscaled = false;
    KESTREL_FIELDS(Clip, Clips, PlayAutomatically, Unscaled)

    Animation() : Playback(FramePhase::Animation) {}

    void AddClip(std::shared_ptr<AnimationClip> clip, std::string name);
    /// Null for an unknown name. Valid for the life of the component.
    [[nodiscard]] AnimationState* State(std::string_view name = {});

    /// Goes on from the clip's time, or from its beginning when that is at its end. False for an unknown name.
    bool Play(std::string_view name = {});
    /// Rewinds and plays.
    void Restart(const std::string& name = {});
    /// Stops and rewinds, leaving the pose as it is.
    void Stop();
    void Rewind();
    /// Shows the playing clip at its time now.
    void Sample();
    [[nodiscard]] bool IsPlaying() const { return _playing != nullptr; }
    KESTREL_METHODS(&Animation::Restart, &Animation::Stop)

    void OnEnable() override;
    void OnDisable() override;
    void Check() const override;

private:
    void Tick(const FrameTime& time) override;
    void ListOwnClips();

    std::deque<AnimationState> _states;
    AnimationState* _playing = nullptr;
    bool _ownClipsListed = false;
    bool _starting = false;
    PoseBinding _binding;
    Pose _pose;
    std::vector<int> _channels;
};

} // namespace kestrel::engine
