#pragma once

#include <span>
#include <vector>

namespace kestrel::cook {

/// The echo of a room: parallel damped combs and serial all-passes, with the right ear's delays a little longer than
/// the left's, so that a sound sent from the middle comes back from all around.
class RoomEcho {
public:
    /// `seconds` for the echo to fall by 60 dB.
    explicit RoomEcho(float seconds);

    /// Adds the echo of the mono `send` to the stereo `mix` (interleaved), from its start.
    void AddEcho(std::span<const float> send, std::vector<float>& mix);

private:
    struct Line {
        std::vector<float> Samples;
        std::size_t At = 0;
        float Feedback = 0;
        float Damped = 0;
    };

    float Ear(std::vector<Line>& combs, std::vector<Line>& passes, float input);

    std::vector<Line> _combs[2];
    std::vector<Line> _passes[2];
};

/// Lengthens the stereo `mix` (interleaved) by the seconds that a room's echo takes to die away.
void LeaveRoomForEcho(float seconds, std::vector<float>& mix);

} // namespace kestrel::cook
