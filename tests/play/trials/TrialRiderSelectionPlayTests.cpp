/*
 * Drives the trial rider selection in a whole game and checks which play button it offers, what a
 * press takes and which run it starts. Tests first set tickets, adverts, unlocks or the clock,
 * then open the screen with OpenSelection, and act either by tapping positions or by calling the
 * presenter directly, which reaches handlers whose button is hidden. The outcome is read from the
 * trials service, the game state, the stored profile and the error lines. Selection and Presenter
 * work on the screen being shown, so it has to be open before they are used.
 */
#include "ads/library/AdManager.h"
#include "gamedata/DataTags.h"
#include "play/support/Play.h"
#include "run/flow/IGameModeService.h"
#include "trials/ITrialsService.h"
#include "trials/TrialScheduler.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/library/UILayouts.h"
#include "ui/screens/ladders/trials/ScreenTrialLadder.h"
#include "ui/screens/trials/ScreenTrialRiderSelection.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

using testing::IsEmpty;
using ui::PlayButtonState;
using ui::ScreenTrialRiderSelection;

constexpr DataTag Introduction = DataTags::Trials::BR_Trial_Intro;
// The first of the trial's riders, so his tickets and his advert are the first entries in the
// stored lists.
const DataTag Ilko = profile::ProfileDefaults::Rider;

trials::ITrialsService& Trials(Play& game) {
    return game.Game().Entry().Container().Get<trials::ITrialsService>();
}

/// A veteran one level short of the trials, who reaches level 5 as the game starts, online, where the introduction
/// trial is given.
const SaveFolder& WriteTrialPlayer(const SaveFolder& saves) {
    saves.WriteVeteran([](profile::Profile& veteran) { veteran.Level = 4; });
    // Handing the folder back lets IntroductionAtHome write the save within its initialiser,
    // before the game starts on it.
    return saves;
}

// Needs the game to have reached home. Returns a copy, so ticket changes made later do not show in
// it.
trials::Trial TheIntroduction(Play& game) {
    for (const trials::Trial& trial : Trials(game).GetTrials()) {
        if (trial.TypeTag == Introduction) {
            return trial;
        }
    }
    throw Exception("no introduction trial");
}

/// The trial player, online at home, and the introduction trial that the game gave them.
struct IntroductionAtHome {
    IntroductionAtHome() : Game(Play::Online(WriteTrialPlayer(Saves))), Intro(ReachTheIntroduction(Game)) {}

    // A static function, so that it can run in the initialiser list and bring the game home before
    // the trial is looked up.
    static trials::Trial ReachTheIntroduction(Play& game) {
        game.ReachHome();
        return TheIntroduction(game);
    }

    // The order of these members matters twice. They are built from top to bottom, so the save
    // exists before the game and the game before the trial, and the tests unpack them by position
    // as saves, game, intro.
    SaveFolder Saves;
    Play Game;
    trials::Trial Intro;
};

// Finds the open screen through its entity in the ui world and gives null when there is none. The
// pointer owns nothing, so ask again after steps that may close the screen.
ScreenTrialRiderSelection* Selection(Play& game) {
    EcsWorld& ui = game.Systems().Worlds.ByName("ui");
    const Entity screen = ui.Filter<ui::UIScreenInstance<ScreenTrialRiderSelection>>().First();
    return screen == NoEntity ? nullptr : ui.Get<ui::UIScreenInstance<ScreenTrialRiderSelection>>(screen).Screen.Get();
}

// For tests that expect the screen to be open: a closed one throws with a clear message instead of
// handing out null.
ui::ScreenTrialRiderSelectionPresenter& Presenter(Play& game) {
    ScreenTrialRiderSelection* screen = Selection(game);
    if (!screen || !screen->Presenter()) {
        throw Exception("the trial rider selection is not shown");
    }
    return *screen->Presenter();
}

/// Opens the rider selection on the trial, as the trials screen does, and waits for the rider to greet.
void OpenSelection(Play& game, const trials::Trial& trial) {
    auto context = std::make_shared<ScreenTrialRiderSelection::ScreenContext>();
    context->TrialId = trial.Id;
    context->Name = "Intro";
    context->NameIdentifier = trial.NameIdentifier;
    // Shows the screen straight on the main menu layout and skips the list of trials. The way
    // through the real cards has a test of its own at the end.
    ui::UILayouts::Get(DataTags::Layouts::MainMenu).Show(ScreenTrialRiderSelection::Tag, context);
    game.Reach("ScreenTrialRiderSelection");
    // Selection is null until the screen is up, so this wait has to come after Reach.
    ASSERT_TRUE(game.Until([&] { return Selection(game)->IsPreviewShown(); }, 300)) << "the rider never greeted";
}

