// The information panels, and the META tab's panels while the game is offline.
#include "core/logging/LogChannels.h"
#include "debug/panels/account/DebugPanelSocialAuth.h"
#include "debug/panels/info/DebugPanelGamedata.h"
#include "debug/panels/info/DebugPanelLogging.h"
#include "debug/panels/info/DebugPanelNetwork.h"
#include "debug/panels/meta/DebugDailyMissionsPanel.h"
#include "debug/panels/meta/DebugMainlineMissionsPanel.h"
#include "debug/panels/meta/DebugPanelSeasonPass.h"
#include "debug/panels/meta/DebugPanelTrials.h"
#include "play/debug/PanelsGame.h"

namespace kestrel::debug::panels {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

class InfoPanels : public PanelsGame {
protected:
    // Starts without the built-in services. When the game does not reach home, the fatal failure
    // raised inside `Start` also keeps GoogleTest from running the test body.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Start(false)); }
};

TEST_F(InfoPanels, TheLevelTogglesShowAndChangeTheChosenChannelsBits) {
    const auto panel = Build<DebugPanelLogging>();
    std::vector<std::shared_ptr<ILogChannel>> channels = LogChannels::GetChannels();
    ASSERT_FALSE(channels.empty());
    const std::shared_ptr<ILogChannel> channel = channels.back();
    // The channels come from a static list rather than from this game's container, so the level
    // found here is kept and put back at the end; otherwise the change would outlast the test.
    const LogLevel before = channel->Level();
    channel->SetLevel(LogLevel::Error | LogLevel::Warning);
    Finish(_panel.Choose(_panel.FindDropdown(), std::string(channel->Name())));
    // Looks the toggles up by label at each call instead of holding references, so the second
    // reading still works if a handler has replaced the items.
    const auto shown = [&] {
        std::vector<std::string> states;
        for (const std::string_view level : {"Error", "Warning", "Info", "Debug"}) {
            states.push_back(*PanelHarness::Value(_panel.Find<FakeToggle>(level)));
        }
        return states;
    };
    EXPECT_THAT(shown(), ElementsAre("on", "on", "off", "off"));
    Finish(_panel.Switch(_panel.Find<FakeToggle>("Debug"), true));
    // 11 is binary 1011: the switch has to keep the two bits set above and add its own. A handler
    // that overwrote the level with the toggle's bit would lose Error and Warning.
    EXPECT_EQ(static_cast<int>(channel->Level()), 11);
    EXPECT_THAT(shown(), ElementsAre("on", "on", "off", "on"));
    channel->SetLevel(before);
}

TEST_F(InfoPanels, ReadOnlyPanelsShowTheGameAsItIs) {
    const auto network = Build<DebugPanelNetwork>();
    const auto gamedata = Build<DebugPanelGamedata>();
    // Both panels are built into the same harness, so the lines hold the items of both. The two
    // leading spaces mean that an item sits one level deep.
    const std::vector<std::string> lines = _panel.Lines();
    EXPECT_THAT(lines, Contains("  Field ONLINE = False"));
    EXPECT_THAT(lines, Contains("  Header GAMEDATA"));
    EXPECT_THAT(lines, Contains("  Field EXPERIMENT = default/default"));
}

// Uses the base fixture, because the `SetUp` of `InfoPanels` would already have started an offline
// game.
TEST_F(PanelsGame, OnlineTheNetworkPanelShowsTheConnectionToTheBuiltinServices) {
    ASSERT_NO_FATAL_FAILURE(Start(true));
    // The returned panel is let go at once; the lines are read from the builder tree, which the
    // harness owns.
    Build<DebugPanelNetwork>();
    EXPECT_THAT(_panel.Lines(),
                testing::IsSupersetOf({"  Field ONLINE = True", "  Field CONNECTION = ConnectedToLoopback"}));
}

TEST_F(InfoPanels, WithoutLinkingOptionsTheSocialPanelSaysSo) {
    // The second is what the game holds while its social login step has not run, as when the feature is switched on
    // from the menu after the start.
    const std::shared_ptr<account::ISocialAuthService> services[] = {
        std::make_shared<account::SocialAuthService>(account::ISocialAuthService::UserList{}),
        Container().Resolve<account::ISocialAuthService>(),
    };
    // Makes sure that the container really gave the other kind of service; if not, the loop would
    // test the same class twice.
    ASSERT_TRUE(std::dynamic_pointer_cast<account::NullSocialAuthService>(services[1]));
    for (const std::shared_ptr<account::ISocialAuthService>& service : services) {
        // Each service gets a harness of its own, since building adds to what a harness already
        // holds and `ElementsAre` compares the whole list.
        PanelHarness harness;
        const auto panel = std::make_shared<DebugPanelSocialAuth>(service);
        harness.Build(*panel);
        EXPECT_THAT(harness.Lines(),
                    ElementsAre("Foldout SOCIAL AUTH", "  Header No linking options are available!",
                                "  Field Consent is required for linking; please ensure consent was given = A "
                                "restart may be required"));
    }
}

TEST_F(InfoPanels, OfflineTheMetaPanelsBuildAndAnswerAtOnce) {
    const auto trials = Build<DebugPanelTrials>();
    const auto daily = Build<DebugDailyMissionsPanel>();
    const auto mainline = Build<DebugMainlineMissionsPanel>();
    const auto season = Build<DebugPanelSeasonPass>();
    for (const std::string_view button :
         {"RESET MISSIONS", "Test timer next minute", "Unlock Next Mission Set", "Reset"}) {
        // The task is not handed to `Finish`, which would step the game: it must be done when the
        // call returns, so no button may wait for a server or a frame. A failed handler also
        // counts as done, which is why `Failures` is checked after the loop.
        const Task<> click = _panel.Click(_panel.Find<FakeButton>(button));
        EXPECT_TRUE(click.IsDone()) << button;
    }
    EXPECT_THAT(_panel.Failures, IsEmpty());
    EXPECT_THAT(_panel.Lines(), Contains("  Header Scheduled Seasons"));
}

} // namespace
} // namespace kestrel::debug::panels
