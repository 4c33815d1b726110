/*
 * Plays long stretches of the generated track with random swipes and checks after every frame that
 * the rider is in a possible place. The seed feeds both the track and the swipes, and each set of
 * values is a test of its own. Whenever he dies he is revived with a key, so one run can go on
 * through many crashes. For this the save holds plenty of keys, and a changed config lifts the
 * limits on revives.
 */
#include "engine/assets/Assets.h"
#include "engine/base/FrameLoop.h"
#include "engine/base/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "gamedata/DataTags.h"
#include "play/support/Play.h"
#include "run/flow/SharedData.h"
#include "run/player/MovementComponents.h"

namespace kestrel::run {
namespace {

// At 60 frames a second this is 100 seconds of play, not counting the frames spent on revives.
constexpr int Frames = 6000;
constexpr float CanalBed = -2;

void AllowEveryRevive(startup::Game&) {
    // Extends the config of the same name, so only the two limits change and other values stay as
    // they are.
    PerGame<Assets>().Files.Add("config/ReviveConfig.json", R"({"extends": "config/ReviveConfig",
        "RevivesWithKeysAllowed": 999, "CombinedRevivesAllowed": 999})");
}

/// The name of a solid that holds the middle of the rolling body; empty when there is none.
std::string SolidAround(Vec3 feet) {
    // Room for one hit is enough, since a single solid already fails the test.
    std::array<Collider*, 1> buffer;
    // Both ends of the capsule are this point, which makes it a ball of radius 0.1. It spans 0.2
    // to 0.4 above the feet, so the ground he stands on does not count. The mask leaves out the
    // rider's own layer.
    const Vec3 middle = feet + axis::Up * 0.3f;
    const auto found =
        PerGame<Physics>().OverlapCapsule(middle, middle, 0.1f, buffer, ~LayerMask::Of(Layers::Character));
    return found.empty() ? "" : found[0]->Object().Path();
}

/// A reckless player on the real track: the seed of both the track and the swipes, the speed he starts at, how
/// often a frame takes the longest time that the game allows, and how far he goes.
struct Recklessness {
    int Seed;
    float StartSpeed;
    int HitchEvery; ///< 0 for no long frames.
    float ToZ;      ///< 0 for a fixed number of frames.
};

// Serves as the test's name, where gtest accepts only letters, digits and underscores. Values must
// therefore print without a point or a minus sign.
std::string NameOf(const Recklessness& how) {
    return fmt::format("Seed{}At{}HitchEvery{}To{}", how.Seed, how.StartSpeed, how.HitchEvery, how.ToZ);
}

// Found by gtest through the type's namespace, so a failure shows the name instead of raw bytes.
void PrintTo(const Recklessness& how, std::ostream* out) {
    *out << NameOf(how);
}

struct RecklessPlay : testing::TestWithParam<Recklessness> {};
INSTANTIATE_TEST_SUITE_P(Ways, RecklessPlay,
                         testing::Values(Recklessness{1, 27, 0, 0}, Recklessness{2, 36, 0, 0},
                                         Recklessness{3, 18, 0, 0}, Recklessness{4, 36, 7, 0},
                                         Recklessness{5, 36, 20, 50'500}),
                         [](const auto& test) { return NameOf(test.param); });

TEST_P(RecklessPlay, TheRiderNeverEntersASolidFallsThroughOrSticks) {
    const Recklessness how = GetParam();
    const SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& rich) {
        rich.Wallet->front() = {DataTags::Currencies::Key, 99'999};
        rich.DistrictProfiles->clear();
        for (const DataTag district : DataTags::Districts::Tags) {
            rich.DistrictProfiles->push_back(profile::DistrictProfile{district, true, true});
        }
    });
    Play game(Play::Options(saves, how.Seed), AllowEveryRevive);
    game.StartRun();
    EcsWorld& world = game.World();
    const Entity rider = world.FirstEntityWithComponent<Player>();
    world.Get<Speed>(rider).Unmapped = how.StartSpeed;

    Random random(how.Seed);
    int stalledFrames = 0;
    int revives = 0;
    // Runs to a distance if ToZ is given, otherwise for a fixed number of frames.
    for (int frame = 0; how.ToZ > 0 ? world.Get<Position>(rider).Z < how.ToZ : frame < Frames; ++frame) {
        const float before = world.Get<Position>(rider).Z;
        // With HitchEvery 7, frames 0, 7, 14 and so on take the longest time. The check for 0
        // comes first and keeps the remainder from dividing by zero.
        game.FrameSeconds = how.HitchEvery > 0 && frame % how.HitchEvery == 0 ? FrameTime::MaxDelta : 1.0 / 60;
        if (random.Range(0, 18) == 0) {
            // The upper bound is not drawn, so 0 to 5 match the six entries, and about one frame
            // in 18 gets a key. Up stands twice and comes twice as often as the others. Key plays
            // its frame itself, hence no Step here.
            game.Key(std::array{"Left", "Right", "Up", "Down", "Up", "Space"}[random.Range(0, 6)]);
        } else {
            game.Step();
        }
        const Vec3 feet = world.Get<Position>(rider);
        // Counts frames in a row with less than 0.05 m of progress; any better frame sets it back
        // to 0. Thirty of them, half a second at the usual rate, mean that he is stuck.
        stalledFrames = feet.z - before < 0.05f ? stalledFrames + 1 : 0;
        const auto where = [&] {
            return fmt::format("at {} {} {} in {}", feet.x, feet.y, feet.z, game.Rider()->Chunk);
        };
        ASSERT_GT(feet.y, CanalBed) << where();
        // The outer lanes lie at 3 and -3, so this allows half a lane beyond them.
        ASSERT_LT(std::abs(feet.x), 4.5f) << where();
        ASSERT_EQ(SolidAround(feet), "") << where();
        ASSERT_LT(stalledFrames, 30) << where();

        if (world.GetOrFallback<Dying>(rider).Died) {
            // A long frame may have come just before, and the revive should not be played at that
            // length.
            game.FrameSeconds = 1.0 / 60;
            game.Press("reviveWithKeysButton");
            // Waits until the rider is running again, so that the standstill of the revive is not
            // counted as stalled frames.
            ASSERT_TRUE(game.Until([&] { return !world.Has<Dying>(rider); }, 300)) << where();
            ++revives;
        }
    }
    fmt::print("{} m, {} revives\n", world.Get<Position>(rider).Z, revives);
    EXPECT_THAT(game.Errors(), testing::IsEmpty());
}

} // namespace
} // namespace kestrel::run
