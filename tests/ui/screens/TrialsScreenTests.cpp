/*
 * Checks the trials list screen: its cards, their locks and countdowns, the texts of an empty list
 * and the info screen. HeldTrials stands in for the trials service, with public fields that tests
 * change before or between showings. The fixture fills it with two trials, an unlocked one in
 * Brooklyn and a locked one in the Harbor. Tests then show the screen, advance frames and read the
 * cards or the visible texts. The last test leaves the fake aside and looks up the texts of the
 * trials in the config.
 */
#include "economy/unlocks/UnlockService.h"
#include "engine/assets/Assets.h"
#include "gamedata/DataTags.h"
#include "net/connection/NetworkConnectionListener.h"
#include "net/content/RemoteContentService.h"
#include "profile/ProfileService.h"
#include "run/trials/TrialsScreenContext.h"
#include "trials/ITrialsService.h"
#include "trials/Trial.h"
#include "trials/TrialScheduler.h"
#include "ui/localization/LocalizationHelper.h"
#include "ui/screens/trials/ScreenTrials.h"
#include "ui/screens/trials/TrialsStrings.h"
#include "ui/sprites/UISpritesProvider.h"
#include "ui/support/MenuFixture.h"

#include <gmock/gmock.h>

namespace kestrel::ui {
namespace {

using testing::Contains;
using testing::IsSupersetOf;
using testing::Not;
namespace Districts = DataTags::Districts;
namespace Characters = DataTags::Character;

/// The player's trials as the service holds them, with the time each has left by its timer.
class HeldTrials final : public trials::NullTrialsService {
public:
    std::vector<trials::Trial> Trials;
    // Keyed by TrialTimerId of the trial's id. A missing entry means that no time is known, which
    // differs from an entry of zero, a trial whose time has run out.
    std::map<std::int32_t, TimeSpan> TimeLeft;
    int TimerQuestions = 0;

    std::vector<trials::Trial> GetTrials() const override { return Trials; }
    std::optional<trials::Trial> TryGetTrial(std::string_view id) const override {
        const auto found = std::ranges::find(Trials, id, &trials::Trial::Id);
        // A copy of the held trial, so changes to Trials reach a caller when it asks again.
        return found == Trials.end() ? std::nullopt : std::optional(*found);
    }
    bool HasUnseenTrials() const override {
        return std::ranges::any_of(Trials, [](const trials::Trial& trial) { return !trial.WasSeen; });
    }
    std::optional<TimeSpan> TryGetTrialTimeSpan(std::int32_t timerId) override {
        ++TimerQuestions;
        const auto found = TimeLeft.find(timerId);
        return found == TimeLeft.end() ? std::nullopt : std::optional(found->second);
    }
};

// Leaves WasSeen at its default, which counts as not yet seen. The fixture marks the second trial
// as seen by hand.
trials::Trial MakeTrial(std::string id, DataTag type, std::string key, DataTag district, int progress) {
    trials::Trial trial;
    trial.Id = std::move(id);
    trial.TypeTag = type;
    trial.LocalizationKey = std::move(key);
    trial.District = district;
    trial.Progress = progress;
    // The order matters: Solvey is added second, and the portrait test expects that portrait at
    // index 1.
    for (const DataTag rider : {Characters::Ilko, Characters::Solvey, Characters::Emlyn}) {
        trial.Riders->Set({rider, 3});
    }
    return trial;
}

class TrialsScreen : public Menus {
protected:
    TrialsScreen() {
        _context.Container().RegisterFromInstance<trials::ITrialsService>(_trials);
        SetTrialsUnlocked(true);
        // The districts' content that the package holds counts as on the device.
        const Task<> sizes = _context.Container().Get<net::IRemoteContentService>().UpdateDownloadSizeForAllContent();
        // Steps the runtime until the sizes are known, so that no test starts with that work still
        // under way.
        _runtime.StepUntil([&] { return sizes.IsDone(); });
        // The Harbor is left locked, which is what locks the second trial.
        Profile().DistrictProfile().SetDistrictUnlock(Districts::Brooklyn, true);
        _trials->Trials = {MakeTrial("1627064688.01/12/2026 12:00 PM", DataTags::Trials::BR_Trial_Intro, "intro",
                                     Districts::Brooklyn, 12345),
                           MakeTrial("910966250.07-12-2026 16:00:00", DataTags::Trials::HB_Trial_Surf_1, "surf",
                                     Districts::Harbor, 0)};
        _trials->Trials[1].WasSeen = true;
    }

