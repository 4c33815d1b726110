#pragma once

#include "gamedata/DataTags.h"
#include "play/support/Play.h"

namespace kestrel {

struct OpenTrackSetup {
    DataTag Rider = DataTags::Character::Ilko;
    int RiderLevel = 1;
    DataTag Board = DataTags::Boards::Default;
    int FramesPerSecond = 60;
    bool Walls = false; ///< A wall across the middle lane every 90 m.
    bool AllDistricts = false;
    bool Drawn = false; ///< Every frame drawn off screen, as the driver's `--render` has it.
};

/// A run of the real game on a track without obstacles or pickups, on which the test places what it needs.
class OpenTrack : private SaveFolder, public Play {
public:
    /// Returns once the rider's perks are in place.
    explicit OpenTrack(const OpenTrackSetup& setup = {}, const std::function<void()>& prepare = {});

    void Place(DataTag pickup, float metresAhead = 8, int lane = 0);
    /// Runs into a pickup, or stomps open a cache.
    void Collect(DataTag pickup, int lane = 0);
    /// Fills the board with board charges and taps.
    void Ride();

    void Seconds(float seconds) { Step(RoundToInt(seconds / FrameSeconds)); }
    /// The game time until `done` holds. Throws when it does not within `limit` seconds.
    float SecondsUntil(const std::function<bool()>& done, float limit = 70);

    /// How many were collected, by the name that analytics gives them.
    [[nodiscard]] int Collected(const std::string& name) const { return Shared().Run.AnalyticsPickedUpItems[name]; }

    std::map<std::string, int> SoundsStarted;
    std::map<DataTag, int> PerksShownActing;
    int ScoreFromPerks = 0;

private:
    static const SaveFolder& WithProfile(const SaveFolder& saves, const OpenTrackSetup& setup);
    static drive::DriverOptions OptionsFor(const SaveFolder& saves, const OpenTrackSetup& setup);
    void Watch();

    std::vector<Subscription> _watching;
};

} // namespace kestrel
