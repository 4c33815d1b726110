/*
 * Parses tracks of timed keys from text and works out their value at a given time. Each key
 * carries the ease by which it is reached, and Smooth stretches also use slopes fitted from the
 * neighbouring keys. Parse fits the slopes and Loop fits them again, since closing the cycle gives
 * the end keys neighbours on both sides. Evaluate relies on Parse having left at least one key,
 * with times strictly rising.
 */
#include "engine/animation/KeyTrack.h"

#include "engine/animation/Notation.h"
#include "engine/base/Exception.h"
#include "engine/base/Fields.h"
#include "engine/base/Strings.h"

namespace kestrel::engine {
namespace {

float Bounce(float t) {
    constexpr float Fall = 7.5625f;
    constexpr float Span = 2.75f;
    // Each hop is a parabola that is back at 1 where the next begins, so there is no jump: the
    // second ends at 2 / Span with 0.25 + 0.75.
    const auto hop = [t](float middle, float floor) { return Fall * (t - middle) * (t - middle) + floor; };
    if (t < 1 / Span) {
        return hop(0, 0);
    }
    if (t < 2 / Span) {
        return hop(1.5f / Span, 0.75f);
    }
    return t < 2.5f / Span ? hop(2.25f / Span, 0.9375f) : hop(2.625f / Span, 0.984375f);
}

Vec4 ParseValues(std::string_view text) {
    const std::vector<std::string_view> words = notation::Split(text, ' ');
    if (words.empty() || words.size() > 4) {
        throw FormatException(fmt::format("a key takes one to four values, not {}", Strings::Quote(text)));
    }
    if (const std::optional<Color> color = words[0].starts_with('#') ? Color::Parse(words[0]) : std::nullopt) {
        return color->Rgba();
    }
    if (words.size() == 1) {
        return Vec4(notation::Number(words[0]));
    }
    Vec4 values(0, 0, 0, 1);
    for (int i = 0; i < std::ssize(words); ++i) {
        values[i] = notation::Number(words[i]);
    }
    return values;
}

/// Level at a turning point, and elsewhere gentle enough for the curve to stay between its keys.
float MonotoneSlope(float before, float after) {
    // A harmonic mean, which leans to the flatter side: 1 and 3 give 1.5. The test also keeps the
    // divisor from being 0.
    return before * after > 0 ? 2 * before * after / (before + after) : 0;
}

} // namespace

float ApplyEase(Ease ease, float progress) {
    constexpr float Overshoot = 1.70158f;
    const float t = Clamp01(progress);
    const float rest = 1 - t;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::Step:
        return t < 1 ? 0 : 1;
    case Ease::In:
        return t * t;
    case Ease::Out:
        return 1 - rest * rest;
    case Ease::Smooth:
    case Ease::InOut:
        return t * t * (3 - 2 * t);
    case Ease::InBack:
        // Dips below 0 first, to about -0.09 at t = 0.5, so callers must not expect a result
        // within 0 to 1.
        return t * t * ((Overshoot + 1) * t - Overshoot);
    case Ease::OutBack:
        return 1 - rest * rest * ((Overshoot + 1) * rest - Overshoot);
    case Ease::OutElastic:
        return 1 - std::exp2(-8 * t) * rest * std::cos(t * 6.5f * Pi);
    case Ease::OutBounce:
        return Bounce(t);
    }
    return t;
}

Ease ParseEase(std::string_view name) {
    for (const Enumerator& known : Enumerators<Ease>()) {
        if (NamesField(name, known.Name)) {
            return static_cast<Ease>(known.Value);
        }
    }
    throw FormatException(fmt::format("there is no ease {}", Strings::Quote(name)));
}

