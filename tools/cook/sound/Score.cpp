#include "cook/sound/Score.h"

#include "cook/sound/Oscillator.h"
#include "cook/sound/RoomEcho.h"
#include "engine/base/Exception.h"
#include "engine/base/Math.h"

namespace kestrel::cook {
namespace {

constexpr int MaxPatternDepth = 8;
constexpr int MaxSteps = 100'000;
constexpr int EchoSteps = 3;
constexpr int EchoRepeats = 3;

struct Note {
    int Start = 0;
    int Steps = 1;
    int Pitch = 60;
    float Level = 1;
};

int ParsePitch(std::string_view word) {
    constexpr std::string_view scale = "C D EF G A B";
    std::size_t at = 1;
    const std::size_t degree = word.empty() ? std::string_view::npos : scale.find(word[0]);
    int accidental = 0;
    if (word.size() > 1 && (word[1] == '#' || word[1] == 'b')) {
        accidental = word[at++] == '#' ? 1 : -1;
    }
    if (degree == std::string_view::npos || word.size() != at + 1 || word[at] < '0' || word[at] > '8') {
        throw ContentException(fmt::format("'{}' is not a note", word));
    }
    return (word[at] - '0' + 1) * 12 + static_cast<int>(degree) + accidental;
}

/// The notes of one track, with its patterns written out.
class Line {
public:
    Line(std::string_view text, const SoundLibrary& library) : _library(library) { Append(text, 0, 0); }

    std::vector<Note> Notes;
    int Steps = 0;

private:
    void Append(std::string_view text, int transpose, int depth) {
        for (const std::string_view word : SoundWords(text)) {
            if (word[0] == '$') {
                AppendPattern(word.substr(1), transpose, depth);
            } else if (word != "|") {
                const std::size_t colon = word.find(':');
                AppendStep(word.substr(0, colon), transpose);
                for (float held = colon != std::string_view::npos ? SoundNumber(word.substr(colon + 1)) : 1; held > 1;
                     --held) {
                    AppendStep("-", transpose);
                }
            }
        }
    }

    /// "name", "name+5", "name-2*4".
    void AppendPattern(std::string_view word, int transpose, int depth) {
        int times = 1;
        if (const auto star = word.find('*'); star != std::string_view::npos) {
            times = static_cast<int>(std::min<float>(SoundNumber(word.substr(star + 1)), MaxSteps));
            word = word.substr(0, star);
        }
        if (const auto sign = word.find_first_of("+-"); sign != std::string_view::npos) {
            const int interval = static_cast<int>(std::clamp(SoundNumber(word.substr(sign + 1)), -96.0f, 96.0f));
            transpose += word[sign] == '+' ? interval : -interval;
            word = word.substr(0, sign);
        }
        const auto pattern = _library.Patterns.find(std::string(word));
        if (pattern == _library.Patterns.end() || depth == MaxPatternDepth) {
            throw ContentException(fmt::format("the pattern '{}' is unknown or contains itself", word));
        }
        for (int count = 0; count < times; ++count) {
            Append(pattern->second, transpose, depth + 1);
        }
    }

    void AppendStep(std::string_view word, int transpose) {
        if (word == "-") {
            for (std::size_t index = _held; index < Notes.size(); ++index) {
                ++Notes[index].Steps;
            }
        } else {
            _held = Notes.size();
            if (word == "x" || word == "o") {
                Notes.push_back({.Start = Steps, .Pitch = 60 + transpose, .Level = word == "x" ? 1 : 0.45f});
            } else if (word != ".") {
                for (const auto part : std::views::split(word, '+')) {
                    Notes.push_back({.Start = Steps, .Pitch = ParsePitch({part.begin(), part.end()}) + transpose});
                }
            }
        }
        if (++Steps > MaxSteps) {
            throw ContentException("a track is too long");
        }
    }

    const SoundLibrary& _library;
    std::size_t _held = 0;
};

/// The two gains of a place between -1, left, and 1, right, which keep the power of the middle.
std::pair<float, float> Panned(float pan) {
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1) * Pi / 4;
    return {std::cos(angle), std::sin(angle)};
}

/// Renders each distinct note once, in stereo; music repeats a few dozen of them thousands of times.
class Instrument {
public:
    Instrument(const std::string& play, const SoundLibrary& library, float step) : _step(step) {
        const auto named = library.Instruments.find(play);
        const std::string_view text = named != library.Instruments.end() ? named->second : play;
        for (const auto line : std::views::split(text, ';')) {
            _oscillators.push_back(Oscillator::Parse({line.begin(), line.end()}));
        }
    }