// Without a text the first element of that name is taken. Bounds from (100, 200) to (300, 260)
// give (200, 230). The point stays usable after the control is hidden, which the tests need to tap
// where a button was, while asking for the middle of a hidden control throws.
Vec2 Middle(Play& game, std::string_view control, std::string_view text = {}) {
    for (const VisibleElement& element : game.Elements()) {
        if (element.Name == control && (text.empty() || element.Text == text)) {
            return (element.Bounds.Min + element.Bounds.Max) / 2.0f;
        }
    }
    throw Exception("no " + std::string(control) + " on screen");
}

/// Whether the rider's card reads spent: out of tickets with its advert used.
bool CardReadsSpent(Play& game, DataTag rider) {
    const Ref<ui::TrialRiderSelectionWidget> card = Selection(game)->Widgets().at(rider);
    // Reads the flag that drives the card's animation, so it tells what the card shows rather than
    // what the service holds.
    return card->Object().GetComponent<engine::Animator>()->GetBool("Spent");
}

/// Counts the entries into a run while `frames` go by.
int RunsEnteredWithin(Play& game, int frames) {
    int entries = 0;
    // Counts changes into HomeToRun, not frames spent in it: Home, HomeToRun, HomeToRun, Run makes
    // 1. A game that is already in HomeToRun at the call does not count, so call this before the
    // change.
    run::GameState last = game.State();
    for (int frame = 0; frame < frames; ++frame) {
        // One frame at a time, so that a short stay in a state is not stepped over.
        game.Step(1);
        if (game.State() == run::GameState::HomeToRun && last != run::GameState::HomeToRun) {
            ++entries;
        }
        last = game.State();
    }
    return entries;
}

/// Waits for the video, lets it run to its end and closes it as the stand-in's player does.
void SitThroughVideo(Play& game) {
    ASSERT_TRUE(game.Until([] { return ads::AdManager::Instance().IsAdPlaying(); }, 600));
    // Long enough for the video to reach its end before the key closes it.
    game.Step(360);
    game.Key("Left Ctrl");
    game.Until([] { return !ads::AdManager::Instance().IsAdPlaying(); }, 300);
}

