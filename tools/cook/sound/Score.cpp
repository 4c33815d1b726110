#include "cook/sound/Score.h"

#include "cook/sound/Oscillator.h"
#include "engine/base/Exception.h"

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

/// Renders each distinct note once; music repeats a few dozen of them thousands of times.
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
            for (const Oscillator& oscillator : _oscillators) {
                oscillator.Render(static_cast<float>(note.Pitch), static_cast<float>(note.Steps) * _step,
                                  entry->second);
            }
        }
        return entry->second;
    }

private:
    float _step;
    std::vector<Oscillator> _oscillators;
    std::map<std::pair<int, int>, std::vector<float>> _rendered;
};

void MixInto(std::vector<float>& mix, std::size_t start, const std::vector<float>& samples, float level) {
    mix.resize(std::max(mix.size(), start + samples.size()));
    float* out = mix.data() + start;
    for (const float sample : samples) {
        *out++ += sample * level;
    }
}

void WrapAround(std::vector<float>& mix, std::size_t length) {
    for (std::size_t index = length; index < mix.size(); ++index) {
        mix[index % length] += mix[index];
    }
    mix.resize(length);
}

void Normalize(std::vector<float>& mix, float peak) {
    float loudest = 0;
    for (const float sample : mix) {
        loudest = std::max(loudest, std::abs(sample));
    }
    if (!(loudest > 0)) {
        throw ContentException("the sound is silent");
    }
    // A soft knee takes the edge off the rare moments at which every track strikes at once.
    constexpr float drive = 1.3f;
    const float makeUp = peak / std::tanh(drive);
    for (float& sample : mix) {
        sample = std::tanh(sample / loudest * drive) * makeUp;
    }
}

} // namespace

std::vector<float> Score::Render(const SoundLibrary& library) const {
    const float step = Bpm > 0 ? 15 / Bpm : Step;
    if (step < 0.001f || step > 10 || Peak <= 0 || Peak > 1) {
        throw ContentException("a step must last 0.001 to 10 seconds, and the peak lie between 0 and 1");
    }
    const auto sampleAt = [step](int steps) {
        return static_cast<std::size_t>(std::lround(static_cast<double>(steps) * step * SoundSampleRate));
    };

    std::vector<Line> lines;
    int steps = 0;
    for (const ScoreTrack& track : Tracks) {
        steps = std::max(steps, lines.emplace_back(track.Notes, library).Steps);
    }

    std::vector<float> mix;
    for (std::size_t index = 0; index < Tracks.size(); ++index) {
        const ScoreTrack& track = Tracks[index];
        const Line& line = lines[index];
        if (line.Steps == 0 || (Loop && steps % line.Steps != 0)) {
            throw ContentException(
                fmt::format("track {} has {} steps, which do not fill {}", index, line.Steps, steps));
        }
        Instrument instrument(track.Play, library, step);
        for (int offset = 0; offset < (Loop ? steps : 1); offset += line.Steps) {
            for (const Note& note : line.Notes) {
                float level = note.Level * track.Gain;
                for (int repeat = 0; repeat <= EchoRepeats && level > 0; ++repeat, level *= track.Echo) {
                    MixInto(mix, sampleAt(offset + note.Start + repeat * EchoSteps), instrument.Samples(note), level);
                }
            }
        }
    }
    if (Loop && steps > 0) {
        WrapAround(mix, sampleAt(steps));
    }
    Normalize(mix, Peak);
    return mix;
}

} // namespace kestrel::cook
