/*
 * Plays clips onto an object tree through numbered channels, one for each distinct property that a
 * clip keys. Bind resolves the tracks once and hands out a clip index; Sample turns a clip and a
 * time into pose values, Blend mixes two poses, and Apply writes the result. A pose, _rest and
 * _channels share the same indices. Release writes the resting values back and makes earlier clip
 * and channel numbers void.
 */
#include "engine/animation/PoseBinding.h"

#include "engine/base/StableSort.h"
#include "engine/base/Strings.h"
#include "engine/base/TypeName.h"

namespace kestrel::engine {
namespace {

// Vec4 keeps w last, while the constructor used by Unpacked takes it first; the two functions must
// stay each other's inverse.
Vec4 Packed(const Quat& rotation) {
    return {rotation.x, rotation.y, rotation.z, rotation.w};
}

Quat Unpacked(Vec4 value) {
    return Quat(value.w, value.x, value.y, value.z);
}

Ref<SceneObject> Below(SceneObject& root, const std::string& path) {
    return path.empty() ? Ref<SceneObject>(root) : root.Find(path);
}

struct FieldReader {
    Vec4 operator()(std::monostate) const { return {}; }
    Vec4 operator()(Vec2* field) const { return {*field, 0, 0}; }
    Vec4 operator()(Vec3* field) const { return {*field, 0}; }
    Vec4 operator()(Color* field) const { return field->Rgba(); }
    Vec4 operator()(auto* field) const { return Vec4(*field); }
};

struct FieldWriter {
    Vec4 Value;
    void operator()(std::monostate) const {}
    void operator()(float* field) const { *field = Value.x; }
    void operator()(int* field) const { *field = RoundToInt(Value.x); }
    // A blend between off and on passes through fractions: 0.4 writes false, 0.5 writes true.
    void operator()(bool* field) const { *field = Value.x >= 0.5f; }
    void operator()(Color* field) const { *field = {Value.r, Value.g, Value.b, Value.a}; }
    template <class Vector>
    void operator()(Vector* field) const {
        *field = Vector(Value);
    }
};

} // namespace

// Move is filed as Position, so that both kinds of track drive one channel. Gives nullopt when the
// object or the field is missing; Bind then leaves the track out, and Verify reports it unless it
// is optional.
std::optional<PoseBinding::Channel> PoseBinding::Resolve(SceneObject& root, const ClipTrack& track) {
    Channel channel;
    channel.Object = Below(root, track.Object);
    channel.Property = track.Property == AnimatedProperty::Move ? AnimatedProperty::Position : track.Property;
    if (!channel.Object) {
        return std::nullopt;
    }
    switch (track.Property) {
    case AnimatedProperty::Position:
    case AnimatedProperty::Move:
        channel.Origin = Vec4(channel.Object->LocalPosition(), 0);
        break;
    case AnimatedProperty::Rotation:
        channel.Origin = Vec4(EulerAngles(channel.Object->LocalRotation()), 0);
        break;
    case AnimatedProperty::Scale:
        channel.Origin = Vec4(channel.Object->LocalScale(), 0);
        break;
    case AnimatedProperty::Active:
        channel.Origin = Vec4(channel.Object->ActiveSelf());
        break;
    case AnimatedProperty::Field:
        for (const auto& component : channel.Object->Components()) {
            if (!channel.Owner && TypeName(*component->Type().Class) == track.ComponentName) {
                channel.Owner = component.get();
                channel.Field = component->FindField(track.FieldPath);
            }
        }
        if (std::holds_alternative<std::monostate>(channel.Field)) {
            return std::nullopt;
        }
        channel.Origin = std::visit(FieldReader(), channel.Field);
    }
    return channel;
}

// Binding a clip again returns its old index. The bound tracks point into clip->Tracks, which the
// stored shared_ptr keeps alive, so that vector must not change while the clip is bound.
int PoseBinding::Bind(SceneObject& root, const std::shared_ptr<AnimationClip>& clip) {
    if (const auto known = std::ranges::find(_clips, clip, &BoundClip::Clip); known != _clips.end()) {
        return static_cast<int>(known - _clips.begin());
    }
    BoundClip& bound = _clips.emplace_back(clip);
    for (const ClipTrack& track : clip->Tracks) {
        const std::optional<Channel> wanted = Resolve(root, track);
        if (!wanted) {
            continue;
        }
        // The first track to reach a property records its rest and Origin; later tracks and clips
        // join that channel and leave both as they are.
        auto channel = std::ranges::find_if(_channels, [&](const Channel& other) {
            return other.Object == wanted->Object && other.Property == wanted->Property && other.Field == wanted->Field;
        });
        if (channel == _channels.end()) {
            channel = _channels.insert(channel, *wanted);
            const bool turns = wanted->Property == AnimatedProperty::Rotation;
            // Origin holds a rotation as Euler angles, so that single axes can be keyed, but a
            // pose holds it as a quaternion.
            _rest.push_back(turns ? Packed(wanted->Object->LocalRotation()) : wanted->Origin);
        }
        for (int axis = 0; axis < 3; ++axis) {
            channel->Axes[axis] |= track.Axis < 0 || track.Axis == axis;
        }
        bound.Tracks.push_back({&track, static_cast<int>(channel - _channels.begin())});
    }
    // Sample needs the tracks of one channel side by side. The stable sort also keeps their order
    // in the clip, so the later track wins where two key the same axis.
    StableSort(bound.Tracks, &BoundTrack::Channel);
    return static_cast<int>(_clips.size()) - 1;
}

void PoseBinding::Release() {
    // The members are emptied before the first write, so whatever a write sets off finds nothing
    // bound.
    const std::vector<Channel> channels = std::exchange(_channels, {});
    const Pose rest = std::exchange(_rest, {});
    _clips.clear();
    for (std::size_t i = 0; i < channels.size(); ++i) {
        Write(channels[i], rest[i]);
    }
}

void PoseBinding::ListChannels(int clip, std::vector<int>& channels) const {
    for (const BoundTrack& track : _clips[clip].Tracks) {
        if (std::ranges::find(channels, track.Channel) == channels.end()) {
            channels.push_back(track.Channel);
        }
    }
}

void PoseBinding::Sample(int clip, float time, Pose& pose) const {
    const std::vector<BoundTrack>& tracks = _clips[clip].Tracks;
    for (auto bound = tracks.begin(); bound != tracks.end();) {
        const int index = bound->Channel;
        const Channel& channel = _channels[index];
        Vec4 value = channel.Origin;
        for (; bound != tracks.end() && bound->Channel == index; ++bound) {
            const ClipTrack& track = *bound->Track;
            const Vec4 keyed = track.Keys.Evaluate(time);
            // With Origin (1, 2, 3), a key of 5 on axis 1 gives (1, 7, 3) for Move and (1, 5, 3)
            // for Position.
            const Vec4 base = track.Property == AnimatedProperty::Move ? channel.Origin : Vec4(0);
            if (track.Axis < 0) {
                value = base + keyed;
            } else {
                value[track.Axis] = base[track.Axis] + keyed.x;
            }
        }
        pose[index] = channel.Property == AnimatedProperty::Rotation ? Packed(Euler(Vec3(value))) : value;
    }
}

void PoseBinding::Blend(Pose& pose, const Pose& towards, float weight, std::span<const int> channels) const {
    for (const int i : channels) {
        if (weight >= 1) {
            pose[i] = towards[i];
        } else if (_channels[i].Property == AnimatedProperty::Rotation) {
            pose[i] = Packed(Lerp(Unpacked(pose[i]), Unpacked(towards[i]), weight));
        } else {
            pose[i] = Lerp(pose[i], towards[i], weight);
        }
    }
}

void PoseBinding::Apply(const Pose& pose, std::span<const int> channels) {
    for (const int i : channels) {
        // An empty Written differs from any value, which is how Invalidate forces a write. A
        // change that the game itself makes to the property is not noticed here: it stands until
        // the pose value changes or Invalidate is called.
        if (std::exchange(_channels[i].Written, pose[i]) != pose[i]) {
            Write(_channels[i], pose[i]);
        }
    }
}

void PoseBinding::Invalidate() {
    for (Channel& channel : _channels) {
        channel.Written.reset();
    }
}

void PoseBinding::Write(const Channel& channel, Vec4 value) {
    SceneObject* object = channel.Object.Get();
    if (!object) {
        return;
    }
    // Takes the keyed axes from the pose and the others from the object: with only x keyed,
    // present (1, 2, 3) and value (9, 0, 0) give (9, 2, 3).
    const auto over = [&](Vec3 present) { return glm::mix(present, Vec3(value), channel.Axes); };
    switch (channel.Property) {
    case AnimatedProperty::Position:
    case AnimatedProperty::Move:
        object->SetLocalPosition(over(object->LocalPosition()));
        break;
    case AnimatedProperty::Rotation:
        // A quaternion cannot be split by axis, so the whole rotation is written; Sample has
        // filled the unkeyed angles from Origin.
        object->SetLocalRotation(Unpacked(value));
        break;
    case AnimatedProperty::Scale:
        object->SetLocalScale(over(object->LocalScale()));
        break;
    case AnimatedProperty::Active:
        object->SetActive(value.x >= 0.5f);
        break;
    case AnimatedProperty::Field:
        // The field pointer leads into the component, so it is used only while the owner is alive.
        if (Component* owner = channel.Owner.Get()) {
            std::visit(FieldWriter{value}, channel.Field);
            owner->OnFieldsChanged();
        }
    }
}

void PoseBinding::Verify(SceneObject& root, const AnimationClip& clip) {
    for (const ClipTrack& track : clip.Tracks) {
        if (track.Optional || Resolve(root, track)) {
            continue;
        }
        // Resolve fails only for a missing object or a missing field, so asking Below again tells
        // which message fits.
        throw ContentException(Below(root, track.Object)
                                   ? fmt::format("clip {}: {} has no field {}.{}", Strings::Quote(clip.Name),
                                                 Strings::Quote(track.Object), track.ComponentName, track.FieldPath)
                                   : fmt::format("clip {}: there is no object {}", Strings::Quote(clip.Name),
                                                 Strings::Quote(track.Object)));
    }
    for (const AnimationEvent& event : clip.Events) {
        if (const Ref<SceneObject> target = Below(root, event.Target); !target || !target->Answers(event.Call)) {
            throw ContentException(
                fmt::format("clip {}: nothing answers to {}", Strings::Quote(clip.Name), Strings::Quote(event.Call)));
        }
    }
}

} // namespace kestrel::engine
