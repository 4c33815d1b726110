/*
 * Checks how a track is generated around the rider: chunks are scheduled, loaded, spawned within a
 * time budget and dropped again, and faults on the way are logged. A test first sets up the
 * fixture's scheduler and asset files, so that they are in place when the first chunk is laid, and
 * then starts a run with Lay or SetIntent. After that it moves the rider or steps frames, and
 * compares places, counts of entities, objects and handles, or logged errors. SlowSpawn plays the
 * part of costly level data and leaves its counts per frame in a map that belongs to the current
 * game.
 */
#include "TrackFixture.h"
#include "core/features/DebugSettings.h"
#include "run/track/generator/GeneratorHelper.h"
#include "run/track/leveldata/ChunkRoots.h"
#include "run/track/themes/ThemeConfig.h"

namespace kestrel::run {
namespace {

using Generating = TrackFixture;

TEST_F(Generating, TrackFollowsTheRiderAndLeavesNothingBehind) {
    _scheduler->Length = 90;
    Lay(R"({"extends": "PutCrate"}, {"extends": "PutCoin"})");
    EXPECT_EQ(PlacesOf("Crate"), "0 0 0; 0 0 90; 0 0 180; ");
    EXPECT_EQ(_shared.Run.CurrentDistrict, DataTags::Districts::Park);

    // A chunk is dropped once the rider is 50 m past its end. The first one ends at 90, so it
    // still stands at 139.9 and is gone at 140.
    MoveRiderTo(139.9f);
    EXPECT_EQ(PlacesOf("Crate"), "0 0 0; 0 0 90; 0 0 180; 0 0 270; ");
    MoveRiderTo(140);
    EXPECT_EQ(PlacesOf("Crate"), "0 0 90; 0 0 180; 0 0 270; ");
    // A border belongs to the chunk that begins there: at 180 the active chunk is the third, not
    // the second, which ends at that point.
    MoveRiderTo(180);
    EXPECT_EQ(GeneratorHelper(_world).TryGetActiveChunk()->Chunk.Begin, 180);

    const auto census = [&] {
        return std::tuple(_world.EntityCount(), PerGame<Scene>().ObjectCount(), PerGame<Assets>().OpenHandles());
    };
    // The rider goes on in half chunks of 45 m. At each stop a magnet is taken from the active
    // chunk's spawner and not given back here, so the census also shows whether such loans are
    // cleaned up. A failed ASSERT leaves this lambda, not the whole test.
    const auto runTo = [&](int from, int to) {
        for (int z = from; z <= to; z += 45) {
            MoveRiderTo(static_cast<float>(z));
            ASSERT_TRUE(GeneratorHelper(_world).TryGetSpawnerForActiveChunk()->TryGetPooledEntity(
                DataTags::Themed::PickupMagnet));
        }
    };
    // Both 900 and 4500 are multiples of 90, so the two counts are taken with the rider at the
    // same point of a chunk. The first 900 m give the pools time to fill.
    runTo(225, 900);
    const auto early = census();
    runTo(945, 4500);
    EXPECT_EQ(census(), early);
    EXPECT_THAT(_game.Errors(), testing::IsEmpty());
}

TEST_F(Generating, ANewIntentReplacesTheWholeTrack) {
    Lay(R"({"extends": "PutCrate"}, {"extends": "PutCoin"})");
    const auto census = std::pair(_world.EntityCount(), PerGame<Scene>().ObjectCount());
    // A Ref turns false once its object is destroyed, which shows below that the old crate was not
    // carried over to the new track.
    const Ref<SceneObject> old = Active("Crate").at(0);
    SetIntent();
    ASSERT_TRUE(_game.StepUntil([&] { return IsLevelReady(); }));
    EXPECT_FALSE(old);
    // Equal counts rule out both an old track left standing beside the new one and a new one that
    // is laid short.
    EXPECT_EQ(std::pair(_world.EntityCount(), PerGame<Scene>().ObjectCount()), census);
    EXPECT_EQ(PerGame<Assets>().OpenHandles(), 2);
}

TEST_F(Generating, TheThemesOfDistrictsToComeAreLoadedAheadOneAtATimeAndLetGo) {
    for (const std::string_view theme : {"Harbor", "Docks"}) {
        PerGame<Assets>().Files.Add(fmt::format("{}.json", theme), R"({"type": "ThemeConfig", "references": []})");
    }
    // Harbor lists three themes, one of them also listed for Park. Were they loaded together, the
    // peak measured below would exceed the starting count by more than one.
    _scheduler->Ahead = {{DataTags::Districts::Park, {{"Theme"}}},
                         {DataTags::Districts::Harbor, {{"Harbor"}, {"Docks"}, {"Theme"}}}};
    Lay(R"({"extends": "PutCrate"})");
    const int handles = PerGame<Assets>().OpenHandles();
    int most = handles;
    for (int frame = 0; frame < 30; ++frame) {
        // Single frames are needed to catch the peak, as one long step would hide a handle that
        // was opened and closed within it.
        _game.Step(1);
        most = std::max(most, PerGame<Assets>().OpenHandles());
    }
    EXPECT_EQ(most, handles + 1) << "one theme at a time";
    EXPECT_EQ(PerGame<Assets>().OpenHandles(), handles) << "each let go once loaded";
    // A theme loaded for the first time below would get this id or a higher one. A lower id shows
    // that it was already in memory, although its handle had been closed.
    const int now = PerGame<Assets>().NextInstanceId();
    for (const std::string_view theme : {"Harbor", "Docks"}) {
        EXPECT_LT(PerGame<Assets>().Load<ThemeConfig>(theme)->InstanceId(), now) << theme << " was loaded ahead";
    }
    EXPECT_THAT(_game.Errors(), testing::IsEmpty());
}

// Pieces of no length never bring the end of the track forward, so asking for more of them within
// the frame could go on without end.
TEST_F(Generating, AChunkOfNoLengthEndsSchedulingForTheFrame) {
    _scheduler->Length = 0;
    SetIntent();
    _game.Step(2);
    // Two frames give exactly two errors. The first has to name the length, while the text of the
    // second is left open.
    EXPECT_THAT(_game.Errors(), testing::ElementsAre(testing::HasSubstr("has the length 0"), testing::_));
    EXPECT_TRUE(_world.Filter<Chunk>().Empty());
}

TEST_F(Generating, AChunkThatCannotBeUsedIsLoggedAndDropped) {
    AddTemplate("NoLevelData", "{}");
    // The first address has no template at all, the second has one without LevelChunkData. Errors
    // pile up over both rounds, so back() is the one that belongs to the address at hand.
    for (const std::string address : {"Missing", "NoLevelData"}) {
        _scheduler->Address = address;
        SetIntent();
        _game.Step(10);
        EXPECT_TRUE(_world.Filter<Chunk>().Empty());
        EXPECT_THAT(_game.Errors().back(), testing::HasSubstr(address));
        EXPECT_FALSE(IsLevelReady());
    }
}

TEST_F(Generating, ADistrictThatCannotLoadIsOneLineThatSaysWhichAndWhy) {
    // The chunk itself is usable, so the failure comes from the theme, whose references are a
    // string instead of a list.
    AddTemplate("Chunk", R"({"components": {"LevelChunkData": {}}, "children": []})");
    PerGame<Assets>().Files.Add("Theme.json", R"({"type": "ThemeConfig", "references": "none"})");
    SetIntent();
    _game.Step(10);
    EXPECT_TRUE(_world.Filter<Chunk>().Empty());
    // Other errors may stand beside this one, but a single line has to carry both the theme and
    // the field at fault.
    EXPECT_THAT(_game.Errors(), testing::Contains(testing::AllOf(
                                    testing::StartsWith(R"([GeneratorLoader] FAILED LOADING DISTRICT: "Theme": )"),
                                    testing::HasSubstr("references"))));
    EXPECT_FALSE(IsLevelReady());
}

struct SlowSpawn : BaseLevelData, IDeferredSpawn {
    void Spawn(const SpawnContext& ctx, SpawnState state) override { Defer(*this, ctx, state); }
    void SpawnDeferred(const SpawnContext&, SpawnState state) override {
        // The cost is simulated by moving the clock on: 10 ms for the first repetition, 1 ms for
        // each later one. The outcome therefore does not depend on the speed of the machine.
        Clock::Current().Advance(TimeSpan::FromMilliseconds(state.RepeaterIndex == 0 ? 10 : 1));
        // The map gets an entry when something runs, so frames without a spawn do not show up as
        // zeros.
        ++PerGame<std::map<std::int64_t, int>>()[PerGame<FrameTime>().Frame];
    }
};

TEST_F(Generating, SpawningKeepsToItsBudgetButAlwaysProgresses) {
    PerGame<TypeRegistry>().Add<SlowSpawn>();
    Lay(R"({"components": {"RepeaterData": {"repetitions": 8}}, "children": [{"components": {"SlowSpawn": {}}}]})");
    const auto perFrame = PerGame<std::map<std::int64_t, int>>() | std::views::values;
    // The first spawn takes 10 ms, which uses up the budget, yet it runs, alone in its frame. The
    // other seven take 1 ms each and go three to a frame, with one left for the last: 1 + 3 + 3 +
    // 1 = 8. The map is sorted by frame, so the values come in the order of the frames.
    EXPECT_THAT(std::vector(perFrame.begin(), perFrame.end()), testing::ElementsAre(1, 3, 3, 1));
}

// Under a driver the game's clock stands still within a frame: the budget reads it, so that the same commands run in
// the same frames, and the log reads the device's, so that it does not show every command as taking no time.
TEST_F(Generating, TheLogTimesEachCommandOnTheDeviceWhileTheBudgetKeepsToTheGamesClock) {
    PerGame<TypeRegistry>().Add<SlowSpawn>();
    _shared.Debug->LevelGenerationCaptureEvents = true;
    std::vector<TimeSpan> instantiations;
    // Listening has to start before Lay, because the chunks are instantiated during it.
    const Subscription log = PerGame<FrameLoop>().On(FramePhase::LateUpdate, [&] {
        for (const LogMetricDurationEvent& event : _shared.Events.All<LogMetricDurationEvent>()) {
            if (event.Operation == LogMetricOperation::InstantiateChunk) {
                instantiations.push_back(event.Elapsed);
            }
        }
    });
    Lay(R"({"components": {"RepeaterData": {"repetitions": 8}}, "children": [{"components": {"SlowSpawn": {}}}]})");
    const auto perFrame = PerGame<std::map<std::int64_t, int>>() | std::views::values;
    EXPECT_THAT(std::vector(perFrame.begin(), perFrame.end()), testing::ElementsAre(1, 3, 3, 1));
    // Each also holds for an empty list, so the list must be checked first.
    ASSERT_FALSE(instantiations.empty());
    EXPECT_THAT(instantiations, testing::Each(testing::Gt(TimeSpan()))) << "making objects takes time";
}

TEST_F(Generating, ANodeTreeUsesEachPartOnceBeforeAnyAgain) {
    _scheduler->Length = 90;
    AddTemplate(
        "Part",
        R"({"components": {"BaseLevelData": {}, "ChunkSpawnNode": {"levelData": "#"}}, "position": [3, 0, 1]})");
    AddTemplate("Chunk",
                R"({"components": {"LevelChunkData": {}, "ChunkMirrorNode": {"probability": 0, "children": ["#Pick"]}},
        "children": [{"name": "Pick", "position": [0, 0, 10],
            "components": {"ChunkSelectorNode": {"noRepeat": true, "children": [{"object": "#A"}, {"object": "#B"}, {"object": "#C"}]}},
            "children": [{"name": "A", "extends": "Part"}, {"name": "B", "extends": "Part"}, {"name": "C", "extends": "Part"}]}]})");
    SetIntent();
    ASSERT_TRUE(_game.StepUntil([&] { return IsLevelReady(); }));
    // Three chunks are laid with one part in each. As no part may repeat, A, B and C turn up once
    // each, in an order that the test leaves open.
    for (const std::string name : {"A", "B", "C"}) {
        const auto parts = Active("Chunk / Pick / " + name);
        ASSERT_EQ(parts.size(), 1u);
        // The remainder by 90 takes away the start of the chunk, whichever of the three the part
        // is in. Pick adds 10 and Part adds 1, which makes 11.
        EXPECT_EQ(glm::mod(parts[0]->Position(), 90.0f), Vec3(3, 0, 11));
        EXPECT_EQ(parts[0]->LocalScale(), Vec3(-1, 1, 1));
    }
}

TEST_F(Generating, MarkersAreBakedIntoSegments) {
    AddTemplate("Mark", R"({"params": {"z": 0, "units": 1}, "position": [0, 0, "$z"],
                            "components": {"ChunkEnvironmentMarker": {"length": "$units"}}})");
    // Segments count in units of 30 m, so a chunk of 120 m spans 0 to 4. A marker's start is
    // rounded down: 59.9 m falls in unit 1. In the third case the markers cover 1-3 and 0-2, out
    // of order and overlapping, and merge into 0-3. In the last one three units from 90 m reach
    // beyond the end anchor and stretch the segments to 6.
    const std::pair<std::vector<std::pair<float, int>>, std::string_view> cases[] = {
        {{}, "Default 0-4 "},
        {{{59.9f, 1}}, "Default 0-1 NoEnvironment 1-2 Default 2-4 "},
        {{{30, 2}, {0, 2}}, "NoEnvironment 0-3 Default 3-4 "},
        {{{90, 3}}, "Default 0-3 NoEnvironment 3-6 "},
    };
    for (const auto& [markers, expected] : cases) {
        std::string children = R"({"name": "End", "position": [0, 0, 120]})";
        for (const auto& [z, units] : markers) {
            children += fmt::format(R"(, {{"extends": "Mark", "with": {{"z": {}, "units": {}}}}})", z, units);
        }
        // The expected text doubles as the template's address, so each case needs a text of its
        // own.
        AddTemplate(std::string(expected),
                    R"({"components": {"LevelChunkData": {"endAnchor": "#End"}}, "children": [)" + children + "]}");
        std::string baked;
        for (const auto& segment :
             ChunkEnvironmentSegment::MakeFromLevelChunk(*LoadTemplate(expected)->GetComponent<LevelChunkData>())) {
            baked += fmt::format("{} {}-{} ", segment.Flags, segment.Begin, segment.End);
        }
        EXPECT_EQ(baked, expected);
    }
}

} // namespace
} // namespace kestrel::run