    // A null context opens the list on no particular trial. The three frames let the cards appear
    // before the screen is handed back.
    Ref<ScreenTrials> Show(std::shared_ptr<const UIActivationContext> context = nullptr) {
        _menu.Show(ScreenTrials::Tag, std::move(context));
        Frames(3);
        return _ui->FirstComponentOrThrow<UIScreenInstance<ScreenTrials>>().Screen;
    }

    /// As if the player had reached the trials' level, or not.
    void SetTrialsUnlocked(bool unlocked) {
        // A reference into the registered config, so the change reaches the code that reads it. An
        // entry with nothing asked counts as unlocked, and no entry at all as locked.
        auto& entries = _context.Container().Get<economy::UnlocksCollectionConfig>().UnlockEntries;
        entries.clear();
        if (unlocked) {
            entries.push_back({DataTags::UnlockEntries::Trials, {}});
        }
    }

    // Sets the clock as well as the flag, since a connection without the server's time still shows
    // the countdowns as offline.
    void GoOnline() {
        _network->Online = true;
        _network->Now = DateTime(2026, 12, 1, 12, 0, 0, DateTimeKind::Utc);
    }

    // Refers to the trial at index 0, so after an erase or a clear this no longer names the
    // introduction.
    [[nodiscard]] const std::string& Intro() const { return _trials->Trials[0].Id; }
    [[nodiscard]] const std::string& Surf() const { return _trials->Trials[1].Id; }
    /// The text of the countdown of a card, and whether it shows the ended face.
    [[nodiscard]] static std::string Countdown(const Ref<TrialWidget>& card) {
        // Reads the label under this one card, while Texts gathers from all that is shown and
        // could not tell two countdowns apart.
        return card->Object().Find("Timer/Header/Time")->GetComponent<Label>()->Text();
    }
    [[nodiscard]] static bool ShowsText(std::string_view text) {
        const std::vector<std::string> texts = Texts();
        return std::ranges::find(texts, text) != texts.end();
    }
    [[nodiscard]] static bool ShowsEnded(const Ref<TrialWidget>& card) {
        // Asks for the state in the hierarchy, so an ended face under a hidden parent counts as
        // not shown.
        return card->Object().Find("Timer/Ended")->ActiveInHierarchy();
    }

