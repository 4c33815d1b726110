#include "ads/consent/ConsentData.h"
#include "ads/consent/Tracking.h"
#include "ads/library/AdManager.h"
#include "engine/assets/Assets.h"
#include "engine/base/Application.h"
#include "engine/base/EngineLog.h"
#include "engine/base/Files.h"
#include "engine/base/Random.h"
#include "engine/json/Json.h"
#include "engine/render/QualitySettings.h"
#include "play/support/Play.h"
#include "standins/server/StandInServices.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/screens/WaitingScreens.h"
#include "ui/screens/settings/ScreenSettings.h"

#include <set>

#include <gmock/gmock.h>

namespace kestrel {
namespace {

using profile::DataProcessingJobState;
using testing::ElementsAre;
using testing::IsEmpty;

// Cuts off a fraction of a frame: `Frames(0.3)` is 18 and `Frames(5)` is 300.
constexpr int Frames(double seconds) {
    return static_cast<int>(seconds * 60);
}

// Writes the consent file directly, so it must run before the game is built. The doubled braces
// are single ones in the output, and fmt prints the bool as `true` or `false`, which is valid
// JSON.
void WriteConsent(const SaveFolder& saves, int age, bool consent) {
    WriteFile(saves.Path() / ads::LocalStorageResolver::StorageKey,
              fmt::format(R"({{"age":{},"registrationDate":"2024-01-01T00:00:00Z","gdprConsent":{}}})", age, consent));
}

// Decodes the file with the game's own reader, so the tests see what the next start would see. The
// call needs a list to fill, which is dropped here.
ads::ConsentData StoredConsent(const SaveFolder& saves) {
    std::vector<std::string> mended;
    return *ads::ConsentData::FromStream(
        Convert::ToStream(ReadFile(saves.Path() / ads::LocalStorageResolver::StorageKey)), mended);
}

// Parsed anew from disk at each call, so a write that is still waiting does not show up.
Json StoredSettings(const SaveFolder& saves) {
    return Json::Parse(ReadFile(saves.Path() / "playerSettings"));
}

void OpenSettings(Play& game) {
    game.ReachHome();
    game.Press("btnSettingsMenu");
    game.Reach("ScreenSettings");
    game.Step(30);
}

// Throws where `SeasonPass`-like lookups could return null, so callers can chain on the reference.
// It refers to the live screen and must not be kept once the settings are closed.
ui::ScreenSettings& Settings(Play& game) {
    EcsWorld& ui = game.Systems().Worlds.ByName("ui");
    const Entity screen = ui.Filter<ui::UIScreenInstance<ui::ScreenSettings>>().First();
    if (screen == NoEntity) {
        throw Exception("The settings are not loaded");
    }
    return *ui.Get<ui::UIScreenInstance<ui::ScreenSettings>>(screen).Screen;
}

/// The driver leaves it out of the shown screens, as it does every wipe.
bool ShowsWaiting(Play& game) {
    // Asks the layout of the settings itself, and so throws if the settings are not loaded.
    return Settings(game).OwnLayout().IsShowing(ui::ScreenWaiting::Tag);
}

/// What the switch in that row shows.
bool IsOn(Play& game, std::string_view row) {
    // Takes the row's name in the scene, such as "Music", which differs from the name of the
    // control to press, "toggleMusic".
    return Settings(game).Object().Find(std::string(row) + "/Toggle")->GetComponent<Toggle>()->IsOn();
}

// The state in the running game. The stored one is read through `saves.ReadProfile()`.
DataProcessingJobState DeletionState(Play& game) {
    return game.Shared().Profile->ConsentProfile().Consent().DataProcessingState;
}

/// Through the explanation and the confirmation, reading each for `readSeconds`.
void ConfirmDeletion(Play& game, double readSeconds = 0) {
    // Both prompts have a `buttonContinue`, so the text of the second is awaited between the two
    // presses. Otherwise the second press could land on the first prompt again. The toggle comes
    // before the first press. The helper returns right after the last press, without waiting for
    // an answer, so a caller can still observe the waiting screen.
    game.Press("btnDeleteData");
    game.Reach("ScreenDeleteData");
    game.Step(Frames(readSeconds));
    game.Press("toggle");
    game.Press("buttonContinue");
    game.Until([&] { return game.ShowsText("Are you sure?"); }, 300);
    game.Step(Frames(readSeconds));
    game.Press("buttonContinue");
}

TEST(Settings, HomeOpensItWithTheVersionAndTheStoredSwitches) {
    SaveFolder saves;
    saves.WriteVeteran();
    // Music and sound differ on purpose: a screen that mixed up the two switches, or ignored the
    // file, would fail below.
    WriteFile(saves.Path() / "playerSettings", R"({"music":false,"sfx":true,"qualityRecommendation":"Default"})");
    Play game(saves);
    OpenSettings(game);

    // The build writes its version and number into the package, and the line shows them as they are.
    const Json details = Json::Parse(ReadFile(BinFolder() / "package/build/details.json"));
    EXPECT_EQ(game.Text("gameVersion"), "Ver: " + details["version"].AsString() + " - " + details["number"].AsString());
    // Ties the package's file to the version that the running application reports.
    EXPECT_EQ(details["version"].AsString(), PerGame<Application>().Version);
    EXPECT_FALSE(IsOn(game, "Music"));
    EXPECT_TRUE(IsOn(game, "Sound"));
    EXPECT_TRUE(IsOn(game, "Quality")) << "on means the normal quality level";
    // Looks through the visible texts for signs of a failed lookup: exactly "null", or "Missing
    // key" anywhere within a text.
    for (const VisibleElement& element : game.Elements()) {
        EXPECT_THAT(element.Text, testing::Not(testing::AnyOf("null", testing::HasSubstr("Missing key"))));
    }

    game.Press("btnClose");
    game.Until([&] { return !game.Shows("ScreenSettings"); }, 120);
    EXPECT_FALSE(game.Shows("ScreenSettings"));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(Settings, TheRecommendationFollowsTheMeasuredQuality) {
    // "NotChecked" shares its text with "Performance": as long as nothing was measured, the player
    // gets the advice and not the praise.
    const struct {
        std::string_view recommendation;
        std::string_view text;
    } cases[] = {
        {"Default", "Your device runs the game smoothly at high quality."},
        {"Performance", "If the game stutters, switch high quality off for smoother runs."},
        {"NotChecked", "If the game stutters, switch high quality off for smoother runs."},
    };
    for (const auto& [recommendation, text] : cases) {
        SaveFolder saves;
        saves.WriteVeteran();
        WriteFile(saves.Path() / "playerSettings",
                  fmt::format(R"({{"music":true,"sfx":true,"qualityRecommendation":"{}"}})", recommendation));
        Play game(saves);
        OpenSettings(game);
        EXPECT_EQ(game.Text("recommendPerformanceBoost"), text) << recommendation;
    }
}

TEST(Settings, MusicAndSoundAreStoredAndTwoQuickTapsLeaveTheLastValue) {
    SaveFolder saves;
    saves.WriteVeteran();
    Play game(saves);
    OpenSettings(game);

    game.Press("toggleSound");
    // Half a second, enough for the delayed write to reach the file.
    game.Step(30);
    EXPECT_EQ(StoredSettings(saves)["sfx"], Json(false));

    // The position is taken once, so that the two taps follow each other without a lookup between
    // them. Music goes from on to off and back to on, and the stored value must be the last one.
    const VisibleElement music = *game.Find("toggleMusic");
    const Vec2 middle = (music.Bounds.Min + music.Bounds.Max) / 2.0f;
    game.Tap(middle);
    game.Tap(middle);
    game.Step(30);
    EXPECT_EQ(StoredSettings(saves)["music"], Json(true));
    EXPECT_TRUE(IsOn(game, "Music"));

    game.Press("toggleMusic");
    game.Step(30);
    EXPECT_EQ(StoredSettings(saves)["music"], Json(false));

    // Counts the frames used up to closing. If they reached 18, the delayed write might have
    // happened by itself, and the check on the file would no longer prove that closing does it.
    const std::int64_t tapped = game.Status().Frame;
    game.Press("toggleSound");
    game.Press("btnClose");
    ASSERT_LT(game.Status().Frame - tapped, Frames(0.3)) << "the write still waits";
    EXPECT_EQ(StoredSettings(saves)["sfx"], Json(true)) << "closing the settings writes what waits";
}

TEST(Settings, TheMusicAndSoundSwitchesSilenceWhatIsHeard) {
    SaveFolder saves;
    saves.WriteVeteran();
    drive::DriverOptions options = Play::Options(saves);
    // Recording is part of the start options, so it is set before the game is built.
    options.Record = saves.Path() / "heard.wav";
    Play game(options);
    OpenSettings(game);
    // The first `TakeLoudness` throws away what was heard before, so the result covers just the
    // seconds stepped here. The tests ask whether something was heard, not how loud it was.
    const auto heardFor = [&](float seconds) {
        (void)game.TakeLoudness();
        game.Step(Frames(seconds));
        return game.TakeLoudness().Integrated;
    };
    EXPECT_TRUE(heardFor(2)) << "home's music";

    game.Press("toggleMusic");
    // A second passes before measuring, so the end of the music does not count as sound after the
    // switch.
    game.Step(Frames(1));
    EXPECT_FALSE(heardFor(2)) << "music off";
    game.Press("toggleSound");
    // The press that turns the sound off may still be heard. Its remains pass during this half
    // second and are discarded with the next call.
    game.Step(Frames(0.5f));
    (void)game.TakeLoudness();
    // Every button clicks, and a new screen pops up, while the sound is on.
    game.Press("btnClose");
    game.Press("btnSettingsMenu");
    game.Reach("ScreenSettings");
    // The measurement spans the closing, the reopening and this second, all without a sound.
    game.Step(Frames(1));
    EXPECT_FALSE(game.TakeLoudness().Integrated) << "sound off too: no clicks";

    game.Press("toggleSound");
    // Nothing is discarded after the press this time, because the click of the switch is the very
    // sound looked for.
    game.Step(Frames(0.5f));
    EXPECT_TRUE(game.TakeLoudness().Integrated) << "sound back on: the switch's own click";
    game.Press("toggleMusic");
    game.Step(Frames(1));
    EXPECT_TRUE(heardFor(2)) << "music back on";
}

TEST(Settings, TheQualitySwitchHoldsAfterARestart) {
    SaveFolder saves;
    saves.WriteVeteran();
    // Lives outside the block so that the level of the first game can be compared with that of the
    // second.
    int performance = 0;
    {
        // The block closes this game, which makes the next one a true restart on the same folder.
        Play game(saves);
        OpenSettings(game);
        game.Press("togglePerformanceBoost");
        game.Step(10);
        performance = PerGame<QualitySettings>().Level();
        EXPECT_EQ(performance, 0) << "off selects the performance level";
    }
    Play game(saves);
    OpenSettings(game);
    // Checked before the switch is touched, so the level can only come from what was stored. The
    // press below then returns it to 1, the normal level.
    EXPECT_EQ(PerGame<QualitySettings>().Level(), performance);
    EXPECT_FALSE(IsOn(game, "Quality"));
    game.Press("togglePerformanceBoost");
    game.Step(10);
    EXPECT_EQ(PerGame<QualitySettings>().Level(), 1);
}

TEST(Settings, OnlyAPlayerAboveTheAgeOfConsentSeesTheConsentSwitch) {
    // The border lies between 15 and 16. Consent is false throughout, so the age alone decides
    // whether the switch is there.
    const struct {
        int age;
        bool shown;
    } cases[] = {{8, false}, {15, false}, {16, true}, {30, true}};
    for (const auto& [age, shown] : cases) {
        SaveFolder saves;
        saves.WriteVeteran();
        WriteConsent(saves, age, false);
        Play game(saves);
        OpenSettings(game);
        EXPECT_EQ(game.Find("toggleConsent").has_value(), shown) << age;
    }
}

// The question depends on the direction. From on, `ScreenConsentData` opens, where refusing
// withdraws the consent and confirming keeps it. From off, `ScreenConsentPersonalizedAds` opens,
// where `okButton` gives it. The switch must follow the stored answer, not the tap.
TEST(Settings, TheConsentSwitchAsksTheRightQuestionAndTheAnswerIsKept) {
    SaveFolder saves;
    saves.WriteVeteran();
    WriteConsent(saves, 30, true);
    {
        Play game(saves);
        OpenSettings(game);
        ASSERT_TRUE(IsOn(game, "Consent"));
        // Withdrawing: the prompt's confirming button would keep the consent.
        game.Press("toggleConsent");
        game.Reach("ScreenConsentData");
        game.Press("buttonRefuse");
        game.Until([&] { return !game.Shows("ScreenConsentData"); }, 120);
        game.Step(10);
        // File and switch are compared together after each answer, since one could change without
        // the other.
        EXPECT_EQ(StoredConsent(saves).gdprConsent, false);
        EXPECT_FALSE(IsOn(game, "Consent"));
    }
    Play game(saves);
    OpenSettings(game);
    EXPECT_FALSE(IsOn(game, "Consent")) << "the withdrawal holds after a restart";

    // Declining the ads question leaves the switch off.
    game.Press("toggleConsent");
    game.Reach("ScreenConsentPersonalizedAds");
    game.Press("noButton");
    game.Until([&] { return !game.Shows("ScreenConsentPersonalizedAds"); }, 120);
    game.Step(10);
    EXPECT_EQ(StoredConsent(saves).gdprConsent, false);
    EXPECT_FALSE(IsOn(game, "Consent"));

    game.Press("toggleConsent");
    game.Reach("ScreenConsentPersonalizedAds");
    // The one answer in this test that turns consent from false to true.
    game.Press("okButton");
    game.Step(30);
    EXPECT_EQ(StoredConsent(saves).gdprConsent, true);
    EXPECT_TRUE(IsOn(game, "Consent"));

    game.Press("toggleConsent");
    game.Reach("ScreenConsentData");
    game.Press("buttonConfirm");
    game.Step(30);
    EXPECT_EQ(StoredConsent(saves).gdprConsent, true) << "confirming keeps the consent";
    EXPECT_TRUE(IsOn(game, "Consent"));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(Settings, AQuestionOrPromptThatCannotBeLoadedIsOneLineChangesNothingAndLeavesTheSettingsInUse) {
    // Each case names the template to break, the button that needs it, and the consent and
    // connection that lead to it. With consent given, the switch asks about withdrawal; without
    // it, it asks about ads.
    const struct {
        std::string Template;
        const char* Button;
        bool Consent; ///< As stored before, and after.
        bool Online;
    } cases[] = {
        {"ui/screens/settings/ConsentAds", "toggleConsent", false, false},
        {"ui/screens/settings/WithdrawConsent", "toggleConsent", true, false},
        // Offline the deletion shows its error prompt; online it asks first.
        {"ui/screens/settings/DeleteDataError", "btnDeleteData", true, false},
        {"ui/screens/DeleteData", "btnDeleteData", true, true},
    };
    for (const auto& [broken, button, consent, online] : cases) {
        SCOPED_TRACE(broken);
        SaveFolder saves;
        saves.WriteVeteran();
        WriteConsent(saves, 30, consent);
        // The callback puts an empty JSON object in place of the template before any screen is
        // opened, so loading the prompt fails while the settings themselves still load.
        Play game(online ? Play::Online(saves) : Play::Options(saves),
                  [&](startup::Game&) { PerGame<Assets>().Files.Add(broken + ".template.json", "{}"); });
        OpenSettings(game);
        // Twice: the second tap starts the flow anew, and is not held up by the first.
        for (int tap = 0; tap < 2; ++tap) {
            game.Press(button);
            game.Step(60);
        }
        // A flow that breaks off must leave consent, switch and deletion as they were.
        EXPECT_EQ(StoredConsent(saves).gdprConsent, consent);
        EXPECT_EQ(IsOn(game, "Consent"), consent);
        EXPECT_EQ(DeletionState(game), DataProcessingJobState::None);
        EXPECT_TRUE(game.Shows("ScreenSettings"));
        // Exactly one line is allowed although the flow ran twice: the second failure must not be
        // reported again, nor may a follow-up error appear.
        EXPECT_THAT(game.Errors(), testing::ElementsAre(testing::StartsWith("failed load: " + broken + " -> ")));
    }
}

// Back must choose the answer that changes nothing: consent stays given in the withdrawal and
// stays refused in the ads question. The first case has the error dialogue because this game runs
// offline.
TEST(Settings, TheBackActionClosesEachPromptAsItsGentlerAnswerWould) {
    const struct {
        std::string_view prompt;
        bool consent;
        std::string_view control, shown;
    } cases[] = {
        {"the error of a deletion offline", true, "btnDeleteData", "ScreenDialogue"},
        {"the withdrawal, which keeps the consent", true, "toggleConsent", "ScreenConsentData"},
        {"the ads question, which is declined", false, "toggleConsent", "ScreenConsentPersonalizedAds"},
    };
    for (const auto& [prompt, consent, control, shown] : cases) {
        SaveFolder saves;
        saves.WriteVeteran();
        WriteConsent(saves, 30, consent);
        Play game(saves);
        OpenSettings(game);
        game.Press(control);
        game.Reach(shown, 300);
        game.Step(30);
        // The first Escape may close the prompt but not the settings beneath it. The second one,
        // below, closes the settings.
        game.Key("Escape");
        game.Step(30);
        EXPECT_FALSE(game.Shows(shown)) << prompt;
        EXPECT_TRUE(game.Shows("ScreenSettings")) << prompt << ": one step back at a time";
        EXPECT_EQ(StoredConsent(saves).gdprConsent, consent) << prompt;
        EXPECT_EQ(IsOn(game, "Consent"), consent) << prompt;
        EXPECT_EQ(DeletionState(game), DataProcessingJobState::None) << prompt;
        game.Key("Escape");
        game.Step(30);
        EXPECT_FALSE(game.Shows("ScreenSettings")) << prompt;
        EXPECT_THAT(game.Errors(), IsEmpty()) << prompt;
    }
}

TEST(Settings, TermsAndPrivacyOpenTheAddressesOfTheClientManifest) {
    SaveFolder saves;
    saves.WriteVeteran();
    Play game(saves);
    // The path comes from the running application, so the game has to exist before the manifest is
    // read.
    const Json manifest = Json::Parse(ReadFile(PerGame<Application>().PackageFolder / "pylon/client/manifest.json"));
    OpenSettings(game);
    // Drops whatever was opened before, so that the list below holds just the two presses.
    static_cast<void>(game.TakeOpened());
    game.Press("btnTerms");
    game.Step(5);
    game.Press("btnPrivacy");
    game.Step(5);
    // The order counts: terms first, then privacy. An address opened twice would fail too.
    EXPECT_THAT(game.TakeOpened(), ElementsAre(manifest["metadata"]["terms_url"].AsString(),
                                               manifest["metadata"]["privacy_url"].AsString()));
}

TEST(Deletion, OfflineShowsTheErrorAndSendsNothing) {
    SaveFolder saves;
    saves.WriteVeteran();
    Play game(saves);
    OpenSettings(game);
    game.Press("btnDeleteData");
    EXPECT_TRUE(game.Until([&] { return game.ShowsText("Something went wrong"); }, 300));
    // Offline the error takes the place of the explanation, so the player is not led through a
    // deletion that cannot be sent.
    EXPECT_FALSE(game.Shows("ScreenDeleteData"));
    game.Press("buttonContinue");
    game.Step(30);
    EXPECT_FALSE(game.ShowsText("Something went wrong"));
    EXPECT_EQ(DeletionState(game), DataProcessingJobState::None);
    EXPECT_TRUE(game.Shows("ScreenSettings"));
}

TEST(Deletion, TheBackActionClosesOnePromptAtATimeAndDeletesNothing) {
    SaveFolder saves;
    saves.WriteVeteran();
    WriteConsent(saves, 30, true);
    Play game(Play::Online(saves));
    OpenSettings(game);
    game.Press("btnDeleteData");
    game.Reach("ScreenDeleteData");
    game.Step(30);
    game.Press("toggle");
    game.Press("buttonContinue");
    // From here two steps of the flow have been confirmed but not the last, so going back must
    // still leave nothing sent.
    ASSERT_TRUE(game.Until([&] { return game.ShowsText("Are you sure?"); }, 300));
    game.Step(30);

    game.Key("Escape");
    game.Step(30);
    EXPECT_FALSE(game.ShowsText("Are you sure?"));
    EXPECT_TRUE(game.Shows("ScreenSettings"));
    // Whether the explanation is still open beneath the confirmation is left open here: back is
    // pressed as often as needed, possibly not at all, and the settings must survive it.
    while (game.Shows("ScreenDeleteData")) {
        game.Key("Escape");
        game.Step(30);
    }
    EXPECT_TRUE(game.Shows("ScreenSettings"));
    game.Key("Escape");
    game.Step(30);
    EXPECT_FALSE(game.Shows("ScreenSettings"));
    // One press more than there are screens to close.
    game.Key("Escape");
    game.Step(30);
    EXPECT_TRUE(game.Shows("ScreenMain")) << "home has nothing to go back to";
    EXPECT_EQ(DeletionState(game), DataProcessingJobState::None);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(Deletion, ARequestReadAtLeisureIsSentAndLaterReportedDone) {
    SaveFolder saves;
    saves.WriteVeteran();
    WriteConsent(saves, 30, true);
    Play game(Play::Online(saves));
    OpenSettings(game);

    // Ten seconds on the prompts: the time limit counts only from the request.
    ConfirmDeletion(game, 5);
    EXPECT_TRUE(game.Until([&] { return game.ShowsText("Request sent"); }, Frames(5)));
    EXPECT_FALSE(ShowsWaiting(game));
    EXPECT_EQ(DeletionState(game), DataProcessingJobState::Queued);
    // The stored state matters as well as the one in memory: a game closed now must know at its
    // next start that a request is under way.
    EXPECT_EQ(saves.ReadProfile().Consent.DataProcessingState, DataProcessingJobState::Queued);
    game.Press("buttonContinue");
    game.Step(30);

    // Before the stand-in is done, the status is "still deleting".
    game.Press("btnDeleteData");
    EXPECT_TRUE(game.Until([&] { return game.ShowsText("Still deleting"); }, Frames(5)));
    game.Press("buttonContinue");
    game.Step(Frames(61));

    game.Press("btnDeleteData");
    EXPECT_TRUE(game.Until([&] { return game.ShowsText("Data deleted"); }, Frames(5)));
    EXPECT_EQ(DeletionState(game), DataProcessingJobState::Done);
    // Finishing the deletion also withdraws the consent, in the file here and in the switch
    // further down.
    EXPECT_EQ(StoredConsent(saves).gdprConsent, false);
    game.Press("buttonContinue");
    game.Step(30);
    EXPECT_FALSE(IsOn(game, "Consent")) << "the switch shows the consent that the deletion took";

    // Once done, the button only says so.
    game.Press("btnDeleteData");
    // Sixty frames instead of 300, and no waiting screen: the answer comes from the stored state.
    EXPECT_TRUE(game.Until([&] { return game.ShowsText("Data deleted"); }, 60));
    EXPECT_FALSE(ShowsWaiting(game));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

// Deletes the data in a first game, then starts a second one on the same folder. The server no
// longer knows the player, so the start has to sign up anew, while runs and coins come from the
// device and must be unchanged. A video at the end shows that ads work for the new player as well.
TEST(Deletion, TheNextStartAfterADeletionSignsUpAnewAndKeepsTheProgressAndTheVideos) {
    SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& veteran) { veteran.Runs = 12; });
    WriteConsent(saves, 30, true);
    const auto coins = [](Play& game) {
        return game.Shared().Profile->ShopProfile().GetOrAddCurrency(DataTags::Currencies::Coin).Count;
    };
    int coinsBefore = 0;
    {
        Play game(Play::Online(saves));
        OpenSettings(game);
        // Read before the deletion begins and compared in the second game, so the test does not
        // depend on the prepared amount.
        coinsBefore = coins(game);
        game.Press("btnDeleteData");
        game.Reach("ScreenDeleteData");
        EXPECT_TRUE(game.ShowsText("This asks us to erase everything we hold about you from our servers. The progress "
                                   "on this device stays. It cannot be undone."));
        game.Press("toggle");
        game.Press("buttonContinue");
        ASSERT_TRUE(game.Until([&] { return game.ShowsText("Are you sure?"); }, 300));
        EXPECT_TRUE(game.ShowsText("Your riders, boards, coins and records will be gone for good from our servers."));
        game.Press("buttonContinue");
        ASSERT_TRUE(game.Until([&] { return game.ShowsText("Request sent"); }, Frames(5)));
        game.Press("buttonContinue");
        game.Step(Frames(61));
        game.Press("btnDeleteData");
        ASSERT_TRUE(game.Until([&] { return game.ShowsText("Data deleted"); }, Frames(5)));
        game.Press("buttonContinue");
        game.Step(30);
    }

    // Declared before the game, and so destroyed after it: the hook writes to both for as long as
    // the game lives. The mutex covers lines logged from other threads.
    std::mutex mutex;
    std::vector<std::string> lines;
    drive::DriverOptions nextDay = Play::Online(saves);
    nextDay.Clock = DateTime(2026, 12, 2, 12, 0, 0, DateTimeKind::Utc);
    // The hook is added in the start callback because the warning in question is logged during the
    // start. Added after construction, it could miss it.
    Play game(nextDay, [&](startup::Game&) {
        PerGame<EngineLog>().AddHook([&](LogType type, std::string_view, std::string_view text) {
            if (type == LogType::Warning || type == LogType::Error) {
                const std::lock_guard lock(mutex);
                lines.emplace_back(text);
            }
        });
    });
    game.ReachHome();
    {
        // The lock ends with this block. Held any longer, it would block the hook when the steps
        // below log a warning.
        const std::lock_guard lock(mutex);
        // The first check proves that the start met the rejected token. The second rules out that
        // it carried on with an unverified or empty user.
        EXPECT_THAT(lines, testing::Contains("Backend reported our stored refresh token to be associated with an "
                                             "invalid user"));
        EXPECT_THAT(lines, testing::Each(testing::Not(testing::AnyOf(testing::HasSubstr("unverified"),
                                                                     testing::HasSubstr("UserId cannot be empty")))));
    }
    EXPECT_EQ(coins(game), coinsBefore) << "the progress on the device stays";
    EXPECT_EQ(game.Shared().Profile->ProgressionProfile().Runs(), 12);

    game.Press("btnDailyAdRewards");
    game.Reach("ScreenDailyAdRewards");
    game.Step(30);
    game.Press("claimRewardButton");
    // Up to 600 frames, ten seconds, for the video to load and start.
    EXPECT_TRUE(game.Until([] { return ads::AdManager::Instance().IsAdPlaying(); }, 600)) << "a video is shown";
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(Deletion, ADeletionCompletedWhileTheGameWasClosedIsDoneAtTheStartThatSignsUpAnew) {
    SaveFolder saves;
    saves.WriteVeteran();
    WriteConsent(saves, 30, true);
    {
        Play game(Play::Online(saves));
        OpenSettings(game);
        ConfirmDeletion(game);
        // The game ends here with the request merely sent, and so never sees the deletion
        // complete.
        ASSERT_TRUE(game.Until([&] { return game.ShowsText("Request sent"); }, Frames(5)));
    }
    drive::DriverOptions nextDay = Play::Online(saves);
    nextDay.Clock = DateTime(2026, 12, 2, 12, 0, 0, DateTimeKind::Utc);
    Play game(nextDay);
    game.ReachHome();
    // The settings are not opened in this game: reaching home is enough to turn Queued into Done.
    EXPECT_EQ(DeletionState(game), DataProcessingJobState::Done);
    EXPECT_EQ(saves.ReadProfile().Consent.DataProcessingState, DataProcessingJobState::Done);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(Deletion, ARequestThatIsNeverAnsweredEndsInTheErrorWithinFiveSeconds) {
    SaveFolder saves;
    saves.WriteVeteran();
    // Both stand before the game so that they outlive the hook, which refers to them.
    std::mutex mutex;
    std::vector<std::string> warnings;
    Play game(Play::Online(saves));
    // Only paths with "gdpr" are held back, so the rest of the online start runs as usual. An hour
    // is far beyond the limit, so no answer arrives during the test.
    game.Game().BuiltinServices()->Server.Intercept(
        [](const standins::ServiceRequest& request, standins::ServiceResponse& response) {
            if (request.Path.find("gdpr") != std::string::npos) {
                response.Delay = TimeSpan::FromHours(1);
            }
        });
    PerGame<EngineLog>().AddHook([&](LogType type, std::string_view, std::string_view text) {
        // Keeps the heading and the detail lines below it, which start with " - ", and leaves
        // other warnings out of the count.
        if (type == LogType::Warning && (text.starts_with("Error while presenting") || text.starts_with(" - "))) {
            const std::lock_guard lock(mutex);
            warnings.emplace_back(text);
        }
    });
    OpenSettings(game);
    ConfirmDeletion(game);

    ASSERT_TRUE(game.Until([&] { return ShowsWaiting(game); }, 60));
    // The count starts when the waiting screen is first seen, close to the moment of sending.
    const std::int64_t sent = game.Status().Frame;
    // Waits up to 360 frames so that a late error still gets caught, and the next check then holds
    // it to 310: five seconds and ten frames of tolerance.
    ASSERT_TRUE(game.Until([&] { return game.ShowsText("Something went wrong"); }, Frames(6)));
    EXPECT_LE(game.Status().Frame - sent, Frames(5) + 10);
    EXPECT_FALSE(ShowsWaiting(game));
    // A request without an answer is not taken as queued.
    EXPECT_EQ(DeletionState(game), DataProcessingJobState::None);
    game.Press("buttonContinue");
    game.Step(30);
    EXPECT_FALSE(ShowsWaiting(game));
    // The lock is declared after the game and so is released before the game is torn down, when
    // the hook might need the mutex.
    const std::lock_guard lock(mutex);
    // An ASSERT, because the next lines index into the list.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0], "Error while presenting settings delete data:");
    EXPECT_THAT(warnings[1], testing::StartsWith(" - Type: "));
    EXPECT_THAT(warnings[2], testing::StartsWith(" - Message: "));
}

TEST(Deletion, AStatusThatIsRefusedOrUnreadableEndsInTheError) {
    const struct {
        int status;
        std::string body;
    } cases[] = {{500, ""}, {200, "{}"}};
    // The two cases fail at different points: 500 is refused by its status, while 200 with an
    // empty object arrives well but holds no state to read.
    for (const auto& [status, body] : cases) {
        SaveFolder saves;
        // Starting as queued makes the button ask for the status at once, without the explanation
        // and the confirmation.
        saves.WriteVeteran(
            [](profile::Profile& veteran) { veteran.Consent.DataProcessingState = DataProcessingJobState::Queued; });
        Play game(Play::Online(saves));
        game.Game().BuiltinServices()->Server.Intercept(
            [status, body](const standins::ServiceRequest& request, standins::ServiceResponse& response) {
                // Matches the status request alone, and replaces the answer as a whole instead of
                // delaying it.
                if (request.Path.find("gdpr/status") != std::string::npos) {
                    response = {status, body};
                }
            });
        OpenSettings(game);
        game.Press("btnDeleteData");
        EXPECT_TRUE(game.Until([&] { return game.ShowsText("Something went wrong"); }, Frames(5))) << status;
        EXPECT_FALSE(game.ShowsText("Still deleting"));
        EXPECT_FALSE(ShowsWaiting(game));
        // A failed check says nothing about the job, so the request still counts as queued.
        EXPECT_EQ(DeletionState(game), DataProcessingJobState::Queued);
        game.Press("buttonContinue");
        game.Step(30);
        EXPECT_FALSE(game.Shows("ScreenDialogue"));
    }
}

TEST(Deletion, ASecondTapWhileAFlowRunsStartsNothing) {
    SaveFolder saves;
    saves.WriteVeteran();
    WriteConsent(saves, 30, true);
    Play game(Play::Online(saves));
    OpenSettings(game);
    const VisibleElement button = *game.Find("btnDeleteData");
    // The position is worked out once, so the second tap falls on the same spot right after the
    // first, before the prompt is awaited.
    const Vec2 middle = (button.Bounds.Min + button.Bounds.Max) / 2.0f;
    game.Tap(middle);
    game.Tap(middle);
    game.Reach("ScreenDeleteData");
    // As a tap that slips past the prompt's shade would.
    Settings(game).OpenDeleteData();
    // Together with the call above, this bypasses the input altogether, so the guard has to sit in
    // the flows themselves. The running deletion must hold back a second deletion as well as the
    // consent question.
    Settings(game).ShowConsentPopup();
    game.Step(30);
    // Counts the entries, since `Shows` could not tell one prompt from two.
    EXPECT_EQ(std::ranges::count(game.Status().Screens, std::string("ScreenDeleteData")), 1);
    EXPECT_FALSE(game.Shows("ScreenConsentData"));
    EXPECT_TRUE(IsOn(game, "Consent"));

    game.Press("buttonCancel");
    game.Step(30);
    EXPECT_FALSE(game.Shows("ScreenDeleteData"));
    // Shows the other side of the guard: cancelling must release it, or the button would stay
    // dead.
    game.Press("btnDeleteData");
    EXPECT_TRUE(game.Until([&] { return game.Shows("ScreenDeleteData"); }, 120)) << "a cancelled flow has ended";
}

// A random walk over the enabled controls. At each turn the shown screens are compared with those
// of the turn before, and a screen that has vanished counts as left. The walk ends once the wanted
// screens have been left, or after 1500 turns.
TEST(Settings, ARandomPlayerReachesAndLeavesEverySettingsScreen) {
    const std::set<std::string> wanted = {
        "ScreenSettings", "ScreenDeleteData", "ScreenDialogue", "ScreenConsentData", "ScreenConsentPersonalizedAds",
        "ScreenWaiting"};
    SaveFolder saves;
    saves.WriteVeteran();
    WriteConsent(saves, 30, true);
    Play game(Play::Online(saves));
    // Slow enough for the waiting screen to be seen between two taps.
    game.Game().BuiltinServices()->Server.Intercept(
        [](const standins::ServiceRequest& request, standins::ServiceResponse& response) {
            if (request.Path.find("gdpr") != std::string::npos) {
                // 400 milliseconds are 24 frames, while a turn steps at most about 30, so some
                // turns end with the waiting screen still up.
                response.Delay = TimeSpan::FromMilliseconds(400);
            }
        });
    game.ReachHome();
    // The fixed seed gives the same sequence of numbers in each run, so a failure can be repeated.
    Random random(5);
    std::set<std::string> reached;
    std::set<std::string> left;
    std::vector<std::string> before;
    // `std::ranges::includes` needs both ranges sorted, which `std::set` guarantees.
    const auto coversAll = [&] { return std::ranges::includes(left, wanted); };
    for (int command = 0; command < 1500 && !coversAll(); ++command) {
        std::vector<VisibleElement> controls;
        for (const VisibleElement& element : game.Elements()) {
            if (element.Enabled && (element.Kind == "button" || element.Kind == "toggle")) {
                controls.push_back(element);
            }
        }
        // Leads the walk back into the settings whenever it has left them, so it does not stray to
        // home's other screens.
        if (!game.Shows("ScreenSettings")) {
            game.Press("btnSettingsMenu");
        } else if (!controls.empty()) {
            const VisibleElement& control = controls[random.Range(0, std::ssize(controls))];
            game.Tap((control.Bounds.Min + control.Bounds.Max) / 2.0f);
        }
        game.Step(random.Range(1, 30));
        std::vector<std::string> now = game.Status().Screens;
        // Added by hand, because the driver's status omits it and it would otherwise never count
        // as reached.
        if (ShowsWaiting(game)) {
            now.emplace_back("ScreenWaiting");
        }
        for (const std::string& screen : before) {
            if (std::ranges::find(now, screen) == now.end()) {
                left.insert(screen);
            }
        }
        // Has to come before the move below, which leaves `now` without its contents.
        reached.insert(now.begin(), now.end());
        before = std::move(now);
    }
    // Checked one by one, so that a failure names the screen and tells whether it was never
    // entered or never left.
    for (const std::string& screen : wanted) {
        EXPECT_TRUE(reached.contains(screen)) << screen << " was never shown";
        EXPECT_TRUE(left.contains(screen)) << screen << " was never left";
    }
    EXPECT_THAT(game.Errors(), IsEmpty());
}

} // namespace
} // namespace kestrel
