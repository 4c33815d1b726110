#pragma once

#include "engine/audio/AudioBank.h"

#include <optional>

namespace kestrel::engine {

/// How loud a recording is, as broadcasters measure it: the integrated loudness of the K-weighted signal over blocks
/// of 400 ms (75 % overlapping) that pass the absolute gate of -70 and the relative gate of 10 below, and the true peak
/// from four-times oversampling. Channels weigh alike, so a mono clip reads 3 below the same signal in stereo.
struct Loudness {
    std::optional<double> Integrated; ///< LUFS; none for silence or for less than one block.
    double TruePeak = 0;              ///< Of full scale, where 1 is a sample of +/-32768.

    /// dBTP; minus infinity for silence.
    [[nodiscard]] double TruePeakDecibels() const;
};

/// Of the sample frames [`from`, `to`) of the clip; `to` past the end stops at the end.
[[nodiscard]] Loudness MeasureLoudness(const AudioClip& clip, std::size_t from = 0, std::size_t to = SIZE_MAX);

} // namespace kestrel::engine
