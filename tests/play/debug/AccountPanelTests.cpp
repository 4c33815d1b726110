// The INFORMATION tab's account panels against the game's built-in services, and offline.
#include "debug/panels/account/DebugPanelCloudsave.h"
#include "debug/panels/account/DebugPanelMailbox.h"
#include "debug/panels/account/DebugPanelSocialAuth.h"
#include "debug/panels/account/DebugPanelUserInformation.h"
#include "engine/base/Clock.h"
#include "engine/base/FrameLoop.h"
#include "engine/base/Runtime.h"
#include "play/debug/PanelsGame.h"
#include "standins/server/StandInServices.h"

namespace kestrel::debug::panels {
namespace {

using testing::ContainsRegex;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::StartsWith;

// Switches both optional panels on. The test for switched-off features passes its own pairs
// instead, since the panels then add no items at all.
const std::vector<std::pair<Feature, FeatureState>> AccountFeatures = {{Feature::Cloudsave, FeatureState::Enabled},
                                                                       {Feature::Mailbox, FeatureState::Enabled}};

// The tests call Start before Build, then read the built panel back through `_panel`. Starting is
// wrapped in ASSERT_NO_FATAL_FAILURE because a fatal failure inside a helper returns from that
// helper alone and would let the test run on without a game.
class AccountPanels : public PanelsGame {
protected:
    /// Clicks, and tells how long the panel took to answer: the longer of the game's time and the real time.
    TimeSpan Timed(FakeButton& button) {
        // Two clocks are needed because either can hide a wait: stepping through five game seconds
        // may take a fraction of a real second, while a blocking call uses real time without
        // moving the game's clock. Taking the larger means that 5 s of game time and 0.2 s of real
        // time count as 5 s.
        const Stopwatch stopwatch = Stopwatch::StartNew();
        const double start = PerGame<FrameTime>().UnscaledTotal;
        Finish(_panel.Click(button));
        return std::max(stopwatch.Elapsed(), TimeSpan::FromSeconds(PerGame<FrameTime>().UnscaledTotal - start));
    }
    /// The lines of the results below the button's group.
    [[nodiscard]] std::vector<std::string> Results(int group) const {
        std::vector<std::string> lines;
        // The index counts the foldout's direct items, so it depends on the order in which the
        // panel adds them: 0 holds the answers to Load Profile and 2 those to Send Profile. It has
        // to name a nested group, as std::get throws for a plain item.
        const FakeBuilder::Entry& results = _panel.FindFoldout("CLOUDSAVE").Items()[static_cast<std::size_t>(group)];
        for (const FakeBuilder::Entry& entry : std::get<std::shared_ptr<FakeBuilder>>(results)->Items()) {
            const FakeItem& item = *std::get<std::shared_ptr<FakeItem>>(entry);
            // An item with no value and one with an empty value both give the bare label, as in
            // "[Success] No profile was stored"; otherwise the line reads like "Elapsed = 0.120s".
            const std::string value = PanelHarness::Value(item).value_or("");
            lines.push_back(item.Label + (value.empty() ? "" : " = " + value));
        }
        return lines;
    }
};

// One round trip whose steps build on each other: a load from an empty store, a send, a second
// load that finds what was sent, and a replace that uses what was loaded.
TEST_F(AccountPanels, TheCloudSaveIsLoadedSentAndPutInPlaceOfTheLiveProfile) {
    ASSERT_NO_FATAL_FAILURE(Start(true, {}, AccountFeatures));
    const auto panel = Build<DebugPanelCloudsave>();
    FakeButton& load = _panel.Find<FakeButton>("Load Profile");
    Finish(_panel.Click(load));
    const std::vector<std::string> nothing = Results(0);
    // The size is asserted before the lines are indexed, so that a missing line ends the test with
    // the panel's content printed instead of reading past the end.
    ASSERT_EQ(nothing.size(), 2U) << testing::PrintToString(_panel.Lines());
    EXPECT_EQ(nothing[0], "[Success] No profile was stored");
    EXPECT_THAT(nothing[1], MatchesRegex("Elapsed = [0-9]+\\.[0-9][0-9][0-9]s"));

    // An easily recognised amount: it is looked for in the received raw JSON and again in the live
    // profile after the replacement.
    Profile().CurrencyProfile().SetCoins(1234);
    Finish(_panel.Click(_panel.Find<FakeButton>("Send Profile")));
    const std::vector<std::string> sent = Results(2);
    ASSERT_EQ(sent.size(), 3U) << testing::PrintToString(_panel.Lines());
    EXPECT_EQ(sent[0], "[Success] Profile sent");
    EXPECT_THAT(sent[1], MatchesRegex("New Hash \\(Server\\) = Option<String>\\.Some\\(\".+\"\\)"));

    Finish(_panel.Click(load));
    const std::vector<std::string> loaded = Results(0);
    // Answers are appended, not replaced: the two lines of the first load stay at 0 and 1, and
    // seven new ones follow at 2 to 8. Hence the new answer's headline is at 2.
    ASSERT_EQ(loaded.size(), 9U) << testing::PrintToString(_panel.Lines());
    EXPECT_EQ(loaded[0], "[Success] No profile was stored") << "the older answer stays on top";
    EXPECT_EQ(loaded[2], "[Success] Profile received");
    EXPECT_THAT(loaded[4], MatchesRegex("Created \\(Server\\) = .* UTC"));
    EXPECT_THAT(loaded[7], ContainsRegex("Raw Json = \\{.*1234"));

    // Moves the live profile away from what was sent. Without this the check for 1234 would pass
    // even if the replace button did nothing.
    Profile().CurrencyProfile().SetCoins(5);
    FakeButton& replace = _panel.Find<FakeButton>("DANGER: Replace local Profile!");
    Finish(_panel.Click(replace));
    EXPECT_EQ(Profile().CurrencyProfile().Coins(), 1234);
    // The button reports its outcome in its own label, so the same reference is read again after
    // the click.
    EXPECT_THAT(replace.Label, StartsWith("Profile replaced ("));
    EXPECT_THAT(_panel.Failures, IsEmpty());
}

// Starts with the services out of reach. The panels must show a failure in their own lines and
// soon, not leave the click waiting.
TEST_F(AccountPanels, OfflineEveryAccountPanelAnswersAtOnceWithItsFailure) {
    ASSERT_NO_FATAL_FAILURE(Start(false, {}, AccountFeatures));
    const auto cloud = Build<DebugPanelCloudsave>();
    // The bound applies to the larger of game time and real time, so neither a long wait in frames
    // nor a blocking call can slip under it.
    EXPECT_LT(Timed(_panel.Find<FakeButton>("Load Profile")), TimeSpan::FromSeconds(6));
    EXPECT_LT(Timed(_panel.Find<FakeButton>("Send Profile")), TimeSpan::FromSeconds(6));
    EXPECT_EQ(Results(0).at(0), "[Error] Request failed");
    EXPECT_EQ(Results(2).at(0), "[Failed] Could not send profile");
    EXPECT_THAT(Results(0).at(1), StartsWith("Exception = "));

    // A fresh harness drops the lines of the previous panel, so that the exact list below holds
    // those of the mailbox alone.
    _panel = PanelHarness();
    const auto mailbox = Build<DebugPanelMailbox>();
    EXPECT_LT(Timed(_panel.Find<FakeButton>("Update Mailbox")), TimeSpan::FromSeconds(6));
    // A failed update leaves the layout whole: both headers stay with a count of zero, and the
    // empty groups still appear as lines.
    EXPECT_THAT(_panel.Lines(), ElementsAre("Foldout MAILBOX", "  Group", "    Header Unread (0)", "  Group", "  Group",
                                            "    Header Error mails (0)", "  Button Update Mailbox"));

    _panel = PanelHarness();
    const auto user = Build<DebugPanelUserInformation>();
    EXPECT_THAT(_panel.Lines(),
                ElementsAre("Group", "  Header USER INFORMATION", "  Field User ID = empty", "  Button Copy UserID"));
}

TEST_F(AccountPanels, WithTheirFeaturesOffTheCloudSaveAndMailboxPanelsAddNothing) {
    ASSERT_NO_FATAL_FAILURE(
        Start(false, {}, {{Feature::Cloudsave, FeatureState::Disabled}, {Feature::Mailbox, FeatureState::Disabled}}));
    const auto cloud = Build<DebugPanelCloudsave>();
    const auto mailbox = Build<DebugPanelMailbox>();
    // Both panels were built into the same harness without a reset between them, so one check
    // covers the two.
    EXPECT_THAT(_panel.Lines(), IsEmpty());
}

TEST_F(AccountPanels, TheMailboxListsUnreadMailNewestFirstAndMarkingOneReadRebuildsTheList) {
    const auto mail = [](std::string_view id, std::string_view sent, std::string_view header) {
        return Json::Object{
            {"id", std::string(id)}, {"sent", std::string(sent)}, {"header", std::string(header)}, {"body", "Hello."}};
    };
    // The older mail comes first here, so the newest-first order expected below can't be the inbox
    // order merely passed through.
    const Json::Array inbox{mail("old", "2026-11-01T09:00:00Z", "An older mail"),
                            mail("new", "2026-11-30T09:00:00Z", "A much newer mail with a long header")};
    ASSERT_NO_FATAL_FAILURE(
        Start(true, {}, AccountFeatures, [&](startup::Game& game) { game.BuiltinServices()->Accounts.Mail = inbox; }));
    // Gives the game time to fetch the mail before the panel is built; Update Mailbox is not
    // pressed in this test, so the mails must be there already.
    _game.Drive->Step(120);
    const auto panel = Build<DebugPanelMailbox>();
    // The long header shows its first 21 characters and three dots. The day is printed without a
    // leading zero, so the first of November ends in "-1".
    EXPECT_THAT(_panel.Lines(),
                ElementsAre("Foldout MAILBOX", "  Group", "    Header Unread (2)",
                            "    Foldout A much newer mail wit...", "      Input Body = Hello.",
                            "      Field Created (Utc) = 2026-11-30", "      Button Mark Read",
                            "    Foldout An older mail", "      Input Body = Hello.",
                            "      Field Created (Utc) = 2026-11-1", "      Button Mark Read", "  Group", "  Group",
                            "    Header Error mails (0)", "  Button Update Mailbox"));

    FakeButton& read = _panel.Find<FakeButton>("Mark Read");
    const Task<> marking = _panel.Click(read);
    Finish(marking);
    EXPECT_THAT(_panel.Failures, IsEmpty());
    // The service is asked as well as the panel: a list that merely hid the mail would still leave
    // two unread here. That the older mail remains shows the button belonged to the newer one, at
    // the top.
    EXPECT_EQ(Container().Get<account::IMailboxService>().GetUnreadMails().size(), 1U);
    EXPECT_THAT(_panel.Lines(), testing::Contains("    Header Unread (1)"));
    EXPECT_THAT(_panel.Lines(), testing::Contains("    Foldout An older mail"));
}

// The limit includes the dots: 24 characters pass unchanged, while 25 become 21 plus "...", which
// is 24 again.
TEST(MailboxPanel, LongHeadersAreCutToTwentyFourCharacters) {
    EXPECT_EQ(DebugPanelMailbox::ShortHeader("123456789012345678901234"), "123456789012345678901234");
    EXPECT_EQ(DebugPanelMailbox::ShortHeader("1234567890123456789012345"), "123456789012345678901...");
}

} // namespace
} // namespace kestrel::debug::panels
