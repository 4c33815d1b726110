/*
 * Checks the order in which schedulers hand out chunks, districts and scenery, without laying a
 * track. The Schedulers fixture writes its configuration as JSON into the game's asset files,
 * loads it once and unlocks two of the three districts. Tests then build schedulers through
 * SchedulersProvider and turn their output into short strings that can be compared at a glance.
 * Some tests change the loaded configuration or the profile halfway, so the order of the steps
 * within them matters.
 */
#include "core/random/Djb2.h"
#include "engine/assets/Assets.h"
#include "gamedata/DataTags.h"
#include "net/content/RemoteContentService.h"
#include "profile/ProfileService.h"
#include "run/track/TrackTypes.h"
#include "run/track/scheduling/EnvironmentScheduler.h"
#include "run/track/scheduling/SchedulersProvider.h"
#include "support/TestRuntime.h"

namespace kestrel::run {
namespace {

using DataTags::Districts::Brooklyn;
using DataTags::Districts::Harbor;
using DataTags::Districts::Park;

/// The package holds every district, so a district is left out of the track only by being locked.
struct Downloaded : net::IRemoteContentService {
    bool IsContentAvailable(const std::vector<DataTag>&) const override { return true; }
    bool IsDownloadPending(const std::vector<DataTag>&) const override { return false; }
    Task<> UpdateDownloadSizeForAllContent() override { return {}; }
    std::int64_t EstimateDownloadSize(const std::vector<DataTag>&) const override { return 0; }
    net::DownloadHandle DownloadContent(const std::vector<DataTag>&) override { return {}; }
};

/// Every kind of chunk is named by one letter: prelude, agnostic, specific, breather, x for secret, in, out, tutorial.
struct Schedulers : testing::Test {
    Schedulers() {
        // The types have to be known before the configuration is loaded below.
        RegisterTrackTypes(PerGame<TypeRegistry>());
        // A set holds one chunk of 100 m whose address is the letter passed in, so each letter in
        // a result tells which list of the rules it came from.
        Add("Set", R"({"params": {"is": ""}, "chunks": [{"desc": {"reference": "$is", "length": 100}}]})");
        Add("Rules", R"({"params": {"in": ""}, "district": {"tag": "Districts.${in}"}, "specificCycleCount": 1,
            "agnosticChunksets": [{"activeFromDistance": 50, "chunkset": {"extends": "Set", "with": {"is": "a"}}},
                                  {"activeFromDistance": 1000, "chunkset": {"extends": "Set", "with": {"is": "A"}}}],
            "specificChunksets": [{"chunkset": {"extends": "Set", "with": {"is": "s"}}}],
            "breatherChunksets": [{"chunkset": {"extends": "Set", "with": {"is": "b"}}}],
            "secretChunksets": [{"chunkset": {"extends": "Set", "with": {"is": "x"}}}],
            "leadinChunksets": [{"chunkset": {"extends": "Set", "with": {"is": "i"}}}],
            "leadoutChunksets": [{"chunkset": {"extends": "Set", "with": {"is": "o"}}}]})");
        Add("Endless", R"({"chunksPerDistrict": {"min": 7, "max": 7}, "secretChunkFrequency": {"min": 5, "max": 5},
            "secretChunkLimit": 1, "startChunkset": {"chunks": [{"reference": "p", "length": 100}]},
            "onboardingSteps": [{"tutorialStep": 7, "onboardingChunkset": {"chunks": [{"reference": "t", "length": 100}]},
                                 "onboardingRuleset": {"extends": "Rules", "with": {"in": "Park"}}}],
            "rulesets": [{"extends": "Rules", "with": {"in": "Brooklyn"}}, {"extends": "Rules", "with": {"in": "Harbor"}},
                         {"extends": "Rules", "with": {"in": "Park"}}]})");
        // The second entry has no reference, to show that such entries are skipped.
        Add("Three Chunks", R"({"chunks": [{"reference": "1"}, {}, {"reference": "2"}, {"reference": "3"}]})");
        Add("All",
            R"({"infiniteScheduler": "Endless", "debugSchedulers": ["Endless"], "debugChunksets": ["Three Chunks"],
            "debugDistricts": [{"tag": "Districts.Brooklyn"}, {"tag": "Districts.Harbor"}]})");
        Config = PerGame<Assets>().Load<SchedulersConfig>("All");
        // Park stays locked, so the endless scheduler changes between the other two.
        for (const DataTag district : {Brooklyn, Harbor}) {
            Player->DistrictProfile().SetDistrictUnlock(district, true);
        }
    }

    static void Add(const std::string& address, std::string text) {
        PerGame<Assets>().Files.Add(address + ".json", text);
    }

    // Each call builds a new scheduler that starts from its first chunk, but the randomizer in
    // Context is shared and runs on from one to the next. The result is used without a check, so
    // at least one district has to be open.
    std::shared_ptr<IScheduler> Endless() {
        return SchedulersProvider(*Config).TryBuildInfiniteScheduler(Context)->Scheduler;
    }

    /// A "|" stands where the district changes.
    static std::string Letters(IScheduler& scheduler, int count) {
        std::string letters;
        // The district is declared in the loop's head so that it keeps its value from one chunk to
        // the next.
        for (DataTag district; count-- > 0;) {
            const SchedulerChunk chunk = scheduler.Next();
            // The exchange stores the new district and returns the old one for the comparison. The
            // first chunk also differs from the empty tag, and the check for letters keeps a "|"
            // from being put before it.
            const bool changes =
                std::exchange(district, chunk.ThemeRefs.Tag) != chunk.ThemeRefs.Tag && !letters.empty();
            letters += (changes ? "|" : "") + chunk.ChunkRef.Address;
        }
        return letters;
    }

    TestRuntime Game;
    std::shared_ptr<SchedulersConfig> Config;
    DeterministicRandomizer Rand{1};
    Downloaded Content;
    std::shared_ptr<profile::PlayerProfile> Player = profile::PlayerProfile::Empty();
    profile::ProfileService Profiles{Log::Null, nullptr, Player, nullptr};
    // Members are built in the order of their declaration, so this one has to follow the three
    // that it is made from, as Profiles has to follow Player.
    SchedulerBuildContext Context{Rand, Content, Profiles};
};

