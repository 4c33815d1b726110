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
    float Echo = 0;   ///< The level of the first of three fading repeats, which come three steps apart, side to side.
    float Pan = 0;    ///< From -1, left, to 1, right.
    float Reverb = 0; ///< How much of the track goes to the room, from 0 to 1.
    KESTREL_FIELDS(Play, Notes, Gain, Echo, Pan, Reverb)
};

/// A sound written as notes on a grid of equal steps. docs/content/audio.md describes the notation.
struct Score {
    float Step = 0.1f;  ///< Seconds.
    float Bpm = 0;      ///< When given, a step is a sixteenth note at this tempo.
    float Peak = 0.5f;  ///< The level of the loudest sample.
    float Drive = 1.3f; ///< How hard the soft knee squeezes the loudest moments: more is denser and louder.
    float Room = 1;     ///< Seconds for the room's echo of a track's `reverb` to fall by 60 dB.
    bool Loop = false;
    std::vector<ScoreTrack> Tracks;
    KESTREL_FIELDS(Step, Bpm, Peak, Drive, Room, Loop, Tracks)

    /// Stereo samples, left and right interleaved. In a loop, shorter tracks repeat, and what rings past the end (the
    /// room's echo too) is heard at the start, so there is no seam; a sound that is no loop ends when its echo has
    /// died away. Throws ContentException for faulty notation and for silence.
    [[nodiscard]] std::vector<float> Render(const SoundLibrary& library) const;
};

} // namespace kestrel::cook
