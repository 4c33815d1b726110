/*
 * Measures how loud a stretch of a clip is and how high its waveform peaks. One pass per channel
 * feeds each sample to two uses: weighted by two filters, its energy is added to 100 ms sums
 * shared by the channels; unweighted, it is interpolated to find peaks between samples. The sums
 * then form overlapping blocks, and two gates decide which of these enter the average.
 */
#include "engine/audio/Loudness.h"

#include "engine/base/Exception.h"
#include "engine/base/Math.h"

#include <array>
#include <cmath>

namespace kestrel::engine {
namespace {

/// A biquad in its direct form I, in double precision: the high-pass stage sits at 1/1000 of the sample rate.
struct Biquad {
    // Coefficients are already divided by a0, so the defaults pass the input through unchanged.
    double B0 = 1, B1 = 0, B2 = 0, A1 = 0, A2 = 0;
    double X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;

    double Apply(double x) {
        const double y = B0 * x + B1 * X1 + B2 * X2 - A1 * Y1 - A2 * Y2;
        // The history shifts only after y is computed from it; exchange hands the old X1 to X2
        // while storing x.
        X2 = std::exchange(X1, x);
        Y2 = std::exchange(Y1, y);
        return y;
    }
};

/// The two stages of the K-weighting, a shelf of about +4 dB above 1.7 kHz (the head) and a high-pass near 38 Hz,
/// made by the bilinear transform for any sample rate from their analogue prototypes.
std::array<Biquad, 2> KWeighting(double sampleRate) {
    std::array<Biquad, 2> stages;
    {
        constexpr double f0 = 1681.974450955533;
        constexpr double gain = 3.999843853973347;
        constexpr double q = 0.7071752369554196;
        // The tangent makes up for the bilinear transform's bending of frequencies, so that the
        // stage sits at f0 at any sample rate.
        const double k = std::tan(std::numbers::pi * f0 / sampleRate);
        const double vh = std::pow(10.0, gain / 20);
        const double vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1 + k / q + k * k;
        stages[0] = {.B0 = (vh + vb * k / q + k * k) / a0,
                     .B1 = 2 * (k * k - vh) / a0,
                     .B2 = (vh - vb * k / q + k * k) / a0,
                     .A1 = 2 * (k * k - 1) / a0,
                     .A2 = (1 - k / q + k * k) / a0};
    }
    {
        constexpr double f0 = 38.13547087602444;
        constexpr double q = 0.5003270373238773;
        const double k = std::tan(std::numbers::pi * f0 / sampleRate);
        const double a0 = 1 + k / q + k * k;
        // The numerator's 1, -2, 1 add up to 0, so a constant offset in the samples adds no
        // lasting energy.
        stages[1] = {.B0 = 1, .B1 = -2, .B2 = 1, .A1 = 2 * (k * k - 1) / a0, .A2 = (1 - k / q + k * k) / a0};
    }
    return stages;
}

constexpr int Oversampling = 4;
constexpr int TapsPerPhase = 12;

/// A windowed sinc for each of the three points between two samples (the fourth is the sample itself).
using Interpolator = std::array<std::array<double, TapsPerPhase>, Oversampling>;

Interpolator MakeInterpolator() {
    Interpolator phases{};
    for (int phase = 0; phase < Oversampling; ++phase) {
        for (int tap = 0; tap < TapsPerPhase; ++tap) {
            // Taps reach TapsPerPhase / 2 samples either side of the point.
            const double t = tap - (TapsPerPhase / 2 - 1) - static_cast<double>(phase) / Oversampling;
            const double sinc = t == 0 ? 1 : std::sin(std::numbers::pi * t) / (std::numbers::pi * t);
            const double window = 0.5 + 0.5 * std::cos(std::numbers::pi * t / (TapsPerPhase / 2.0));
            phases[phase][tap] = sinc * window;
        }
    }
    return phases;
}

double LoudnessOf(double meanSquare) {
    // A mean square of 0.01 gives -20.691. Zero would give minus infinity, so silence is sorted
    // out before.
    return -0.691 + 10 * std::log10(meanSquare);
}

} // namespace

double Loudness::TruePeakDecibels() const {
    return TruePeak > 0 ? 20 * std::log10(TruePeak) : -Infinity;
}

Loudness MeasureLoudness(const AudioClip& clip, std::size_t from, std::size_t to) {
    if (clip.Channels < 1 || clip.SampleRate <= 0) {
        throw ArgumentException("a clip without channels or sample rate has no loudness");
    }
    const auto channels = static_cast<std::size_t>(clip.Channels);
    to = std::min(to, clip.Samples.size() / channels);
    // Limited after `to`, so the unsigned difference below cannot wrap; a range beyond the clip
    // becomes empty.
    from = std::min(from, to);
    const std::size_t frames = to - from;

    // The energy of each 100 ms quarter of a block, summed over the channels.
    const auto quarter = static_cast<std::size_t>(std::lround(clip.SampleRate * 0.1));
    // Whole quarters only: at 48 kHz, 50,000 frames make 10 of 4,800, and the last 2,000 count for
    // the peak alone.
    std::vector<double> quarters(frames / quarter, 0.0);
    static const Interpolator interpolator = MakeInterpolator();
    Loudness measured;
    for (std::size_t channel = 0; channel < channels; ++channel) {
        // Filters and recent samples start afresh for each channel, as their history must not leak
        // into the next.
        std::array<Biquad, 2> weighting = KWeighting(clip.SampleRate);
        std::array<double, TapsPerPhase> recent{};
        for (std::size_t frame = 0; frame < frames; ++frame) {
            const double sample = clip.Samples[(from + frame) * channels + channel] / 32768.0;
            const double weighted = weighting[1].Apply(weighting[0].Apply(sample));
            if (frame / quarter < quarters.size()) {
                quarters[frame / quarter] += weighted * weighted;
            }
            // Moves the oldest sample to the back, where the new one replaces it, so `recent` runs
            // from oldest to newest.
            std::ranges::rotate(recent, recent.begin() + 1);
            recent.back() = sample;
            for (const auto& phase : interpolator) {
                double point = 0;
                for (int tap = 0; tap < TapsPerPhase; ++tap) {
                    point += phase[tap] * recent[tap];
                }
                measured.TruePeak = std::max(measured.TruePeak, std::abs(point));
            }
        }
    }

    std::vector<double> blocks;
    // Blocks of 400 ms start every 100 ms: 10 quarters give 7 blocks, fewer than 4 give none.
    for (std::size_t first = 0; first + 4 <= quarters.size(); ++first) {
        // Divided by frames and not by channels, so the same signal in two channels measures about
        // 3 dB above one.
        const double meanSquare = (quarters[first] + quarters[first + 1] + quarters[first + 2] + quarters[first + 3]) /
                                  static_cast<double>(4 * quarter);
        if (meanSquare > 0 && LoudnessOf(meanSquare) > -70) {
            blocks.push_back(meanSquare);
        }
    }
    // No block passed the gate; the peak is still reported.
    if (blocks.empty()) {
        return measured;
    }
    const auto meanAbove = [&](double gate) {
        double sum = 0;
        std::size_t count = 0;
        for (const double block : blocks) {
            if (LoudnessOf(block) > gate) {
                sum += block;
                ++count;
            }
        }
        // The count is never 0: all blocks kept lie above -70, and the loudest lies above a gate
        // set 10 below the mean.
        return sum / static_cast<double>(count);
    };
    // Averages energies, not decibels. Blocks of 0.01 and 0.0001 average 0.00505, or about -23.7,
    // so the gate is -33.7; the second, at -40.7, drops out and the result is -20.7.
    const double relativeGate = LoudnessOf(meanAbove(-70)) - 10;
    measured.Integrated = LoudnessOf(meanAbove(relativeGate));
    return measured;
}

} // namespace kestrel::engine