TEST_F(Schedulers, MixChunksByTheRulesAndChangeDistrictThroughLeadOutAndLeadIn) {
    // The secret goes before the breather that is due with it; the eleventh chunk starts on the border at 1000 m.
    EXPECT_EQ(Letters(*Endless(), 19), "paasaxbao|iaAsbAAso|i");

    // With a single district open there is nowhere to change to, so the track runs on past seven
    // chunks without a lead-out.
    Player->DistrictProfile().SetDistrictUnlock(Harbor, false);
    EXPECT_EQ(Letters(*Endless(), 11), "paasaxbaaas");

    // At this tutorial step the onboarding rules take over: the start chunk is t, and the district
    // is Park although it is locked.
    Player->ProgressionProfile().SetTutorialStep(7);
    EXPECT_EQ(Letters(*Endless(), 3), "taa");
    EXPECT_EQ(Endless()->Next().ThemeRefs.Tag, Park);
}

TEST_F(Schedulers, StartInTheDistrictAfterTheLastOneThatIsUnlocked) {
    // The rules list Brooklyn, Harbor and Park. After Harbor comes Park, which is locked, so the
    // search wraps round to Brooklyn.
    for (const auto& [last, next] : {std::pair{Brooklyn, Harbor}, {Harbor, Brooklyn}}) {
        profile::Profile record = Player->AsProfile();
        record.District = last;
        const auto returning = std::make_shared<profile::PlayerProfile>(record);
        for (const DataTag district : {Brooklyn, Harbor}) {
            returning->DistrictProfile().SetDistrictUnlock(district, true);
        }
        profile::ProfileService profiles(Log::Null, nullptr, returning, nullptr);
        // The randomizer moves on between attempts, so a district picked by chance would most
        // likely differ in one of the five.
        for (int attempt = 0; attempt < 5; ++attempt) {
            const auto built = SchedulersProvider(*Config).TryBuildInfiniteScheduler({Rand, Content, profiles});
            EXPECT_EQ(built->Scheduler->Next().ThemeRefs.Tag, next);
        }
    }
    Player->DistrictProfile().SetDistrictUnlock(Brooklyn, false);
    Player->DistrictProfile().SetDistrictUnlock(Harbor, false);
    // With no district open nothing is built, and the caller gets an empty result instead of an
    // exception.
    EXPECT_FALSE(SchedulersProvider(*Config).TryBuildInfiniteScheduler(Context));
}

