#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/scene/SceneObject.h"

namespace kestrel::engine {

/// One value for each channel of a PoseBinding. A rotation is a quaternion.
using Pose = std::vector<Vec4>;

/// Ties the tracks of clips to the properties ("channels") of an object tree, so that playing looks nothing up.
class PoseBinding {
public:
    /// Adds channels for what the clip keys; their present values become the resting ones. Returns the clip's handle.
    int Bind(SceneObject& root, const std::shared_ptr<AnimationClip>& clip);
    /// Puts every channel to rest and forgets it.
    void Release();

    [[nodiscard]] const Pose& Rest() const { return _rest; }
    /// Adds those of the clip's channels that are not in `channels` yet.
    void ListChannels(int clip, std::vector<int>& channels) const;
    /// Overwrites the channels that the clip keys.
    void Sample(int clip, float time, Pose& pose) const;
    void Blend(Pose& pose, const Pose& towards, float weight, std::span<const int> channels) const;

    /// Writes those of the channels that changed since they were last written.
    void Apply(const Pose& pose, std::span<const int> channels);
    /// Makes the next Apply write all that it is given.
    void Invalidate();

    /// Throws ContentException for a track or an event of the clip that reaches nothing below `root`.
    static void Verify(SceneObject& root, const AnimationClip& clip);

private:
    struct Channel {
        Ref<SceneObject> Object;
        AnimatedProperty Property = AnimatedProperty::Position;
        Ref<Component> Owner;
        FieldPointer Field;
        glm::bvec3 Axes{false}; ///< Those that some track keys; the others are left to the game.
        Vec4 Origin;            ///< The resting value as tracks write it.
        std::optional<Vec4> Written;
    };
    struct BoundTrack {
        const ClipTrack* Track;
        int Channel;
    };
    struct BoundClip {
        std::shared_ptr<AnimationClip> Clip;
        std::vector<BoundTrack> Tracks; ///< By channel.
    };

    [[nodiscard]] static std::optional<Channel> Resolve(SceneObject& root, const ClipTrack& track);
    static void Write(const Channel& channel, Vec4 value);

    std::vector<Channel> _channels;
    std::vector<BoundClip> _clips;
    Pose _rest;
};

} // namespace kestrel::engine
