#pragma once

#include "engine/animation/KeyTrack.h"
#include "engine/assets/Asset.h"

namespace kestrel::engine {

/// A call that a clip makes when its time passes `Time`.
struct AnimationEvent {
    float Time = 0;
    std::string Call;
    Json Arg;
    std::string Target; ///< Below the animated object; empty for that object itself.
    KESTREL_FIELDS(Time, Call, Arg, Target)
};

enum class AnimatedProperty { Position, Move, Rotation, Scale, Active, Field };

/// The keys of one property of one object.
struct ClipTrack {
    std::string Object;
    bool Optional = false; ///< The object may be missing.
    AnimatedProperty Property = AnimatedProperty::Position;
    int Axis = -1; ///< Of a transform's property; -1 for all.
    std::string ComponentName;
    std::string FieldPath;
    KeyTrack Keys;
};

/// Keyed motion for an object and all below it. See docs/content/animation.md.
class AnimationClip : public Asset {
public:
    std::string Name; ///< That of its file, unless it gives one.
    float Length = 0;
    bool Loop = false;
    std::vector<ClipTrack> Tracks;
    std::vector<AnimationEvent> Events; ///< By rising time.

    /// Where a playback that has run for `time` seconds stands in the clip.
    [[nodiscard]] float Wrap(double time) const;
    /// Appends the events that a playback passes between two unwrapped times, in either direction and over any
    /// number of loops. An event exactly at `from` counts only when `starting`.
    void CollectEvents(double from, double to, bool starting, std::vector<AnimationEvent>& passed) const;

    /// Reads the clip's keys from `json`, which may hold the keys in `others` as well.
    void Read(JsonReader& reader, const Json& json, detail::SlotCollector others = {});
    void OnLoaded() override;
    void Check() const override;
};

template <>
struct JsonCodec<AnimationClip> {
    static void Read(JsonReader& reader, const Json& json, AnimationClip& clip) { clip.Read(reader, json); }
};

} // namespace kestrel::engine
