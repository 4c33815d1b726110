#pragma once

#include "engine/base/Fields.h"

#include <map>
#include <string>
#include <vector>

namespace kestrel::cook {

/// Names for instruments (their oscillators, separated by ";") and for runs of notes.
struct SoundLibrary {
    std::map<std::string, std::string> Instruments;
    std::map<std::string, std::string> Patterns;
    KESTREL_FIELDS(Instruments, Patterns)
};

/// One instrument playing one line of notes.
struct ScoreTrack {
    std::string Play; ///< An instrument's name, or its oscillators.
    std::string Notes = "x";
    float Gain = 1;
    float Echo = 0; ///< The level of the first of three fading repeats, which come three steps apart.
    KESTREL_FIELDS(Play, Notes, Gain, Echo)
};

/// A sound written as notes on a grid of equal steps. docs/content/audio.md describes the notation.
struct Score {
    float Step = 0.1f; ///< Seconds.
    float Bpm = 0;     ///< When given, a step is a sixteenth note at this tempo.
    float Peak = 0.5f; ///< The level of the loudest sample.
    bool Loop = false;
    std::vector<ScoreTrack> Tracks;
    KESTREL_FIELDS(Step, Bpm, Peak, Loop, Tracks)

    /// Mono samples. In a loop, shorter tracks repeat, and what rings past the end is heard at the start, so there is
    /// no seam. Throws ContentException for faulty notation and for silence.
    [[nodiscard]] std::vector<float> Render(const SoundLibrary& library) const;
};

} // namespace kestrel::cook
