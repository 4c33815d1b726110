#include "OpenTrack.h"
#include "engine/render/Texture.h"
#include "run/pickups/PowerUps.h"
#include "run/score/ScoreComponents.h"
#include "ui/library/UIView.h"
#include "ui/screens/run/ScreenRun.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

using namespace run;
using testing::Contains;
using testing::IsEmpty;
using testing::Not;

/// Whether the run display shows its bar for the power-up.
bool BarShown(DataTag powerUp) {
    for (const Ref<ui::UIScreen>& screen : ui::UIViews::ShownScreens()) {
        if (const Ref<ScreenRun> display = screen.As<ScreenRun>()) {
            for (const auto& [tag, bar] : display->PowerupWidgets()) {
                if (tag == powerUp) {
                    return bar->Object().ActiveInHierarchy();
                }
            }
        }
    }
    return false;
}

// Each row alone says how its power-up is reported, shown and counted; the rows accumulate, since every one lasts
// longer than it takes to collect the others.
TEST(PowerUps, EachIsHeldShownAndCountedAsItsRowSays) {
    OpenTrack game;
    const Entity rider = game.World().FirstEntityWithComponent<Player>();
    const RunStatsComponent& stats = game.World().FirstComponentOrThrow<RunStatsComponent>();
    std::vector<std::string> held;
    for (const PowerUp& powerUp : PowerUps()) {
        SCOPED_TRACE(powerUp.Name);
        EXPECT_FALSE(powerUp.Held(game.World(), rider));
        game.Collect(powerUp.Tag);
        game.Seconds(0.2f);
        held.emplace_back(powerUp.Name);
        EXPECT_EQ(game.Rider().value().Powerups, held);
        EXPECT_EQ(stats.*powerUp.Stat, 1);
        EXPECT_EQ(game.Shared().Run.*powerUp.RunCount, 1);
        EXPECT_EQ(game.Collected(std::string(powerUp.AnalyticsName)), 1);
        if (powerUp.Time != nullptr) {
            const PowerUpTime time = powerUp.Time(game.World(), rider);
            EXPECT_GT(time.Left, 0);
            EXPECT_LT(time.Left, time.Duration);
            EXPECT_TRUE(BarShown(powerUp.Tag));
        }
    }
    for (const PowerUp& powerUp : PowerUps()) {
        if (powerUp.Time != nullptr) {
            SCOPED_TRACE(powerUp.Name);
            game.SecondsUntil([&] { return !powerUp.Held(game.World(), rider); });
            game.Seconds(0.1f);
            EXPECT_FALSE(BarShown(powerUp.Tag));
            EXPECT_THAT(game.Rider().value().Powerups, Not(Contains(powerUp.Name)));
        }
    }
    EXPECT_THAT(game.Errors(), IsEmpty());
}

// Its burst of rays, its glow and its icon: the first of a run took three times an ordinary frame to decode them.
// The battery is left out: its first charge also brings the board's meter a sparkle, which is none of the feedback's.
TEST(PowerUps, TheFirstOfEachInADrawnRunFindsItsPicturesDecodedAhead) {
    OpenTrack game({.Drawn = true});
    for (const PowerUp& powerUp : PowerUps()) {
        if (powerUp.Tag == DataTags::Themed::PickupBattery) {
            continue;
        }
        SCOPED_TRACE(powerUp.Name);
        const int decoded = engine::Texture::DecodedOnTheSpot();
        game.Collect(powerUp.Tag);
        game.Seconds(1);
        EXPECT_EQ(engine::Texture::DecodedOnTheSpot(), decoded);
    }
    EXPECT_THAT(game.Errors(), IsEmpty());
}

} // namespace
} // namespace kestrel