    const std::vector<float>& Samples(const Note& note) {
        const auto [entry, added] = _rendered.try_emplace({note.Pitch, note.Steps});
        if (added) {
            std::vector<float> layer;
            for (const Oscillator& oscillator : _oscillators) {
                layer.assign(layer.size(), 0.0f);
                oscillator.Render(static_cast<float>(note.Pitch), static_cast<float>(note.Steps) * _step, layer);
                // A layer in the middle is as loud in each ear as it was alone.
                const auto [left, right] = Panned(oscillator.Pan);
                std::vector<float>& stereo = entry->second;
                stereo.resize(std::max(stereo.size(), 2 * layer.size()));
                for (std::size_t index = 0; index < layer.size(); ++index) {
                    stereo[2 * index] += layer[index] * left * std::numbers::sqrt2_v<float>;
                    stereo[2 * index + 1] += layer[index] * right * std::numbers::sqrt2_v<float>;
                }
            }
        }
        return entry->second;
    }

private:
    float _step;
    std::vector<Oscillator> _oscillators;
    std::map<std::pair<int, int>, std::vector<float>> _rendered;
};

/// Adds a stereo note at `frame`, balanced towards `pan`, to the stereo mix and, by `send`, to the room's mono feed.
void MixInto(std::vector<float>& mix, std::vector<float>& room, std::size_t frame, const std::vector<float>& samples,
             float level, float pan, float send) {
    mix.resize(std::max(mix.size(), 2 * frame + samples.size()));
    const auto [left, right] = Panned(pan);
    const float leftLevel = level * left * std::numbers::sqrt2_v<float>;
    const float rightLevel = level * right * std::numbers::sqrt2_v<float>;
    float* out = mix.data() + 2 * frame;
    for (std::size_t index = 0; index + 1 < samples.size(); index += 2) {
        *out++ += samples[index] * leftLevel;
        *out++ += samples[index + 1] * rightLevel;
    }
    if (send > 0) {
        room.resize(std::max(room.size(), frame + samples.size() / 2));
        float* feed = room.data() + frame;
        for (std::size_t index = 0; index + 1 < samples.size(); index += 2) {
            *feed++ += (samples[index] + samples[index + 1]) * 0.5f * level * send;
        }
    }
}

/// Folds what lies past `length` back onto the start.
void WrapAround(std::vector<float>& samples, std::size_t length) {
    for (std::size_t index = length; index < samples.size(); ++index) {
        samples[index % length] += samples[index];
    }
    samples.resize(length);
}

/// Adds the room's echo. A loop's echo is that of a later time round, whose start hears the end of the ones before,
/// late enough that the first of them has died away by 90 dB.
void AddRoom(float seconds, bool loop, std::vector<float> room, std::vector<float>& mix) {
    RoomEcho echo(seconds);
    if (loop) {
        room.resize(mix.size() / 2);
        const double loopSeconds = static_cast<double>(room.size()) / SoundSampleRate;
        std::vector<float> primer(mix.size());
        for (double primed = 0; primed < 1.5 * seconds; primed += loopSeconds) {
            echo.AddEcho(room, primer);
        }
    } else {
        LeaveRoomForEcho(seconds, mix);
        room.resize(mix.size() / 2);
    }
    echo.AddEcho(room, mix);
}

/// Takes out any offset from zero, which would otherwise thump at the start and end of the sound. Run over a loop
/// twice, so that its second time round starts where the first ended.
void RemoveOffset(std::vector<float>& mix, bool loop) {
    constexpr float Hertz = 12;
    const float keep = 1 - 2 * Pi * Hertz / SoundSampleRate;
    for (int channel = 0; channel < 2; ++channel) {
        float input = 0;
        float output = 0;
        for (int pass = loop ? 0 : 1; pass < 2; ++pass) {
            for (std::size_t index = channel; index < mix.size(); index += 2) {
                const float sample = mix[index];
                output = sample - input + keep * output;
                input = sample;
                if (pass == 1) {
                    mix[index] = output;
                }
            }
        }
    }
}

void Normalize(std::vector<float>& mix, float peak, float drive) {
    float loudest = 0;
    for (const float sample : mix) {
        loudest = std::max(loudest, std::abs(sample));
    }
    if (!(loudest > 0)) {
        throw ContentException("the sound is silent");
    }
    // A soft knee takes the edge off the rare moments at which every track strikes at once.
    const float makeUp = peak / std::tanh(drive);
    for (float& sample : mix) {
        sample = std::tanh(sample / loudest * drive) * makeUp;
    }
}

/// Brings the last 20 ms down to silence, where an echo or a filter may still ring faintly, and drops what is silent
/// at the end.
void EndSoftly(std::vector<float>& mix) {
    const std::size_t frames = mix.size() / 2;
    const std::size_t fade = std::min<std::size_t>(frames, SoundSampleRate / 50);
    for (std::size_t frame = frames - fade; frame < frames; ++frame) {
        const float level = static_cast<float>(frames - 1 - frame) / static_cast<float>(fade);
        mix[2 * frame] *= level;
        mix[2 * frame + 1] *= level;
    }
    constexpr float Inaudible = 1.0f / 65536;
    std::size_t kept = frames;
    while (kept > 1 && std::abs(mix[2 * kept - 2]) < Inaudible && std::abs(mix[2 * kept - 1]) < Inaudible) {
        --kept;
    }
    mix.resize(2 * kept);
}

} // namespace