TEST(TrialRiderSelection, PlayTappedTwiceTakesOneTicketAndEntersOneTrialRunWithTheShownRider) {
    IntroductionAtHome at;
    auto& [saves, game, intro] = at;
    OpenSelection(game, intro);
    EXPECT_EQ(Presenter(game).SelectedRider(), Ilko);
    EXPECT_EQ(Presenter(game).State(), PlayButtonState::Playable);
    EXPECT_EQ(game.Text("triesLeftText"), "Tries left: 3") << "the number once, in its place";
    ASSERT_TRUE(game.Offers("continueButton"));
    EXPECT_EQ(Selection(game)->Widgets().size(), 3U);
    // The name "button" alone may fit other controls, so the rider's name picks the card.
    game.Tap(Middle(game, "button", "Ilko"));
    EXPECT_TRUE(Selection(game)->IsPreviewShown()) << "tapping the rider shown changes nothing";

    // Taken while Play is still offered, because Middle would throw once the wipe hides it.
    const Vec2 play = Middle(game, "continueButton");
    game.Tap(play);
    EXPECT_FALSE(game.Offers("continueButton")) << "Play waits under the wipe";
    // A tap that reaches Play before the wipe covers it.
    Presenter(game).OnContinue();
    // The third attempt after a tap and a direct call. Together they may cost one ticket, from 3
    // to 2, and start one run.
    game.Tap(play);
    const int entries = RunsEnteredWithin(game, 400);
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(game.State(), run::GameState::Run);
    EXPECT_EQ(game.Shared().Run.TrialId, intro.Id);
    // The intent is checked beside the run, as it shows which mode and rider were asked for.
    const run::GameIntent intent = game.Game().Entry().Container().Get<run::IGameModeService>().Intent();
    EXPECT_EQ(intent.Mode, run::GameMode::TrialRun);
    EXPECT_EQ(intent.Rider, Ilko);
    EXPECT_EQ(Trials(game).GetTickets(intro.Id, Ilko), 2);
    const profile::Profile stored = saves.ReadProfile();
    EXPECT_EQ(stored.Trials->Find(intro.Id)->Tickets, (std::vector<Count>{2, 3, 3}));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(TrialRiderSelection, ATrialWhoseTrackCannotBeLoadedTakesNoTicketHoweverOftenPlayIsTapped) {
    const SaveFolder saves;
    WriteTrialPlayer(saves);
    Play game(Play::Online(saves), [](startup::Game&) {
        // Put in place during preparation, before the track is first loaded. The text is
        // well-formed JSON, and it is the number given for the chunks that cannot be read.
        PerGame<Assets>().Files.Add("track/sets/trials/Intro.json",
                                    "{\"type\": \"SchedulerChunksetSequentialConfig\", \"chunks\": 7}");
    });
    game.ReachHome();
    const trials::Trial intro = TheIntroduction(game);
    OpenSelection(game, intro);
    ASSERT_EQ(Presenter(game).State(), PlayButtonState::Playable);
    const Vec2 play = Middle(game, "continueButton");
    game.Tap(play);
    // These frames also let the first attempt come to its end, so the next tap meets a Play button
    // that is offered again.
    EXPECT_EQ(RunsEnteredWithin(game, 120), 0);
    game.Tap(play);
    Presenter(game).OnContinue();
    EXPECT_EQ(RunsEnteredWithin(game, 120), 0);

    EXPECT_EQ(Trials(game).GetTickets(intro.Id, Ilko), 3);
    const profile::Profile stored = saves.ReadProfile();
    // Trials that were not touched may be missing from the save at several levels. No trials, no
    // entry and no tickets all count as nothing taken, and otherwise the first rider must still
    // have 3.
    const profile::TrialData* kept = stored.Trials ? stored.Trials->Find(intro.Id) : nullptr;
    EXPECT_TRUE(!kept || !kept->Tickets || kept->Tickets->at(0) == 3) << "no ticket was written away";
    EXPECT_TRUE(game.Offers("continueButton")) << "Play stays, for a try once the content is mended";
    const std::vector<std::string> errors = game.Errors();
    // Two taps and one direct call make three attempts, and a failed load has to be reported anew
    // for each.
    ASSERT_EQ(errors.size(), 3U) << "one line for each tap";
    EXPECT_THAT(errors[0], testing::AllOf(testing::HasSubstr("is not started, and nothing is taken"),
                                          testing::HasSubstr("track/sets/trials/Intro")));
}

TEST(TrialRiderSelection, ALockedRiderShowsItsRequirementAndCannotBePlayedByTicketOrByAdvert) {
    IntroductionAtHome at;
    auto& [saves, game, intro] = at;
    const DataTag locked = intro.GetRiderIds().at(2);
    // Guards the premise: if this rider came unlocked, the checks below would test something else.
    ASSERT_FALSE(game.Shared().Profile->RidersProfile().IsRiderUnlocked(locked));
    OpenSelection(game, intro);

    // With 3 tickets an unlocked rider would be Playable, with 0 the advert would be offered.
    // Being locked has to win over both.
    for (const int tickets : {3, 0}) {
        Trials(game).SetTickets(intro.Id, locked, tickets);
        Presenter(game).OnRiderSelected(locked);
        // The tickets were changed behind the screen's back, so the button's state is worked out
        // again by hand before it is read.
        Presenter(game).UpdatePlayButtonState();
        game.Step(2);
        EXPECT_EQ(Presenter(game).State(), PlayButtonState::Locked) << tickets;
        EXPECT_FALSE(game.Offers("continueButton")) << tickets;
        EXPECT_FALSE(game.Offers("playWithAdButton")) << tickets;
        EXPECT_FALSE(game.Text("unlockRequirementText").empty()) << tickets;
        EXPECT_TRUE(game.Text("triesLeftText").empty()) << "no tries are shown for a locked rider";

        // Both buttons are hidden, so the handlers are called directly. They have to refuse on
        // their own and not count on being out of reach.
        Presenter(game).OnContinue();
        Presenter(game).OnPlayWithAd();
        game.Step(30);
        EXPECT_FALSE(ads::AdManager::Instance().IsAdPlaying()) << tickets;
        EXPECT_FALSE(Presenter(game).IsAdRunning()) << tickets;
        EXPECT_EQ(Trials(game).GetTickets(intro.Id, locked), tickets);
        EXPECT_FALSE(Trials(game).HasWatchedAdForRider(intro.Id, locked));
        EXPECT_EQ(game.State(), run::GameState::Home);
        // Switching to another rider and back shows the locked one again, not a stale state.
        Presenter(game).OnRiderSelected(Ilko);
    }
    EXPECT_THAT(game.Errors(), IsEmpty());
}

// A locked rider of the level rewards says at which level it comes, and once that level is reached, where it waits.
TEST(TrialRiderSelection, ALockedRiderOfTheLevelRewardsSaysWhereItWaits) {
    IntroductionAtHome at;
    auto& [saves, game, intro] = at;
    const struct {
        DataTag rider;
        std::string_view text;
    } cases[] = {
        // The player stands at level 5: Solvey's level, 3, is passed, Emlyn's, 6, is not.
        {DataTags::Character::Solvey, "This rider waits for you in the level rewards: claim it there."},
        {DataTags::Character::Emlyn, "Reach level 6 to unlock this rider."},
    };
    OpenSelection(game, intro);
    for (const auto& [rider, text] : cases) {
        // Takes the rider away whatever the veteran owns, so both cases start from a locked rider.
        game.Shared().Profile->RidersProfile().SetRiderUnlock(rider, false);
        Presenter(game).OnRiderSelected(rider);
        Presenter(game).UpdatePlayButtonState();
        game.Step(2);
        EXPECT_EQ(Presenter(game).State(), PlayButtonState::Locked);
        EXPECT_EQ(game.Text("unlockRequirementText"), text);
    }
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(TrialRiderSelection, WithNoTicketsLeftOneAdvertBuysOneTryWithTheShownRiderWhoIsThenSpent) {
    IntroductionAtHome at;
    auto& [saves, game, intro] = at;
    // Every rider out of tickets: the trials keep no chosen rider, and the first one is shown.
    for (const DataTag rider : intro.GetRiderIds()) {
        Trials(game).SetTickets(intro.Id, rider, 0);
    }
    OpenSelection(game, intro);
    // The service and the screen disagree here on purpose: no rider is chosen in the trial, yet
    // the presenter shows the first one. The run entered later has to use the presenter's.
    ASSERT_EQ(Trials(game).TryGetTrial(intro.Id)->SelectedRider, DataTag::None);
    EXPECT_EQ(Presenter(game).SelectedRider(), Ilko);
    EXPECT_EQ(Presenter(game).State(), PlayButtonState::WatchAd);
    EXPECT_EQ(game.Text("triesLeftText"), "Tries left: 0");
    EXPECT_FALSE(CardReadsSpent(game, Ilko)) << "its advert can still buy a try";
    ASSERT_TRUE(game.Offers("playWithAdButton"));

    // Kept for the second tap, when the button is no longer on screen to be found.
    const Vec2 advert = Middle(game, "playWithAdButton");
    game.Tap(advert);
    EXPECT_TRUE(Presenter(game).IsAdRunning());
    EXPECT_FALSE(game.Offers("playWithAdButton")) << "the button waits for its video";
    // Tapping again while the video is under way must not buy anything more.
    game.Tap(advert);
    SitThroughVideo(game);
    ASSERT_TRUE(game.Until([&] { return game.State() == run::GameState::Run; }, 600));
    EXPECT_EQ(game.Game().Entry().Container().Get<run::IGameModeService>().Intent().Rider, Ilko)
        << "the run is the shown rider's, not the trials' empty choice";
    EXPECT_EQ(game.Shared().Run.TrialId, intro.Id);
    // The advert pays for this run directly: no ticket is left over from it, and the count does
    // not fall below 0.
    EXPECT_EQ(Trials(game).GetTickets(intro.Id, Ilko), 0);
    EXPECT_TRUE(Trials(game).HasWatchedAdForRider(intro.Id, Ilko));
    const profile::Profile saved = saves.ReadProfile();
    const profile::TrialData& stored = *saved.Trials->Find(intro.Id);
    EXPECT_EQ(stored.Tickets, (std::vector<Count>{0, 0, 0}));
    // The flags follow the order of the riders, as the tickets do, so watching for one leaves the
    // others their advert.
    EXPECT_EQ(stored.WatchedAds, (std::vector{true, false, false})) << "one video, one rider";
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(TrialRiderSelection, ARiderWhoseTicketsAndAdvertAreUsedIsSpentAndOffersNothing) {
    IntroductionAtHome at;
    auto& [saves, game, intro] = at;
    Trials(game).SetTickets(intro.Id, Ilko, 0);
    // Tickets are looked at first: with some left the rider is Playable, with 0 the advert is
    // offered, and with 0 and the advert used the rider is Spent.
    Trials(game).SetWatchedAd(intro.Id, Ilko, true);
    OpenSelection(game, intro);
    EXPECT_EQ(Presenter(game).State(), PlayButtonState::Spent);
    EXPECT_TRUE(CardReadsSpent(game, Ilko));
    EXPECT_FALSE(game.Offers("continueButton"));
    EXPECT_FALSE(game.Offers("playWithAdButton"));
    EXPECT_EQ(game.Text("triesLeftText"), "Tries left: 0");
    // Neither button is offered, so the handlers are called directly to show that they turn the
    // request down themselves.
    Presenter(game).OnPlayWithAd();
    Presenter(game).OnContinue();
    game.Step(30);
    EXPECT_FALSE(ads::AdManager::Instance().IsAdPlaying());
    EXPECT_EQ(game.State(), run::GameState::Home);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(TrialRiderSelection, OfflineTheAdvertButtonOpensTheOkDialogueAndTheCountdownShowsOffline) {
    IntroductionAtHome at;
    auto& [saves, game, intro] = at;
    Trials(game).SetTickets(intro.Id, Ilko, 0);
    OpenSelection(game, intro);
    // Checked while online, so that the empty text further down can be put down to the lost
    // network.
    EXPECT_FALSE(game.Text("refreshTimerText").empty()) << "the time left";

    ASSERT_FALSE(game.SetNetwork(false, 600));
    game.Step(5);
    // Being offline is a state of its own beside WatchAd, so the player gets a different button,
    // which explains instead of starting a video.
    EXPECT_EQ(Presenter(game).State(), PlayButtonState::WatchAdOffline) << "never expired offline";
    EXPECT_EQ(game.Text("refreshTimerText"), "") << "only the offline mark";
    game.Press("offlineAdButton");
    game.Step(30);
    EXPECT_TRUE(game.Shows("ScreenDialogue"));
    EXPECT_TRUE(game.ShowsText("You're offline"));
    EXPECT_FALSE(ads::AdManager::Instance().IsAdPlaying());
    EXPECT_EQ(Trials(game).GetTickets(intro.Id, Ilko), 0);
}

TEST(TrialRiderSelection, OnlineWithoutTheServersTimeTheCountdownCountsAsOfflineAndTheTrialPlays) {
    const SaveFolder saves;
    WriteTrialPlayer(saves);
    std::string id;
    {
        // A first game with the server's time gets the trial into the save. The second game then
        // finds it there by its id.
        Play game(Play::Online(saves));
        game.ReachHome();
        id = TheIntroduction(game).Id;
    }
    drive::DriverOptions options = Play::Online(saves);
    // Still online, but the services give no date, so the time left cannot be told while the
    // stored trial remains playable.
    options.Services = "builtin-without-date";
    Play game(options);
    game.ReachHome();
    game.Step(60);
    const std::optional<trials::Trial> intro = Trials(game).TryGetTrial(id);
    ASSERT_TRUE(intro);
    OpenSelection(game, *intro);
    EXPECT_EQ(Presenter(game).State(), PlayButtonState::Playable);
    EXPECT_EQ(game.Text("refreshTimerText"), "") << "only the offline mark, no time that cannot be trusted";
    EXPECT_TRUE(game.Offers("continueButton"));
}

TEST(TrialRiderSelection, WhenTheCountdownRunsOutWhileShownTheEndedPanelTakesThePlayAreasPlace) {
    const SaveFolder saves;
    WriteTrialPlayer(saves);
    std::string id;
    TimeSpan left;
    {
        Play game(Play::Online(saves));
        game.ReachHome();
        id = TheIntroduction(game).Id;
        // Copied out together with the id, because the game that knows them ends with this block.
        left = *Trials(game).TryGetTrialTimeSpan(trials::TrialTimerId(id));
    }
    // Back half a minute before the trial's time is up.
    drive::DriverOptions options = Play::Online(saves);
    // The time left was read after reaching home, a little later than the starting clock, so
    // slightly more than 30 seconds remain. If home took 5 seconds, the new game starts 35 seconds
    // before the end.
    options.Clock = *options.Clock + left - TimeSpan::FromSeconds(30);
    Play game(options);
    game.ReachHome();
    const std::optional<trials::Trial> intro = Trials(game).TryGetTrial(id);
    ASSERT_TRUE(intro);
    OpenSelection(game, *intro);
    EXPECT_EQ(Presenter(game).State(), PlayButtonState::Playable);
    // The screen has to notice the end by itself: nothing calls UpdatePlayButtonState here.
    ASSERT_TRUE(game.Until([&] { return Presenter(game).State() == PlayButtonState::Expired; }, 60 * 60));
    game.Step(2);
    EXPECT_FALSE(game.Offers("continueButton"));
    EXPECT_TRUE(game.ShowsText("This trial is over."));
    EXPECT_TRUE(game.Text("triesLeftText").empty());
    // The button is gone, so this stands for a press that arrives just after the end.
    Presenter(game).OnContinue();
    EXPECT_EQ(Trials(game).GetTickets(id, Ilko), 3) << "an ended trial takes no ticket";
}

TEST(TrialRiderSelection, ARiderThatCannotBeShownStaysInvisibleWithOneErrorAndTheNextOneShows) {
    const SaveFolder saves;
    WriteTrialPlayer(saves);
    Play game(Play::Online(saves), [](startup::Game&) {
        // Solvey's data is replaced during preparation by text with a field that the config does
        // not know, so this rider fails to load while the others keep their files.
        PerGame<Assets>().Files.Add("characters/riders/Solvey.json",
                                    "{\"type\": \"CharacterDataConfig\", \"nope\": 1}");
    });
    game.ReachHome();
    const trials::Trial intro = TheIntroduction(game);
    // The broken file matters just if this rider belongs to the trial.
    ASSERT_EQ(intro.GetRiderIds().at(1), DataTags::Character::Solvey);
    OpenSelection(game, intro);
    Presenter(game).OnRiderSelected(DataTags::Character::Solvey);
    game.Step(60);
    EXPECT_FALSE(Selection(game)->IsPreviewShown());
    // A whole second of frames has passed at 60 to the second, and a load tried again in each of
    // them would have left more lines.
    ASSERT_EQ(game.Errors().size(), 1U);
    EXPECT_THAT(game.Errors()[0], testing::HasSubstr("Something went wrong when trying to display a rider for Trials"));
    // Goes back to a rider with intact data, to show that the failure does not stick to the
    // screen.
    Presenter(game).OnRiderSelected(Ilko);
    EXPECT_TRUE(game.Until([&] { return Selection(game)->IsPreviewShown(); }, 300));
}

// Works as Selection does, for the ladder: null while it is not shown, and a pointer that owns
// nothing.
ui::ScreenTrialLadder* Ladder(Play& game) {
    EcsWorld& ui = game.Systems().Worlds.ByName("ui");
    const Entity screen = ui.Filter<ui::UIScreenInstance<ui::ScreenTrialLadder>>().First();
    return screen == NoEntity ? nullptr : ui.Get<ui::UIScreenInstance<ui::ScreenTrialLadder>>(screen).Screen.Get();
}

TEST(TrialRiderSelection, ATrialCardOpensItsRidersWhoseRewardsOpenItsLadderWhoseNextTryLeadsBackToIt) {
    const SaveFolder saves;
    WriteTrialPlayer(saves);
    Play game(Play::Online(saves));
    game.ReachHome();
    game.Press("btnTrial");
    game.Reach("ScreenTrials");
    game.Step(30);
    // Opens the first card on the list, whichever trial that is. The id is therefore read from the
    // screen afterwards and not assumed to be the introduction's.
    game.Press("button");
    game.Reach("ScreenTrialRiderSelection");
    const std::string id = Selection(game)->TrialId();
    const std::optional<trials::Trial> trial = Trials(game).TryGetTrial(id);
    ASSERT_TRUE(trial);
    EXPECT_TRUE(trial->WasSeen) << "opening the trial marks it seen";
    EXPECT_EQ(Selection(game)->Widgets().size(), trial->GetRiderIds().size());

    game.Press("rewardsButton");
    game.Reach("ScreenTrialLadder");
    // The ladder takes the selection's place rather than lying on top of it, so the way back has
    // to open the selection again with the same trial id.
    EXPECT_FALSE(game.Shows("ScreenTrialRiderSelection"));
    EXPECT_EQ(Ladder(game)->TrialId(), id);
    game.Step(60);
    game.Press("continueButton");
    game.Reach("ScreenTrialRiderSelection");
    EXPECT_EQ(Selection(game)->TrialId(), id);
    EXPECT_EQ(Presenter(game).State(), PlayButtonState::Playable);

    // Cancelling leads to the list of trials and not back to the ladder, although the ladder was
    // the screen shown before.
    game.Press("cancelButton");
    game.Step(30);
    EXPECT_FALSE(game.Shows("ScreenTrialRiderSelection"));
    EXPECT_TRUE(game.Shows("ScreenTrials"));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

} // namespace
} // namespace kestrel