KeyTrack KeyTrack::Parse(std::string_view text, Ease defaultEase) {
    KeyTrack track;
    for (const std::string_view written : notation::Split(text, '|')) {
        const std::size_t colon = written.find(':');
        const bool timed = colon != std::string_view::npos;
        Key key;
        key.Value = ParseValues(timed ? written.substr(colon + 1) : written);
        key.Arrival = defaultEase;
        if (timed) {
            const std::vector<std::string_view> head = notation::Split(written.substr(0, colon), ' ');
            if (head.empty() || head.size() > 2) {
                throw FormatException(fmt::format("expected \"time [ease]: values\", not {}", Strings::Quote(written)));
            }
            key.Time = notation::Number(head[0]);
            key.Arrival = head.size() == 2 ? ParseEase(head[1]) : defaultEase;
        }
        // Equal times would leave a gap of 0, by which FitSlopes and Evaluate divide.
        if (!track._keys.empty() && key.Time <= track.EndTime()) {
            throw FormatException(
                fmt::format("the key {} is not later than the one before it", Strings::Quote(written)));
        }
        track._keys.push_back(key);
    }
    if (track._keys.empty()) {
        throw FormatException("a track needs a key");
    }
    track.FitSlopes();
    return track;
}

void KeyTrack::Loop(float period) {
    if (period <= 0 || _keys.size() == 1) {
        return;
    }
    _period = period;
    // With keys at 0 and 1 and a period of 2, a copy of the first key is added at 2, and its ease
    // shapes the way back. With a period of 1 none is added, and the value jumps at the wrap
    // unless both ends match.
    if (Key closing = _keys.front(); closing.Time + period > EndTime()) {
        closing.Time += period;
        _keys.push_back(closing);
    }
    FitSlopes();
}

KeyTrack KeyTrack::Shifted(float delay, Vec4 factors) const {
    KeyTrack shifted = *this;
    shifted._delay += delay;
    for (Key& key : shifted._keys) {
        key.Value *= factors;
        // Slopes scale just as values do, so they need no new fit.
        key.Slope *= factors;
    }
    return shifted;
}

void KeyTrack::FitSlopes() {
    const std::size_t last = _keys.size() - 1;
    const auto slopeAfter = [this](std::size_t i) {
        return (_keys[i + 1].Value - _keys[i].Value) / (_keys[i + 1].Time - _keys[i].Time);
    };
    for (std::size_t i = 0; i <= last; ++i) {
        if ((i == 0 || i == last) && _period == 0) {
            continue;
        }
        // In a loop the first and last keys take each other's missing neighbour: with three keys,
        // both use stretches 1 and 0. A single key would make last - 1 wrap around, which is why
        // Loop turns it away.
        const Vec4 before = slopeAfter(i == 0 ? last - 1 : i - 1);
        const Vec4 after = slopeAfter(i == last ? 0 : i);
        for (int member = 0; member < 4; ++member) {
            _keys[i].Slope[member] = MonotoneSlope(before[member], after[member]);
        }
    }
}

Vec4 KeyTrack::Evaluate(float time) const {
    const Key& first = _keys.front();
    time -= _delay;
    if (_period > 0) {
        time = first.Time + Repeat(time - first.Time, _period);
    }
    if (time <= first.Time) {
        return first.Value;
    }
    // Finds the first key strictly later, so a time exactly on a key starts the next stretch at t
    // = 0.
    const auto next = std::ranges::upper_bound(_keys, time, {}, &Key::Time);
    if (next == _keys.end()) {
        return _keys.back().Value;
    }
    const Key& from = next[-1];
    const float span = next->Time - from.Time;
    const float t = (time - from.Time) / span;
    Vec4 value = from.Value + (next->Value - from.Value) * ApplyEase(next->Arrival, t);
    if (next->Arrival == Ease::Smooth) {
        // Adds the slopes to an ease that is level at both ends; the term is 0 at either key. From
        // 0 to 1 over a span of 1 with slopes of 1, t = 0.25 gives 0.15625 + 0.09375 = 0.25, a
        // straight line.
        value += (from.Slope * (1 - t) - next->Slope * t) * (t * (1 - t) * span);
    }
    return value;
}

} // namespace kestrel::engine