std::vector<float> Score::Render(const SoundLibrary& library) const {
    const float step = Bpm > 0 ? 15 / Bpm : Step;
    if (step < 0.001f || step > 10 || Peak <= 0 || Peak > 1 || Drive < 0.1f || Drive > 10 || Room < 0.1f || Room > 10) {
        throw ContentException("a step must last 0.001 to 10 seconds, the peak lie between 0 and 1, and the drive and "
                               "the room between 0.1 and 10");
    }
    const auto frameAt = [step](int steps) {
        return static_cast<std::size_t>(std::lround(static_cast<double>(steps) * step * SoundSampleRate));
    };

    std::vector<Line> lines;
    int steps = 0;
    for (const ScoreTrack& track : Tracks) {
        steps = std::max(steps, lines.emplace_back(track.Notes, library).Steps);
    }

    std::vector<float> mix;
    std::vector<float> room;
    for (std::size_t index = 0; index < Tracks.size(); ++index) {
        const ScoreTrack& track = Tracks[index];
        const Line& line = lines[index];
        if (line.Steps == 0 || (Loop && steps % line.Steps != 0)) {
            throw ContentException(
                fmt::format("track {} has {} steps, which do not fill {}", index, line.Steps, steps));
        }
        if (std::abs(track.Pan) > 1 || track.Reverb < 0 || track.Reverb > 1) {
            throw ContentException(fmt::format("track {} must pan from -1 to 1 and send 0 to 1 to the room", index));
        }
        Instrument instrument(track.Play, library, step);
        for (int offset = 0; offset < (Loop ? steps : 1); offset += line.Steps) {
            for (const Note& note : line.Notes) {
                float level = note.Level * track.Gain;
                for (int repeat = 0; repeat <= EchoRepeats && level > 0; ++repeat, level *= track.Echo) {
                    // The repeats answer from either side in turn.
                    const float pan = track.Pan + (repeat == 0 ? 0.0f : repeat % 2 == 1 ? 0.6f : -0.6f);
                    MixInto(mix, room, frameAt(offset + note.Start + repeat * EchoSteps), instrument.Samples(note),
                            level, pan, track.Reverb);
                }
            }
        }
    }
    if (Loop && steps > 0) {
        WrapAround(mix, 2 * frameAt(steps));
        WrapAround(room, std::min(room.size(), frameAt(steps)));
    }
    if (!room.empty()) {
        AddRoom(Room, Loop, std::move(room), mix);
    }
    Normalize(mix, Peak, Drive);
    // After the knee, which squeezes the taller side of a lopsided wave more.
    RemoveOffset(mix, Loop);
    if (!Loop) {
        EndSoftly(mix);
    }
    return mix;
}

} // namespace kestrel::cook
