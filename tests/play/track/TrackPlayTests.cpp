/*
 * Plays real runs on prepared saves and checks what the track generator lays: whether an autopilot
 * gets through the listed courses, whether a layout follows from its seed, whether a long run
 * leaves holes or piles up objects, and whether the tutorial and trials behave. A run test writes
 * a save, builds a TrackRun on it, starts it and steps it, while TrackRun's watcher fills Chunks,
 * Mishaps and Hidden for the closing checks. LayCourse alters loaded configs, so it is passed to
 * the constructor, to run before the game starts. The last test starts no game and only searches
 * the content files.
 */
#include "core/container/DiContainer.h"
#include "core/features/DebugSettings.h"
#include "drive/autopilot/Autopilot.h"
#include "engine/assets/Assets.h"
#include "engine/base/FrameLoop.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Scene.h"
#include "play/track/TrackRun.h"
#include "profile/PlayerProfile.h"
#include "run/flow/IGameModeService.h"
#include "run/player/MovementComponents.h"
#include "run/player/PlayerMovementConfig.h"
#include "run/track/generator/GeneratorComponents.h"
#include "run/track/scheduling/SchedulerConfigs.h"

#include <fmt/ranges.h>
#include <random>

namespace kestrel {
namespace {

using namespace run;
using testing::IsEmpty;

/// For a wider sweep than the default, which keeps the check short.
int FromEnvironment(const char* name, int fallback) {
    // Only an unset variable gives the fallback. One that is set but holds no number reads as 0,
    // so KESTREL_ROUNDS=x asks for no rounds at all.
    const char* text = std::getenv(name);
    return text ? std::atoi(text) : fallback;
}

// One case for the sweep: the chunk set at "track/sets/" + Set, laid under the rules of District
// and run at a fixed Speed. A Set that begins with "trials/" is loaded as a sequential set, any
// other as a weighted one.
struct Course {
    std::string District;
    std::string Set;
    float Speed;
};

// Gives 20 courses for each of the two speeds, 40 in all: seven shared sets, four district sets,
// the Harbor secrets and eight trials. The shared sets are all run under Brooklyn's rules.
std::vector<Course> EveryCourse() {
    std::vector<Course> courses;
    for (const float speed : {18, 36}) {
        for (const std::string set : {"Easy", "Medium", "Hard", "Breathers", "Secrets", "TunnelsIn", "TunnelsOut"}) {
            courses.push_back({"Brooklyn", set, speed});
        }
        // Here the district's name serves twice, as the rules to load and as the name of its own
        // set.
        for (const std::string district : {"Brooklyn", "Commercial", "Harbor", "Park"}) {
            courses.push_back({district, district, speed});
        }
        courses.push_back({"Harbor", "HarborSecrets", speed});
        // The trials' own courses, from the chunk after the opening one to the finish.
        for (const auto& [district, trial] : {std::pair{"Brooklyn", "Intro"},
                                              {"Brooklyn", "Stomp"},
                                              {"Harbor", "Surf"},
                                              {"Brooklyn", "Tarp"},
                                              {"Harbor", "Midair"},
                                              {"Brooklyn", "SteamVent"},
                                              {"Brooklyn", "BShield"},
                                              {"Park", "Park"}}) {
            courses.push_back({district, "trials/" + std::string(trial), speed});
        }
    }
    return courses;
}

/// Has a veteran meet the course's chunks `rounds` times at its speed, and gives the number of chunks in all.
/// Each round draws mirrors, lanes and blockers anew, and gives each chunk another one before it.
std::size_t LayCourse(const Course& course, int rounds) {
    Assets& assets = PerGame<Assets>();
    // The same value goes in at both ends, so the speed stays put for the whole run and a chunk
    // met late is no harder than one met early.
    assets.Load<PlayerMovementConfig>("config/PlayerMovementConfig")->SetSpeedOverrides(course.Speed, course.Speed);
    // The changes below are made in place on the loaded config and only the count is handed back,
    // so the game picks them up from the assets.
    const auto endless = assets.Load<InfiniteSchedulerConfig>("track/Endless");
    // A copy, because the course is appended to it; appending to the start set itself would change
    // that shared asset for everything else that reads it.
    const auto sequence = std::make_shared<SchedulerChunksetSequentialConfig>(*endless->StartChunkset);
    std::vector<SchedulerChunkDescriptionWeighted> chunks;
    if (course.Set.starts_with("trials/")) {
        const auto trial = assets.Load<SchedulerChunksetSequentialConfig>("track/sets/" + course.Set);
        // Starts at 1 to leave out the trial's opening chunk, since the start set copied above
        // already opens the course. The weight of 1 is a filler: only Desc is read from here on.
        for (std::size_t i = 1; i < trial->Chunks.size(); ++i) {
            chunks.push_back({1, trial->Chunks[i]});
        }
    } else {
        chunks = assets.Load<SchedulerChunksetWeightedConfig>("track/sets/" + course.Set)->Chunks;
    }
    for (int round = 0; round < rounds; ++round) {
        // Each round reshuffles the order left by the round before, with its own generator: seed 1
        // and three rounds use 1, 2 and 3. The same seed thus lays the same course again, which
        // makes a failure repeatable.
        std::ranges::shuffle(chunks, std::minstd_rand(round + FromEnvironment("KESTREL_SEED", 1)));
        std::ranges::transform(chunks, std::back_inserter(sequence->Chunks), &SchedulerChunkDescriptionWeighted::Desc);
    }
    // Replaces whatever steps the config had with a single one, so nothing else is laid before the
    // course is through.
    endless->OnboardingSteps = {
        {3, sequence, assets.Load<InfiniteRulesetConfig>("track/districts/" + course.District + "Rules")}};
    // Counts the start set too: two start chunks and three rounds of ten give 32. Callers compare
    // this with TrackRun::Chunks, which also records the start chunks.
    return sequence->Chunks.size();
}

using Fairness = testing::TestWithParam<Course>;

TEST_P(Fairness, TheAutopilotPassesEveryChunkWithoutAScratch) {
    const Course& course = GetParam();
    const SaveFolder saves;
    saves.WriteVeteran();
    // Declared ahead of the game because the constructor's hook writes to it by reference.
    std::size_t count = 0;
    TrackRun game(saves, FromEnvironment("KESTREL_SEED", 1),
                  [&] { count = LayCourse(course, FromEnvironment("KESTREL_ROUNDS", 3)); });
    game.StartRun();
    // A crash still counts; this only lets the run go on to name every chunk that has a fault.
    game.Shared().Debug->Invincibility = true;
    drive::Autopilot autopilot;
    autopilot.SeeksPrizes = FromEnvironment("KESTREL_PRIZES", 0) != 0;
    // The autopilot acts before each frame, so its input is there when the frame is played. The
    // subscription has to be held for the length of the run, and being declared last it is
    // destroyed before the autopilot and the game it refers to.
    const Subscription playing = game.BeforeFrame.Subscribe([&] { autopilot.Play(game.World()); });
    // Allows 11 seconds a chunk, 352 for a count of 32. Having more than `count` chunks means the
    // rider has entered the one after the course, so the last laid chunk has been passed in full
    // and not just reached.
    EXPECT_TRUE(game.RunFor(static_cast<float>(count) * 11, [&] { return game.Chunks.size() > count; }));
    EXPECT_THAT(game.Mishaps, IsEmpty());
    EXPECT_THAT(game.Hidden, IsEmpty());
    EXPECT_THAT(game.Errors(), IsEmpty());
}

// Test names may hold only letters, digits and underscores, so the slash is dropped:
// "trials/Intro" at 18 becomes "trialsIntroAt18". The prefix that stays keeps "trials/Park" apart
// from the plain "Park" set, as the names must also be unique.
INSTANTIATE_TEST_SUITE_P(Track, Fairness, testing::ValuesIn(EveryCourse()), [](const auto& test) {
    std::string set = test.param.Set;
    std::erase(set, '/');
    return fmt::format("{}At{}", set, test.param.Speed);
});

// Picks the courses whose set ends in "Secrets", two at each speed, and plays each in a fresh game
// with one round. There is no invincibility here, so a fatal crash ends the wait and fails the
// test.
TEST(Track, FollowingTheCoinsLeadsSafelyToEverySecretStar) {
    for (const Course& course : EveryCourse()) {
        if (!course.Set.ends_with("Secrets")) {
            continue;
        }
        const SaveFolder saves;
        saves.WriteVeteran();
        std::size_t count = 0;
        TrackRun game(saves, FromEnvironment("KESTREL_SEED", 1), [&] { count = LayCourse(course, 1); });
        game.StartRun();
        drive::Autopilot seeker;
        seeker.SeeksPrizes = true;
        const Subscription playing = game.BeforeFrame.Subscribe([&] { seeker.Play(game.World()); });
        // Chunk 0 opens the course and is left out. For chunk 1 the wait lasts until three chunks
        // have been entered, so that chunk 1 is wholly behind the rider when its star is counted.
        for (std::size_t chunk = 1; chunk < count; ++chunk) {
            const int starsBefore = game.Shared().Run.SecretStars;
            ASSERT_TRUE(game.RunFor(20, [&] { return game.Chunks.size() > chunk + 1; })) << game.Mishaps.back();
            // Exactly one more star per chunk: none means the coins led past it, two means that a
            // neighbour's star was counted here.
            EXPECT_EQ(game.Shared().Run.SecretStars, starsBefore + 1) << game.Chunks[chunk] << " at " << course.Speed;
        }
        EXPECT_THAT(game.Mishaps, IsEmpty());
        EXPECT_THAT(game.Hidden, IsEmpty());
    }
}

TEST(Track, ARiderWhoDoesNothingSoonCrashes) {
    float latest = 0;
    for (int seed = 1; seed <= FromEnvironment("KESTREL_ROUNDS", 3); ++seed) {
        const SaveFolder saves;
        saves.WriteTraveller();
        TrackRun game(saves, seed);
        game.StartRun();
        int frames = 0;
        // The condition can't come true; it is there to count frames while the run goes on to the
        // rider's death or 30 seconds. RunFor gives false in both cases, so the outcome is read
        // from IsDead below.
        game.RunFor(30, [&] { return ++frames < 0; });
        EXPECT_TRUE(game.IsDead()) << seed;
        latest = std::max(latest, static_cast<float>(frames) * static_cast<float>(game.FrameSeconds));
    }
    fmt::print("the last idle rider died {:.1f} s into the run\n", latest);
}

TEST(Track, ASeedGivesOneTrackAndOtherSeedsOthers) {
    // Describes a track as text: the names of the chunks entered in 15 seconds, then the bounds of
    // the solids in a box centred 400 units along. The names alone would miss a lane or blocker
    // drawn differently inside the same chunk.
    const auto layout = [](int seed) {
        const SaveFolder saves;
        saves.WriteTraveller();
        TrackRun game(saves, seed);
        game.StartRun();
        game.SetAutopilot(true);
        game.RunFor(15);
        // A fixed buffer for the query, which therefore reports at most 512 colliders.
        std::array<Collider*, 512> found{};
        std::string text = fmt::format("{}", fmt::join(game.Chunks, " "));
        for (const Collider* solid : PerGame<Physics>().OverlapBox({0, 0, 400}, {10, 10, 200}, found)) {
            text += ToJson(solid->WorldBounds()).Text();
        }
        return text;
    };
    const std::string first = layout(5);
    // A second game with the same seed has to match to the letter, including the order in which
    // the query gives the colliders.
    EXPECT_EQ(layout(5), first);
    std::set<std::string> others{first};
    for (const int seed : {6, 7, 8, 9}) {
        // Inserting fails if the text is already there, so each seed has to differ from seed 5 and
        // from the seeds before it, not just from the first layout.
        EXPECT_TRUE(others.insert(layout(seed)).second) << seed;
    }
}

TEST(Track, AnEndlessRunOpensInOneOfManyWaysAndASeedAlwaysInTheSame) {
    // Where the pickups lie on the stretch that home stands on, before the rider reaches any of them.
    const auto opening = [](int seed) {
        const SaveFolder saves;
        saves.WriteVeteran();
        TrackRun game(saves, seed);
        game.StartRun();
        std::array<Collider*, 256> found{};
        // A set sorts the places and merges equal ones, so the text doesn't depend on the order in
        // which the query finds the pickups.
        std::set<std::string> places;
        // Triggers have to be asked for, as pickups are told apart from solid track by being
        // triggers. The query covers all layers, and the loop then drops whatever is solid.
        for (const Collider* pickup :
             PerGame<Physics>().OverlapBox({0, 2, 50}, {6, 3, 35}, found, LayerMask::All(), QueryTriggers::Collide)) {
            if (!pickup->IsTrigger) {
                continue;
            }
            const Vec3 at = pickup->WorldBounds().Center;
            // Rounded to whole units, so that tiny differences in position don't pass for another
            // layout.
            places.insert(fmt::format("{:.0f} {:.0f} {:.0f}", at.x, at.y, at.z));
        }
        EXPECT_EQ(game.Chunks.front(), "Opening") << seed;
        return fmt::format("{}", fmt::join(places, ", "));
    };
    std::set<std::string> openings;
    for (int seed = 1; seed <= 8; ++seed) {
        const std::string laid = opening(seed);
        // The places are joined with commas and hold none themselves, so nine commas mean at least
        // ten different places.
        EXPECT_GE(std::ranges::count(laid, ','), 9) << seed << ": " << laid;
        EXPECT_EQ(opening(seed), laid) << seed;
        openings.insert(laid);
    }
    // Eight seeds have to give at least four different openings. Some may coincide, since the
    // seeds pick from a limited number of ways to begin.
    EXPECT_GE(openings.size(), 4u) << fmt::format("{}", fmt::join(openings, "\n"));
}

/// Entities, scene objects (those that wait in pools too) and active colliders.
glm::ivec3 TakeCensus(EcsWorld& world) {
    int colliders = 0;
    for (const Ref<SceneObject>& root : PerGame<Scene>().Roots()) {
        colliders += static_cast<int>(root->GetComponentsInChildren<Collider>().size());
    }
    // Packed into one vector so that callers can take peaks and compare all three counts at once
    // with glm.
    return {world.EntityCount(), PerGame<Scene>().ObjectCount(), colliders};
}

/// Empty when there is a floor under every lane, and scenery or a tunnel beside it, as far as the fog lets one see.
std::string FindHole(EcsWorld& world, float riderZ) {
    constexpr float ViewDistance = 170;
    // Samples every 5 units from 20 behind the rider to 165 ahead, 38 places in all, and returns
    // the first gap found. A hole shorter than the step can fall between two samples.
    for (float z = riderZ - 20; z < riderZ + ViewDistance; z += 5) {
        for (const float x : {-3, 0, 3}) {
            // The ray starts half a unit above the ground plane and is 3 long, so it finds floors
            // down to a height of -2.5.
            if (!PerGame<Physics>().Raycast({x, 0.5f, z}, -axis::Up, 3, GroundLayers::Combined)) {
                return fmt::format("no floor at {} {}", x, z);
            }
        }
        // Nothing has to stand beside the track before its start at 0, though the floor is
        // required there as well.
        bool dressed = z < 0;
        // Chunks already passed don't count, even for the samples behind the rider.
        for (const Entity entity : world.Filter<Chunk, ChunkSpawned, Without<ChunkPassed>>()) {
            const Chunk& chunk = world.Get<Chunk>(entity);
            const bool roofed = HasAnyFlag(chunk.Environment, ChunkEnvironmentFlags::Transition) ||
                                chunk.ChunkRef.Address.ends_with("Museum");
            // The end is exclusive, so where one chunk ends at 40 and the next begins there, the
            // sample at 40 belongs to the second. Chunks that are roofed count as dressed on their
            // own, since their walls hide what would stand beside them.
            dressed |= chunk.Begin <= z && z < chunk.End && (chunk.Kind == ChunkKind::Decorative || roofed);
        }
        if (!dressed) {
            return fmt::format("no scenery at {}", z);
        }
    }
    return {};
}

TEST(Track, ALongRunCrossesEveryDistrictWithoutHolesOrGrowth) {
    const SaveFolder saves;
    saves.WriteTraveller();
    TrackRun game(saves, FromEnvironment("KESTREL_SEED", 1));
    game.StartRun();
    game.SetAutopilot(true);
    const int seconds = FromEnvironment("KESTREL_MINUTES", 8) * 60;
    glm::ivec3 earlyPeak{0};
    glm::ivec3 latePeak{0};
    glm::ivec3 windowPeak{0};
    for (int second = 0; second < seconds; ++second) {
        // The result is dropped because without a condition RunFor gives false even when the rider
        // lives; the next line looks at the rider instead.
        game.RunFor(1);
        ASSERT_FALSE(game.IsDead()) << second << " s: " << game.Mishaps.back();
        ASSERT_EQ(FindHole(game.World(), game.Rider()->Z), "");
        const glm::ivec3 census = TakeCensus(game.World());
        if (second < 300) {
            // Each of the three counts keeps its own maximum, so a peak may combine numbers from
            // different seconds.
            earlyPeak = glm::max(earlyPeak, census);
        }
        // The late stretch never overlaps the early one. With the default 8 minutes it covers
        // seconds 300 to 479; with 20 minutes it begins at 900.
        if (second >= std::max(300, seconds - 300)) {
            latePeak = glm::max(latePeak, census);
        }
        windowPeak = glm::max(windowPeak, census);
        // True at the last second of each five minutes: at 299 this prints "minute 5" and starts a
        // new window. A shorter rest at the end isn't printed.
        if (second % 300 == 299) {
            fmt::print("minute {}: {} {} {}\n", second / 60 + 1, windowPeak.x, windowPeak.y, windowPeak.z);
            windowPeak = {};
        }
    }
    const glm::ivec3 last = TakeCensus(game.World());
    fmt::print("{} chunks, {} mishaps; entities, objects, colliders: at most {} {} {} in the first five minutes, {} {} "
               "{} in the last five, {} {} {} at the end\n",
               game.Chunks.size(), game.Mishaps.size(), earlyPeak.x, earlyPeak.y, earlyPeak.z, latePeak.x, latePeak.y,
               latePeak.z, last.x, last.y, last.z);
    // All three counts have to hold. What exists at the end may not exceed the early peak, which
    // catches objects that are laid and never given back. The second check divides in whole
    // numbers: an early peak of 1004 allows 1204 later.
    EXPECT_TRUE(glm::all(glm::lessThanEqual(last, earlyPeak)));
    // The first minutes are slower and easier, so the busiest moment of a later stretch may be a little busier.
    EXPECT_TRUE(glm::all(glm::lessThanEqual(latePeak, earlyPeak + earlyPeak / 5)));
    EXPECT_EQ(game.Districts.size(), 4u);
    EXPECT_THAT(game.Hidden, IsEmpty());
    EXPECT_THAT(game.Errors(), IsEmpty());
}

/// A drawn mesh of the track, and whether the camera would see it through the fog.
struct Sight {
    // Name and box are copied, so a sight can still be reported in the next frame, when its
    // renderer may be gone.
    std::string Name;
    Bounds Box;
    // From the camera to the nearest point of the box, 0 when the camera is inside. A long wall
    // thus counts as near even if its centre lies deep in the fog.
    float Distance;
    bool InView;
};

/// True when some of `box` lies inside the view of `toClip` (projection times view).
bool InFrustum(const Mat4& toClip, const Bounds& box) {
    std::array<glm::vec4, 8> corners;
    for (int index = 0; index < 8; ++index) {
        // The three bits of the index choose between minimum and maximum for x, y and z: index 5,
        // binary 101, takes the largest x, the smallest y and the largest z.
        const Vec3 corner = glm::mix(box.Min(), box.Max(), Vec3(index & 1, index >> 1 & 1, index >> 2 & 1));
        corners[index] = toClip * glm::vec4(corner, 1);
    }
    for (int axis = 0; axis < 3; ++axis) {
        for (const float side : {-1.0f, 1.0f}) {
            // The box is out of view when all eight corners lie beyond the same side. Comparing
            // with w instead of dividing by it matters for corners behind the camera, whose w is
            // negative and would flip them into the picture. A box just off a corner of the view
            // can still pass, so the test leans towards visible.
            if (std::ranges::all_of(corners, [&](const glm::vec4& c) { return side * c[axis] > c.w; })) {
                return false;
            }
        }
    }
    return true;
}

std::map<const Renderer*, Sight> SightsOfTheTrack(const Camera& camera) {
    // The densest fog covers everything from 160 m on.
    constexpr float FogCovers = 160;
    const Vec3 eye = camera.Object().Position();
    const Mat4 toClip = camera.ProjectionMatrix() * camera.ViewMatrix();
    std::map<const Renderer*, Sight> sights;
    for (const Renderer* renderer : PerGame<RenderWorld>().Renderers()) {
        const auto* mesh = dynamic_cast<const MeshRenderer*>(renderer);
        const SceneObject* root = &renderer->Object();
        // Only the root carries the name that marks a track object, so the walk goes all the way
        // up.
        while (root->Parent()) {
            root = root->Parent();
        }
        // Pickups vanish as they are taken, and effects come and go.
        const int layer = renderer->Object().Layer();
        if (!mesh || !root->Name().starts_with("Level(") || layer == Layers::Pickup || layer == Layers::Effects) {
            continue;
        }
        const Bounds box = mesh->WorldBounds();
        // Clamping the eye to the box gives the point of the box that is nearest to it.
        const float distance = glm::distance(eye, glm::clamp(eye, box.Min(), box.Max()));
        sights[renderer] = {renderer->Object().Name(), box, distance, distance < FogCovers && InFrustum(toClip, box)};
    }
    return sights;
}

// Compares the sights of each frame with those of the one before. A mesh that was already there
// and merely comes out of the fog or into the frame is fine; it is reported only if it was
// created, moved or removed while it could be seen.
TEST(Track, NothingAppearsOrVanishesInPlainView) {
    const SaveFolder saves;
    saves.WriteTraveller();
    TrackRun game(saves, FromEnvironment("KESTREL_SEED", 1));
    game.StartRun();
    game.SetAutopilot(true);
    // One step first, so that there is a drawn frame to compare the next one with.
    game.Step();
    std::map<const Renderer*, Sight> before = SightsOfTheTrack(*Camera::Main());
    std::vector<std::string> seen;
    for (int frame = 0; frame < RoundToInt(FromEnvironment("KESTREL_MINUTES", 2) * 60 / game.FrameSeconds); ++frame) {
        game.Step();
        ASSERT_FALSE(game.IsDead()) << game.Mishaps.back();
        std::map<const Renderer*, Sight> now = SightsOfTheTrack(*Camera::Main());
        // These point into `now` and `before`, so they must be used up before `before` is replaced
        // at the end of the loop.
        std::vector<const Sight*> appeared;
        std::vector<const Sight*> vanished;
        for (const auto& [renderer, sight] : now) {
            const auto earlier = before.find(renderer);
            // A pooled object may be given back and taken again within one frame.
            const bool moved =
                earlier != before.end() && glm::distance(earlier->second.Box.Center, sight.Box.Center) > 5;
            // A piece recycled from 30 to 200 ahead has moved, yet isn't noted here, as the fog
            // hides its new place. Its old place was in view, so it is noted as vanished below.
            if (sight.InView && (earlier == before.end() || moved)) {
                appeared.push_back(&sight);
            }
            if (moved && earlier->second.InView) {
                vanished.push_back(&earlier->second);
            }
        }
        // The loop above saw only what still exists; this one finds what was visible and is now
        // gone. The renderer is used purely as a key, since it may no longer exist.
        for (const auto& [renderer, sight] : before) {
            if (sight.InView && !now.contains(renderer)) {
                vanished.push_back(&sight);
            }
        }
        // What the rider touches may burst, and a piece that changes its state swaps one model for another in place.
        const Vec3 rider{game.Rider()->X, game.Rider()->Y, game.Rider()->Z};
        const auto near = [](const Bounds& box, Vec3 point) {
            return glm::distance(point, glm::clamp(point, box.Min(), box.Max())) < 3;
        };
        // Takes two sights for a swap when the centre of one lies within 3 units of the other's
        // box, so a piece replaced where it stands counts neither as appeared nor as vanished.
        const auto swapped = [&](const Sight* one, const std::vector<const Sight*>& others) {
            return std::ranges::any_of(others, [&](const Sight* other) { return near(other->Box, one->Box.Center); });
        };
        for (const Sight* sight : appeared) {
            if (!swapped(sight, vanished)) {
                seen.push_back(
                    fmt::format("{} appeared {:.0f} m away at {:.0f}", sight->Name, sight->Distance, rider.z));
            }
        }
        for (const Sight* sight : vanished) {
            // Being close to the rider excuses only vanishing. Something that pops up right beside
            // the rider is still reported.
            if (!swapped(sight, appeared) && !near(sight->Box, rider)) {
                seen.push_back(
                    fmt::format("{} vanished {:.0f} m away at {:.0f}", sight->Name, sight->Distance, rider.z));
            }
        }
        before = std::move(now);
    }
    EXPECT_THAT(seen, IsEmpty());
}

TEST(Tutorial, ItsPromptsAloneLeadThroughItAndItIsNotShownAgain) {
    const SaveFolder saves;
    saves.WriteConsent();
    {
        // The scope ends this game before the second one opens the same saves, so the second
        // starts from what the first has written.
        TrackRun game(saves, 1);
        game.StartRun();
        game.SetAutopilot(true);
        std::vector<std::string> prompts;
        ASSERT_TRUE(game.RunFor(60, [&] {
            const auto advice = game.Find("Advice");
            // Notes a prompt when its text changes, not once per frame. It is compared with the
            // latest only, so "Swipe up to jump" can be listed again after another prompt.
            if (advice && (prompts.empty() || prompts.back() != advice->Text)) {
                prompts.push_back(advice->Text);
            }
            return game.Chunks.size() > 5;
        }));
        EXPECT_THAT(prompts,
                    testing::ElementsAre("Swipe left", "Swipe right", "Swipe up to jump", "Swipe down to roll",
                                         "Swipe up to jump", "Swipe down to stomp", "Swipe up to jump",
                                         "Bolts charge your board", "Tap to ride your board", "You're ready. Run!"));
        EXPECT_THAT(game.Mishaps, IsEmpty());
        EXPECT_THAT(game.Hidden, IsEmpty());
        EXPECT_EQ(game.Shared().Run.StompedTimes, 1);
        EXPECT_EQ(game.Shared().Run.BoardActivatedTimes, 1);
        // With nobody steering, the rider crashes soon, which brings up the revive screen and lets
        // the run end in the normal way.
        game.SetAutopilot(false);
        game.Reach("ScreenRevive", 6000);
        game.Press("tapToContinue");
        game.Reach("RunOver");
        EXPECT_THAT(game.Errors(), IsEmpty());
    }
    TrackRun game(saves, 1);
    game.ReachHome();
    std::vector<std::string> ahead;
    for (const Entity chunk : game.World().Filter<Chunk, ChunkLogical>()) {
        ahead.push_back(game.World().Get<Chunk>(chunk).ChunkRef.Address);
    }
    // The second chunk laid for the new run has to come from the shared ones, which shows that the
    // finished tutorial was remembered.
    EXPECT_THAT(ahead.at(1), testing::StartsWith("track/chunks/shared/"));
}

TEST(Tutorial, APlayerWhoSwipesAsSoonAsEachPromptShowsPassesItAtTheFirstTry) {
    const SaveFolder saves;
    saves.WriteConsent();
    TrackRun game(saves, 1);
    game.StartRun();
    const std::pair<std::string_view, SwipeDirection> moves[] = {{"left", SwipeDirection::Left},
                                                                 {"right", SwipeDirection::Right},
                                                                 {"up", SwipeDirection::Up},
                                                                 {"down", SwipeDirection::Down}};
    std::string shown;
    ASSERT_TRUE(game.RunFor(60,
                            [&] {
                                const auto advice = game.Find("Advice");
                                // The exchange stores the new text and gives back the old, so the
                                // body runs once per change and each prompt gets a single answer.
                                // Prompts with none of the four words, such as the one about
                                // bolts, get no swipe.
                                if (advice && advice->Text != std::exchange(shown, advice->Text)) {
                                    for (const auto& [word, move] : moves) {
                                        if (advice->Text.find(word) != std::string::npos) {
                                            game.Swipe(move);
                                        }
                                    }
                                    if (advice->Text.starts_with("Tap")) {
                                        game.Tap({270, 480});
                                    }
                                }
                                return game.Chunks.size() > 5;
                            }))
        << "held at \"" << shown << "\" after " << fmt::format("{}", game.Mishaps);
    EXPECT_THAT(game.Mishaps, IsEmpty());
    EXPECT_EQ(game.Shared().Run.StompedTimes, 1);
}

TEST(Tutorial, ACrashRewindsToTheLastCheckpoint) {
    const SaveFolder saves;
    saves.WriteConsent();
    TrackRun game(saves, 1);
    game.StartRun();
    // The game waits for the swipe; the rider then goes straight back into the trains.
    game.RunFor(15);
    const float waitingAt = game.Rider()->Z;
    game.Swipe(SwipeDirection::Left);
    game.Step(16);
    game.Swipe(SwipeDirection::Right);
    // Riding only takes Z forward, so falling 20 behind the waiting point means the rewind has
    // happened. RunFor also fails on death, so this crash must not end the run.
    ASSERT_TRUE(game.RunFor(5, [&] { return game.Rider()->Z < waitingAt - 20; }));
    EXPECT_EQ(game.Mishaps.size(), 1u);
    // The autopilot then completes the first step, which shows that the rewound track can still be
    // played.
    game.SetAutopilot(true);
    EXPECT_TRUE(game.RunFor(40, [&] { return game.Shared().Run.TutorialStep == 1; }));
}

TEST(Tutorial, ASwipeJustBeforeTheGameWaitsForItCounts) {
    // The game begins to slow down at 120.
    for (const float z : {110.0f, 117.0f, 119.0f, 119.5f}) {
        const SaveFolder saves;
        saves.WriteConsent();
        TrackRun game(saves, 1);
        game.StartRun();
        // Brings the rider to between 10 and half a unit short of the slowdown.
        game.RunFor(15, [&] { return game.Rider()->Z >= z; });
        game.Swipe(SwipeDirection::Left);
        // Passing 150 within 3 seconds means the early swipe was taken as the answer; otherwise
        // the rider would still be held.
        EXPECT_TRUE(game.RunFor(3, [&] { return game.Rider()->Z > 150; })) << z;
        EXPECT_EQ(game.Shared().Time.Scale, 1);
        EXPECT_THAT(game.Mishaps, IsEmpty());
    }
}

TEST(GameModes, ATrialLaysItsOwnChunksAndAFailedEntryChangesNothing) {
    const SaveFolder saves;
    saves.WriteVeteran();
    TrackRun game(saves, 1);
    game.ReachHome();
    const auto modes = game.Game().Entry().Container().Resolve<IGameModeService>();
    // District and chunk set are left unset, so this first entry can't succeed.
    FiniteGameModeSettings trial{.Rider = modes->Intent().Rider, .TrialId = "short"};
    // The failure isn't thrown here but shows up among the game's errors, after some frames have
    // passed. The mode must still be the endless run.
    modes->EnterFiniteGameMode(trial);
    game.Step(60);
    EXPECT_EQ(modes->Intent().Mode, GameMode::InfiniteRun);
    EXPECT_THAT(game.Errors(), testing::Contains(testing::HasSubstr("failed entering")));

    trial.District = PerGame<Assets>().Load<ThemeStackConfig>("track/districts/ParkStack");
    trial.Chunkset = PerGame<Assets>().Load<SchedulerChunksetSequentialConfig>("track/sets/ShortTrial");
    // This form returns a task, so the test can wait for the entry to finish instead of guessing a
    // number of frames.
    const Task<> entry = modes->EnterFiniteGameModeAsync(trial);
    ASSERT_TRUE(game.RunFor(10, [&] { return entry.IsDone(); }));
    EXPECT_EQ(modes->Intent().Mode, GameMode::TrialRun);
    EXPECT_FALSE(modes->Intent().Rules.AllowRevive);
    std::vector<std::string> ahead;
    for (const Entity chunk : game.World().Filter<Chunk, ChunkLogical>()) {
        ahead.push_back(game.World().Get<Chunk>(chunk).ChunkRef.Address);
    }
    // Order and further chunks don't matter here, only that both of these are laid.
    EXPECT_THAT(ahead, testing::IsSupersetOf({"track/chunks/shared/Sidings", "track/chunks/shared/FirstRoofs"}));
}

TEST(Track, EveryKindOfLevelDataAndChunkNodeIsUsedBySomeContent) {
    ContentFiles content;
    content.Mount(SourceFolder() / "content");
    std::string all;
    for (const std::string& name : content.Names()) {
        all += name.ends_with(".template.json") ? content.Bytes(name) : "";
    }
    // The pieces join into one string that is split at spaces, so each piece but the last has to
    // end in one. The list is kept by hand: a new kind is checked only once it is added.
    std::istringstream kinds(
        "LevelChunkData EnvironmentChunkData RepeaterData TrainSelectorData MirrorData ProbabilityData RandomLaneData "
        "EnvironmentChunkFlagsToggleData SelectorData DataTagCountedSelectorData CurveLevelData CurveFixedJumpData "
        "CurvePickupData DistrictConfigChangeTrigger AnimatorListenerLevelData ColliderLevelData ColliderBehaviourData "
        "DataPassLevelData RandomChildSpawnData ConditionedData ConditionBasedAffector ThemedSpawn "
        "ThemedDataPassedSpawn "
        "EntityThemedSpawnData PickupSpawnData EntityLevelData LevelAudioEmitter AnimationToggleData ToggleData "
        "ToggleTagData MoverGroupData RelativePositionActionSpeedBasedAffector BounceSequenceLevelData BouncyTarpData "
        "TrialCrewComponentData TrialEndComponentData BouncedCondition StompedCondition TutorialStepCondition "
        "ChunkEnvironmentMarker ChunkGroupNode ChunkMirrorNode ChunkSelectorNode ChunkSpawnNode");
    for (std::string kind; kinds >> kind;) {
        // The quotes make it match whole names, so "TrainSelectorData" in the content doesn't
        // count as a use of "SelectorData".
        EXPECT_NE(all.find('"' + kind + '"'), std::string::npos) << kind;
    }
}

} // namespace
} // namespace kestrel
