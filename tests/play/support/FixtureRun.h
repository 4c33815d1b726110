#pragma once

#include "play/support/Play.h"

namespace kestrel {

/// One part of a fixture track: the name of a file in `track/parts`, and the JSON members of its parameters.
struct TrackPiece {
    std::string Part;
    std::string With;

    [[nodiscard]] static TrackPiece Object(std::string_view tag, float z, int lane = 0, float y = 0);
    [[nodiscard]] static TrackPiece Train(float z, int lane = 0, int cars = 1);
};

struct FixtureTrack {
    std::vector<TrackPiece> Pieces;
    bool HasCanal = false; ///< Water from 60 to 150 m.
};

/// The whole game, in a run whose first 900 m are empty but for the fixture's pieces.
class FixtureRun : public Play {
public:
    FixtureRun(const drive::DriverOptions& options, const FixtureTrack& track,
               const std::function<void()>& prepare = {});
    FixtureRun(const SaveFolder& saves, const FixtureTrack& track) : FixtureRun(Options(saves), track) {}

    /// Stops early when the rider starts dying; gives whether he got there.
    bool RunTo(float z);
    /// Runs to `z` and swipes there by the key of that name, which takes a single frame.
    void SwipeAt(float z, std::string_view key);
    /// The highest that the feet get on the way to `z`.
    float PeakUntil(float z);
    /// Whether the rider, dead or paused, gets ahead within a few seconds.
    bool RunsOn();

    [[nodiscard]] Vec3 Feet() const { return *Held<run::Position>(); }
};

} // namespace kestrel
