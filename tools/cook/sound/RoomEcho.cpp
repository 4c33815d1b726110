#include "cook/sound/RoomEcho.h"

#include "cook/sound/Oscillator.h"

#include <cmath>

namespace kestrel::cook {
namespace {

/// Delays in samples at 32 kHz, from 25 to 37 ms for the walls and 5 to 13 ms for the diffusion; all prime, so that
/// their echoes do not pile up on one pitch.
constexpr int CombDelays[] = {797, 853, 911, 967, 1019, 1069, 1117, 1171};
constexpr int PassDelays[] = {401, 317, 241, 163};
/// The right ear hears each wall half a millisecond later.
constexpr int RightSpread = 17;
constexpr float PassFeedback = 0.5f;
/// The share of each echo's treble that the walls soak up.
constexpr float Damping = 0.3f;
/// Eight combs add up; this brings a tone sent at full level back about 12 dB down.
constexpr float WetLevel = 0.06f;

std::size_t Scaled(int delay) {
    return static_cast<std::size_t>(std::lround(delay * (SoundSampleRate / 32000.0)));
}

} // namespace

RoomEcho::RoomEcho(float seconds) {
    for (int ear = 0; ear < 2; ++ear) {
        for (const int delay : CombDelays) {
            const std::size_t length = Scaled(delay + ear * RightSpread);
            // Each pass through the comb loses its share of the 60 dB.
            const float feedback = std::pow(0.001f, static_cast<float>(length) / (seconds * SoundSampleRate));
            _combs[ear].push_back({.Samples = std::vector<float>(length), .Feedback = feedback});
        }
        for (const int delay : PassDelays) {
            _passes[ear].push_back({.Samples = std::vector<float>(Scaled(delay + ear * RightSpread))});
        }
    }
}

float RoomEcho::Ear(std::vector<Line>& combs, std::vector<Line>& passes, float input) {
    float out = 0;
    for (Line& comb : combs) {
        const float delayed = comb.Samples[comb.At];
        comb.Damped = delayed * (1 - Damping) + comb.Damped * Damping;
        comb.Samples[comb.At] = input + comb.Damped * comb.Feedback;
        comb.At = comb.At + 1 == comb.Samples.size() ? 0 : comb.At + 1;
        out += delayed;
    }
    for (Line& pass : passes) {
        const float delayed = pass.Samples[pass.At];
        pass.Samples[pass.At] = out + delayed * PassFeedback;
        pass.At = pass.At + 1 == pass.Samples.size() ? 0 : pass.At + 1;
        out = delayed - out;
    }
    return out;
}

void RoomEcho::AddEcho(std::span<const float> send, std::vector<float>& mix) {
    const std::size_t frames = std::min(send.size(), mix.size() / 2);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const float input = send[frame] * WetLevel;
        mix[2 * frame] += Ear(_combs[0], _passes[0], input);
        mix[2 * frame + 1] += Ear(_combs[1], _passes[1], input);
    }
}

void LeaveRoomForEcho(float seconds, std::vector<float>& mix) {
    mix.resize(mix.size() + 2 * static_cast<std::size_t>(seconds * SoundSampleRate));
}

} // namespace kestrel::cook