    std::shared_ptr<HeldTrials> _trials = std::make_shared<HeldTrials>();
};

TEST_F(TrialsScreen, EachCardShowsItsNameScoreAndDescriptionOrWhyItIsLocked) {
    const Ref<ScreenTrials> screen = Show();
    ASSERT_EQ(screen->TrialWidgets().size(), 2U);
    EXPECT_THAT(Texts(),
                IsSupersetOf({"First Trial", "12,345", "Harbor Surf", "0", "Unlock the Harbor to run this trial."}));
    EXPECT_THAT(Texts(), Contains(testing::StartsWith("Your first trial, in Brooklyn.")));
    // The locked card must show the reason for its lock in place of its normal description.
    EXPECT_THAT(Texts(), Not(Contains(testing::StartsWith("Ride the piers"))));
    EXPECT_TRUE(screen->FindWidget(Intro())->ShowsBreadcrumb()) << "not yet opened";
    EXPECT_FALSE(screen->FindWidget(Surf())->ShowsBreadcrumb()) << "seen";
}

TEST_F(TrialsScreen, ATrialIsLockedWhileItsDistrictIsNotThePlayersOrNoDistrictOfTheGame) {
    // Made unseen, so that the breadcrumb below depends on the lock alone.
    _trials->Trials[1].WasSeen = false;
    // A tag that the player has unlocked but that is no district of the game. Any district of the game can be played,
    // downloaded or not, since the package holds its content.
    const DataTag elsewhere(0x5EC0DE);
    Profile().DistrictProfile().SetDistrictUnlock(elsewhere, true);
    const struct {
        DataTag district;
        bool unlocked;
    } cases[] = {{Districts::Harbor, false}, {elsewhere, false}, {Districts::Brooklyn, true}};
    for (const auto& [district, unlocked] : cases) {
        _trials->Trials[1].District = district;
        const Ref<ScreenTrials> screen = Show();
        const Ref<TrialWidget> card = screen->FindWidget(Surf());
        EXPECT_EQ(screen->Presenter().IsUnlocked(_trials->Trials[1]), unlocked) << district;
        EXPECT_EQ(card->ShowsBreadcrumb(), unlocked) << district;
        EXPECT_EQ(card->Object().Find("Locked")->ActiveSelf(), !unlocked) << district;
        // The text follows the trial's localization key, which stays "surf", and not its district.
        // That is why the tag outside the game also shows the Harbor's sentence.
        EXPECT_EQ(ShowsText("Unlock the Harbor to run this trial."), !unlocked) << district;
        // Closes the screen so that the next row builds its cards anew from the changed district.
        _menu.Hide(ScreenTrials::Tag);
        Frames(2);
    }
}

TEST_F(TrialsScreen, CardsShowTheirTrialsBannerBackgroundAndOneRiderPortraitEach) {
    // The atlases are loaded and given a frame before the screen opens, as the cards' sprites are
    // looked up in them.
    Atlases().Menu->Load(PerGame<Assets>().Load<UISpritesConfig>("config/UISpritesConfig")->AtlasesHome).Forget();
    Frames();
    const Ref<ScreenTrials> screen = Show();
    const auto& sprites = _context.Container().Get<IUISpritesProvider>();
    const TrialWidget::Context card = screen->Presenter().BuildContext(_trials->Trials[0]);
    EXPECT_EQ(card.BannerSprite, sprites.GetSprite({"ui/sprites/trials/BannerIntro"}));
    EXPECT_EQ(card.BackgroundSprite, sprites.GetSprite({"ui/sprites/trials/BackdropBrooklyn"}));
    ASSERT_EQ(card.RiderSprites.size(), 3U);
    EXPECT_EQ(card.RiderSprites[1], sprites.GetSprite({"characters/portraits/Solvey"}));
    // The picture given for an empty reference. The equalities above would also hold if both sides
    // had fallen back to it, so the loop makes sure that neither the banner, the background nor
    // the first portrait is this one.
    const std::shared_ptr<Sprite> lastResort = sprites.GetSprite({});
    for (const auto& picture : {card.BannerSprite, card.BackgroundSprite, card.RiderSprites[0]}) {
        EXPECT_NE(picture, lastResort);
    }
}

TEST_F(TrialsScreen, CountdownsRunOnlyWhileTheServersTimeIsKnown) {
    // Thirty hours should read as 1d 6h. The other trial gets zero, so it should show its ended
    // face instead of a time.
    _trials->TimeLeft[trials::TrialTimerId(Intro())] = TimeSpan::FromHours(30);
    _trials->TimeLeft[trials::TrialTimerId(Surf())] = TimeSpan::Zero();
    const struct {
        bool online;
        bool serverTime;
        bool live;
    } cases[] = {{false, false, false}, {true, false, false}, {true, true, true}};
    // The middle row is online but has no server time, and its cards must look the same as when
    // offline.
    for (const auto& [online, serverTime, live] : cases) {
        _network->Online = online;
        _network->Now = serverTime ? std::optional(DateTime(2026, 12, 1, 12, 0, 0, DateTimeKind::Utc)) : std::nullopt;
        const Ref<ScreenTrials> screen = Show();
        const Ref<TrialWidget> intro = screen->FindWidget(Intro());
        const Ref<TrialWidget> surf = screen->FindWidget(Surf());
        if (live) {
            EXPECT_THAT(Countdown(intro), testing::EndsWith("1d 6h"));
            EXPECT_TRUE(ShowsEnded(surf)) << "a trial in its claim period shows the end";
            EXPECT_FALSE(ShowsEnded(intro));
        } else {
            EXPECT_EQ(Countdown(intro), "<sprite name=\"offline\">") << online;
            EXPECT_EQ(Countdown(surf), "<sprite name=\"offline\">") << online;
        }
        _menu.Hide(ScreenTrials::Tag);
        Frames(2);
    }
}

TEST_F(TrialsScreen, GoingOfflineStopsTheCountdownsAndComingBackRebuildsTheList) {
    _trials->TimeLeft[trials::TrialTimerId(Intro())] = TimeSpan::FromMinutes(5);
    GoOnline();
    const Ref<ScreenTrials> screen = Show();
    const Ref<TrialWidget> before = screen->FindWidget(Intro());
    auto& listener = PerGame<net::NetworkConnectionListener>();
    // Set before the event is raised, so a listener that asks the network hears the same as the
    // event says.
    _network->Online = false;
    listener.InternetAvailabilityChanged.Raise(false);
    Frames();
    EXPECT_EQ(Countdown(before), "<sprite name=\"offline\">");
    GoOnline();
    listener.InternetAvailabilityChanged.Raise(true);
    Frames();
    const Ref<TrialWidget> after = screen->FindWidget(Intro());
    // Comes before the comparison, because a missing card could also differ from the old one and
    // pass as rebuilt.
    ASSERT_TRUE(after);
    EXPECT_NE(after.Get(), before.Get()) << "rebuilt";
    EXPECT_THAT(Countdown(after), testing::EndsWith(" 5m"));
}

TEST_F(TrialsScreen, ACountdownAsksForItsOwnTrialsTimeAgainAsItRunsDown) {
    _trials->TimeLeft[trials::TrialTimerId(Intro())] = TimeSpan::FromMinutes(5);
    GoOnline();
    const Ref<ScreenTrials> screen = Show();
    // Changed while the card is on screen and with no event raised, so the new time can show up
    // only if the card asks again within the 70 frames.
    _trials->TimeLeft[trials::TrialTimerId(Intro())] = TimeSpan::FromMinutes(4);
    Frames(70);
    EXPECT_THAT(Countdown(screen->FindWidget(Intro())), testing::EndsWith(" 4m"));
}

TEST_F(TrialsScreen, TheCardsExistOnlyWhileTheScreenIsShownAndFollowTheService) {
    Ref<ScreenTrials> screen = Show();
    const Ref<TrialWidget> first = screen->FindWidget(Intro());
    _menu.Hide(ScreenTrials::Tag);
    Frames(2);
    EXPECT_TRUE(screen->TrialWidgets().empty());
    // The handle turns false when its card is destroyed, which shows that hiding does more than
    // empty the list.
    EXPECT_FALSE(first);
    // The trials were rebuilt meanwhile: the introduction has gone.
    _trials->Trials.erase(_trials->Trials.begin());
    // The cards are made from the service's trials at each showing, so only the Harbor trial is
    // left.
    screen = Show();
    EXPECT_THAT(Texts(), Not(Contains("First Trial")));
    EXPECT_EQ(screen->TrialWidgets().size(), 1U);
}

TEST_F(TrialsScreen, WithoutTrialsTheListIsEmptyAndSaysWhy) {
    _trials->Trials.clear();
    // The level comes first: a player without the unlock reads about level 5, online or not. The
    // connection matters only once trials are unlocked.
    const struct {
        bool unlocked, online;
        std::string_view says;
    } cases[] = {
        {false, true, "New trials come every week from level 5."},
        {false, false, "New trials come every week from level 5."},
        {true, false, "Connect to get this week's trials."},
        {true, true, "New trials come every week."},
    };
    for (const auto& [unlocked, online, says] : cases) {
        SetTrialsUnlocked(unlocked);
        if (online) {
            GoOnline();
        } else {
            // The first row has set the clock and nothing clears it, so the offline rows rest on
            // this flag alone.
            _network->Online = false;
        }
        const Ref<ScreenTrials> screen = Show();
        EXPECT_TRUE(screen->TrialWidgets().empty());
        // Matches the end of the text, which leaves room for something in front of the sentence.
        EXPECT_THAT(Texts(), Contains(testing::EndsWith(says))) << unlocked << online;
        _menu.Hide(ScreenTrials::Tag);
        Frames(2);
    }
}

TEST_F(TrialsScreen, AnEmptyListSaysSoWhenTheConnectionGoes) {
    _trials->Trials.clear();
    GoOnline();
    Show();
    EXPECT_THAT(Texts(), Contains(testing::EndsWith("New trials come every week.")));
    // The screen stays open here, so the new text must come from the event and not from another
    // showing.
    _network->Online = false;
    PerGame<net::NetworkConnectionListener>().InternetAvailabilityChanged.Raise(false);
    Frames();
    EXPECT_THAT(Texts(), Contains(testing::EndsWith("Connect to get this week's trials.")));
}

TEST_F(TrialsScreen, TheInfoButtonOpensWhatTrialsAreAndItsCloseButtonPutsItAway) {
    Show();
    Tap("infoButton");
    Frames(30);
    EXPECT_TRUE(_menu.IsShowing(DataTags::Screens::TrialInfo));
    EXPECT_THAT(Texts(), Contains(testing::StartsWith("Each trial has its own district")));
    Tap("closeButton");
    Frames(30);
    EXPECT_FALSE(_menu.IsShowing(DataTags::Screens::TrialInfo));
    // Closing the info screen must leave the list it was opened from in place.
    EXPECT_TRUE(_menu.IsShowing(ScreenTrials::Tag));
}

TEST_F(TrialsScreen, OpenedOnATrialThatIsGoneItListsTheOthersAndOpensNoLadder) {
    auto context = std::make_shared<run::TrialsScreenContext>();
    // An id that no held trial has. Both trials must still be listed, and the ladder must stay
    // closed.
    context->TrialId = "no longer held";
    const Ref<ScreenTrials> screen = Show(context);
    EXPECT_EQ(screen->TrialWidgets().size(), 2U);
    EXPECT_FALSE(_menu.IsShowing(DataTags::Screens::TrialLadder)) << "no ladder for a trial that is gone";
}

// Runs on the plain menu fixture, since it reads the config and the texts and needs no held
// trials.
TEST_F(Menus, EveryShippedTrialHasItsTitleAndBothDescriptions) {
    const auto set = PerGame<Assets>().Load<trials::TrialSetConfig>("config/TrialSetConfig");
    // With no configurations the loop would check nothing and the test would pass.
    ASSERT_FALSE(set->Configurations.empty());
    for (const trials::TrialConfig& trial : set->Configurations) {
        for (const std::string_view key :
             {TrialsStrings::Title, TrialsStrings::Description, TrialsStrings::LockedDescription}) {
            const std::string text = LocalizationHelper::GetStringWithFormatKey(key, trial.LocalizationKey);
            EXPECT_THAT(text, Not(testing::HasSubstr("Missing key"))) << trial.LocalizationKey;
            // Catches a text that still contains a raw key, which the check above would let
            // through.
            EXPECT_THAT(text, Not(testing::HasSubstr("trials."))) << trial.LocalizationKey;
        }
    }
}

} // namespace
} // namespace kestrel::ui
