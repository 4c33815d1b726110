/*
 * Builds a track from a test's pieces, lays it over the game's content and starts a run on it. The
 * constructor hands the track to `Play` as its preparation, then drives the game into the run. The
 * other methods step that run frame by frame and judge it by the rider's position, so they need a
 * living or dying rider in the world.
 */
#include "play/support/FixtureRun.h"

#include "engine/assets/Assets.h"

namespace kestrel {

namespace {

constexpr int LongestWait = 3000;

void Lay(const FixtureTrack& track) {
    std::vector<TrackPiece> pieces = track.Pieces;
    if (track.HasCanal) {
        // The water takes the place of the plain floor, which then ends at 60: rows at 60 and 90,
        // the end piece at 120, then 25 ground pieces from 150 to 870, one step short of the
        // chunk's 900.
        pieces.push_back({"Row", R"("tag": "Level_Harbor_Ground_Water", "z": 60, "count": 2, "step": 30)"});
        pieces.push_back(TrackPiece::Object("Level_Harbor_Ground_Water_End", 120));
        pieces.push_back({"Row", R"("tag": "CustomChunks_Ground", "z": 150, "count": 25, "step": 30)"});
    }
    std::vector<std::string> children;
    for (const TrackPiece& piece : pieces) {
        // Doubled braces are literal ones to fmt, so `With` must come without its own.
        children.push_back(fmt::format(R"({{"extends": "track/parts/{}", "with": {{{}}}}})", piece.Part, piece.With));
    }

    ContentFiles& files = PerGame<Assets>().Files;
    files.Add("track/chunks/Fixture.template.json", fmt::format(R"({{"extends": "track/parts/Chunk", "children": [{}],
                               "with": {{"length": 900, "floorFrom": -30, "floorTo": {}}}}})",
                                                                fmt::join(children, ","), track.HasCanal ? 60 : 900));
    files.Add("track/sets/Prelude.json", R"({"type": "SchedulerChunksetSequentialConfig", "chunks": [{
        "Reference": "track/chunks/Fixture", "Name": "Fixture", "Length": 900, "Environment": ["Default"],
        "Segments": [{"Flags": ["Default"], "Begin": 0, "End": 30}]}]})");
    files.Add("track/districts/BrooklynStack.json", R"({"extends": "track/districts/BrooklynStack",
        "references": ["track/themes/Brooklyn", "track/themes/Harbor", "track/themes/Base"]})");
}

} // namespace

TrackPiece TrackPiece::Object(std::string_view tag, float z, int lane, float y) {
    return {"Object", fmt::format(R"("tag": "{}", "z": {}, "lane": {}, "y": {})", tag, z, lane, y)};
}

TrackPiece TrackPiece::Train(float z, int lane, int cars) {
    return {"Train", fmt::format(R"("z": {}, "lane": {}, "cars": {})", z, lane, cars)};
}

FixtureRun::FixtureRun(const drive::DriverOptions& options, const FixtureTrack& track,
                       const std::function<void()>& prepare)
    : Play(options, [&](startup::Game&) {
          Lay(track);
          if (prepare) {
              prepare();
          }
      }) {
    StartRun();
}

bool FixtureRun::RunTo(float z) {
    // A death ends the wait too, so the position is read again for the answer.
    Until([&] { return Feet().z >= z || Held<run::Dying>(); }, LongestWait);
    return Feet().z >= z;
}

void FixtureRun::SwipeAt(float z, std::string_view key) {
    RunTo(z);
    Key(key);
}

float FixtureRun::PeakUntil(float z) {
    // Starting from the present height, a rider who only falls gives the height he began at.
    float peak = Feet().y;
    const Subscription watch = BeforeFrame.Subscribe([&] { peak = std::max(peak, Feet().y); });
    RunTo(z);
    return peak;
}

bool FixtureRun::RunsOn() {
    const float from = Feet().z;
    // From 100 m he must pass 115 and no longer be dying.
    return Until([&] { return !Held<run::Dying>() && Feet().z > from + 15; }, 420);
}

} // namespace kestrel
