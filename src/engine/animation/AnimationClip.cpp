/*
 * Turns a clip's JSON into tracks and events and works out where a playback stands in them. Read
 * takes its steps in a fixed order: own tracks, those of a mirrored source, sorted events, the
 * length, looped keys and last the delayed other side, each resting on what came before. Wrap and
 * CollectEvents then serve playback; the latter needs unwrapped times, as only they tell how many
 * laps went by.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/assets/Assets.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/base/StableSort.h"
#include "engine/base/Strings.h"

namespace kestrel::engine {
namespace {

struct MirrorText {
    std::shared_ptr<AnimationClip> From;
    std::optional<float> Delay;
    KESTREL_FIELDS(From, Delay)
};

struct ClipText {
    std::optional<float> Length;
    std::string Ease = "smooth";
    Json Tracks;
    MirrorText Mirror;
    KESTREL_FIELDS(Length, Ease, Tracks, Mirror)
};

// Splits a track's name: "HandL?:position.x" gives the optional object HandL, Position and axis 0,
// while "Light.Color.r" has no object and gives the component Light with the field path Color.r.
ClipTrack ParseTarget(std::string_view name) {
    const std::size_t colon = name.find(':');
    ClipTrack track;
    if (colon != std::string_view::npos) {
        track.Object = name.substr(0, colon);
        name.remove_prefix(colon + 1);
    }
    if ((track.Optional = track.Object.ends_with('?'))) {
        track.Object.pop_back();
    }
    const std::string_view head = name.substr(0, name.find('.'));
    const std::string_view rest = name.substr(std::min(head.size() + 1, name.size()));
    constexpr std::string_view BuiltIn[] = {"position", "move", "rotation", "scale", "active"};
    // The place in the list is the enum's value, so both must keep the same order; a name not
    // found lands on 5, which is Field.
    track.Property = static_cast<AnimatedProperty>(std::ranges::find(BuiltIn, head) - std::begin(BuiltIn));
    if (track.Property == AnimatedProperty::Field && !rest.empty()) {
        track.ComponentName = head;
        track.FieldPath = rest;
    } else if (rest == "x" || rest == "y" || rest == "z") {
        track.Axis = rest[0] - 'x';
    } else if (!rest.empty() || track.Property == AnimatedProperty::Field) {
        throw FormatException("expected position, move, rotation, scale, active or Type.Field");
    }
    return track;
}

// Reflects across the plane where x is 0: a position of (1, 2, 3) becomes (-1, 2, 3), and HandL
// becomes HandR or the reverse.
ClipTrack Mirrored(ClipTrack track, float delay) {
    if (track.Object.ends_with('L') || track.Object.ends_with('R')) {
        track.Object.back() = track.Object.back() == 'L' ? 'R' : 'L';
    }
    Vec4 signs(1);
    if (track.Property == AnimatedProperty::Rotation) {
        signs = {1, -1, -1, 1};
    } else if (track.Property == AnimatedProperty::Position || track.Property == AnimatedProperty::Move) {
        signs.x = -1;
    }
    track.Keys = track.Keys.Shifted(delay, track.Axis < 0 ? signs : Vec4(signs[track.Axis]));
    return track;
}

void AddOtherSide(std::vector<ClipTrack>& tracks, float delay) {
    // Walks a copy, because push_back may move the tracks it is reading.
    for (const ClipTrack& left : std::vector(tracks)) {
        ClipTrack right = Mirrored(left, delay);
        const auto same = [&](const ClipTrack& track) {
            return track.Object == right.Object && track.Property == right.Property;
        };
        if (left.Object.ends_with('L') && std::ranges::none_of(tracks, same)) {
            tracks.push_back(std::move(right));
        }
    }
}

} // namespace

void AnimationClip::Read(JsonReader& reader, const Json& json, detail::SlotCollector others) {
    ClipText text;
    text.Describe(others);
    others("Name", Name);
    others("Loop", Loop);
    others("Events", Events);
    reader.ReadFields(json, others.Slots);

    if (const Json* tracks = json.Find("tracks") ? json.Find("tracks") : json.Find("Tracks")) {
        const Ease ease = ParseEase(text.Ease);
        for (const auto& [name, keys] : tracks->AsObject()) {
            reader.Enter(name);
            ClipTrack& track = Tracks.emplace_back(ParseTarget(name));
            track.Keys = KeyTrack::Parse(keys.IsString() ? keys.AsString() : keys.Text(),
                                         track.Property == AnimatedProperty::Active ? Ease::Step : ease);
            Length = std::max(Length, track.Keys.EndTime());
            reader.Leave();
        }
    }
    if (const std::shared_ptr<AnimationClip>& source = text.Mirror.From) {
        for (const ClipTrack& track : source->Tracks) {
            Tracks.push_back(Mirrored(track, 0));
        }
        Events.insert(Events.end(), source->Events.begin(), source->Events.end());
        Length = std::max(Length, source->Length);
        Loop |= source->Loop;
    }
    // Sorted before the length is taken, as back() must be the latest event. With no length given,
    // keys ending at 1.2 and an event at 1.5 make it 1.5.
    StableSort(Events, &AnimationEvent::Time);
    Length = text.Length.value_or(std::max(Length, Events.empty() ? 0 : Events.back().Time));
    if (Loop && !text.Mirror.From) {
        for (ClipTrack& track : Tracks) {
            track.Keys.Loop(Length);
        }
    }
    // After looping, so that the other side is a delayed copy of keys that already repeat and the
    // delay does not lengthen the clip.
    if (text.Mirror.Delay) {
        AddOtherSide(Tracks, *text.Mirror.Delay);
    }
}

void AnimationClip::OnLoaded() {
    if (Name.empty()) {
        Name = AssetName();
    }
}

void AnimationClip::Check() const {
    for (const ClipTrack& track : Tracks) {
        if (track.Property == AnimatedProperty::Field) {
            static_cast<void>(PerGame<TypeRegistry>().ComponentNamed(track.ComponentName));
        }
    }
    for (const AnimationEvent& event : Events) {
        if (event.Time > Length) {
            throw ContentException(fmt::format("the call of {} comes after the clip's end", event.Call));
        }
        const bool isAddress = event.Arg.IsString() && event.Arg.AsString().find('/') != std::string::npos;
        if (isAddress && !event.Arg.AsString().starts_with('#') && !PerGame<Assets>().Exists(event.Arg.AsString())) {
            throw ContentException(fmt::format("there is no asset {}", Strings::Quote(event.Arg.AsString())));
        }
    }
}

// Uses floor, so that time running backwards wraps too: with a length of 2, -0.5 becomes 1.5. A
// loop of no length is clamped to 0 like a clip that does not loop.
float AnimationClip::Wrap(double time) const {
    if (Loop && Length > 0) {
        return static_cast<float>(time - std::floor(time / Length) * Length);
    }
    return static_cast<float>(std::clamp<double>(time, 0, Length));
}

void AnimationClip::CollectEvents(double from, double to, bool starting, std::vector<AnimationEvent>& passed) const {
    if (Events.empty()) {
        return;
    }
    const double low = std::min(from, to);
    const double high = std::max(from, to);
    const bool repeats = Loop && Length > 0;
    const std::size_t known = passed.size();
    // The lap before is included for the sake of an event on its very last moment.
    const int firstLap = repeats ? FloorToInt(low / Length) - (starting && from == 0 && to >= 0 ? 0 : 1) : 0;
    for (int lap = firstLap; lap <= (repeats ? FloorToInt(high / Length) : 0); ++lap) {
        for (const AnimationEvent& event : Events) {
            const double time = lap * static_cast<double>(Length) + event.Time;
            // An event exactly at `to` counts now and not in the next call, which begins there.
            // With a looping length of 2 and an event at 0.5, going from 1.5 to 4.6 passes 2.5 and
            // 4.5.
            if (time >= low && time <= high && (starting || time != from)) {
                passed.push_back(event);
            }
        }
    }
    // Turns round only what this call added, leaving earlier entries of the list in place.
    if (to < from) {
        std::reverse(passed.begin() + static_cast<std::ptrdiff_t>(known), passed.end());
    }
}

} // namespace kestrel::engine