TEST_F(Schedulers, FaultyRulesAreErrorsNotEndlessLoops) {
    InfiniteSchedulerConfig& endless = *Config->InfiniteScheduler;
    // The faults below pile up in the same configuration, so their order matters.
    endless.Rulesets.resize(1);
    endless.ChunksPerDistrict = {0, 0};
    // With one district and no chunks allowed in it, no further chunk can be found. The search has
    // to stop at its limit of iterations.
    EXPECT_THAT([&] { Letters(*Endless(), 2); },
                testing::ThrowsMessage<SchedulerException>("Max iterations reached and no chunk was found"));
    // From here on the fault is found while the scheduler is built, before a chunk is asked for.
    endless.Rulesets[0]->SecretChunksets[0].Chunkset->Chunks[0].Desc.Reference = {};
    EXPECT_THAT([&] { Endless(); }, testing::ThrowsMessage<SchedulerException>("Chunkset  was empty"));
    endless.Rulesets[0]->BreatherChunksets.clear();
    // The empty secret from above is still there, yet the missing breathers are what gets
    // reported, so they are looked at first.
    EXPECT_THAT([&] { Endless(); }, testing::ThrowsMessage<SchedulerException>("Empty chunkset with distance range"));
}

TEST_F(Schedulers, DebugEntriesAreFoundByIdAndSeededByText) {
    const SchedulersProvider provider(*Config);
    EXPECT_EQ(provider.TryGetDebugSchedulerByID("Missing"), nullptr);
    EXPECT_FALSE(provider.TryBuildDebugScheduler(Context, {.SchedulerID = "Missing"}));

    // The chunkset is stored as "Three Chunks", but its id has no space.
    const auto sequence = provider.TryBuildDebugScheduler(Context, {"", "ThreeChunks", {Harbor}})->Scheduler;
    // The sequence plays through once and then repeats without its first chunk: 123, then 23 again
    // and again.
    EXPECT_EQ(Letters(*sequence, 7), "1232323");
    EXPECT_EQ(sequence->Next().ThemeRefs.Tag, Harbor);

    // The first text is the largest number that fits 32 bits and is used as the seed itself. The
    // second is no unsigned number, so its hash is used instead.
    for (const auto& [text, seed] : {std::pair{"4294967295", 4294967295u}, {"-1", Djb2::Hash("-1")}}) {
        std::string report;
        provider.TryBuildDebugScheduler(Context, {text, "Endless"})->Scheduler->RenderDebug(report);
        EXPECT_THAT(report, testing::HasSubstr(fmt::format("seed:  \t<color=white>{}<", seed)));
    }
}

TEST_F(Schedulers, SceneryFillsTheSegmentsOfAChunk) {
    using enum ChunkEnvironmentFlags;
    // Lengths here are in units of 30 m. The first group serves chunks of fewer than 6 units and
    // has a start and an end piece, the second serves those of more than 5 with a piece of 3
    // units.
    Add("Scenery", R"({"themes": [{"themeRef": "Town", "groups": [
        {"chunkLengthLessThan": 6, "chunkEnvironmentFlagsToSkip": ["Water"], "startChunk": {"reference": "S", "length": 1},
         "endChunk": {"reference": "E", "length": 1}, "chunks": [{"chunk": {"reference": "m", "length": 1}}]},
        {"chunkLengthMoreThan": 5, "chunks": [{"chunk": {"reference": "L", "length": 3}}]}]}]})");
    const auto scenery =
        EnvironmentScheduler::FromConfig(Log::Null, std::make_shared<DeterministicRandomizer>(0),
                                         PerGame<Assets>().Load<EnvironmentThemesConfig>("Scenery").get());
    const struct {
        float Length;
        ChunkEnvironmentFlags Flags;
        ChunkEnvironmentSegments Segments;
        std::string_view Pieces;
    } cases[] = {
        {119.9f, Default, {}, "S30 m30 E30 "},
        {30, Default, {}, "S30 "},
        {90, NoEnvironment, {}, ""},
        {60, NoEnvironment | Special, {}, "S30 E30 "},
        {90, Water, {}, ""},
        {90, Default, std::vector<ChunkEnvironmentSegment>(), ""},
        {150, Default, {{{NoEnvironment, 0, 3}, {Default, 3, 5}}}, "90 m30 E30 "},
        // Nothing fits the last two units.
        {240, Default, {}, "L90 L90 60 "},
    };
    for (const auto& [length, flags, segments, expected] : cases) {
        std::string pieces;
        for (const EnvironmentChunk& piece : scenery->Query({{Park, {{"Town"}}}, length, flags, segments})) {
            // A gap is a piece without an address, so it shows as a bare length.
            pieces += fmt::format("{}{} ", piece.Reference.Address, piece.Length);
        }
        EXPECT_EQ(pieces, expected) << length;
    }
}

} // namespace
} // namespace kestrel::run
