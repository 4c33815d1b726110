// The panels over the services of the running game, as a developer uses them from the menu.
#include "account/auth/AuthService.h"
#include "ads/service/IAdService.h"
#include "core/build/BuildDetails.h"
#include "core/ecs/EcsWorlds.h"
#include "core/ecs/SystemPhases.h"
#include "core/features/FeatureFlags.h"
#include "core/features/FeatureService.h"
#include "core/random/Djb2.h"
#include "debug/menu/DebugMenu.h"
#include "debug/panels/DebugPanelLevelScheduling.h"
#include "debug/panels/DebugPanelPresets.h"
#include "debug/panels/RunTuningPanels.h"
#include "debug/panels/ServicePanels.h"
#include "debug/panels/UnlockPanels.h"
#include "debug/support/FakeDebugMenu.h"
#include "economy/boards/BoardService.h"
#include "economy/riders/RiderRoster.h"
#include "economy/riders/RiderService.h"
#include "engine/assets/Assets.h"
#include "gamedata/DataTags.h"
#include "net/http/IHttpRequester.h"
#include "play/support/Play.h"
#include "profile/ProfileService.h"
#include "run/flow/IGameModeService.h"
#include "run/player/PlayerMovementConfig.h"
#include "run/track/scheduling/IScheduler.h"
#include "run/track/scheduling/SchedulersProvider.h"

#include <gmock/gmock.h>

namespace kestrel::debug {
namespace {

using profile::DataProcessingJobState;
using profile::ProfileDefaults;
using testing::ElementsAre;
using testing::IsEmpty;

// Switches debugging on in a copy of the options and hands it back. The restarts in the tests go
// through here too, so the second game runs with debugging like the first.
drive::DriverOptions WithDebugging(drive::DriverOptions options) {
    options.Debug = true;
    return options;
}

/// A veteran's game at home with debugging on, and a menu that the test's panels are built into.
class PanelsInGame : public testing::Test {
protected:
    // Writes the veteran's save before the game is created, because the game has to find it when
    // it starts. `veteran` may alter the profile first, and `online` picks the options for a game
    // with a network. On return the game is at home, and the test can build its panels.
    void Start(const std::function<void(profile::Profile&)>& veteran = {}, bool online = false) {
        _saves.WriteVeteran(veteran);
        Game.emplace(WithDebugging(online ? Play::Online(_saves) : Play::Options(_saves)));
        Game->ReachHome();
    }
    // Asks the current game's container on each call. A test that restarts the game has to ask
    // again, since a reference taken earlier belongs to the game that was destroyed.
    template <class T>
    T& Get() {
        return Game->Game().Entry().Container().Get<T>();
    }
    // Like `Get`, but returns shared ownership, for panels that take a shared pointer.
    template <class T>
    std::shared_ptr<T> Resolve() {
        return Game->Game().Entry().Container().Resolve<T>();
    }
    [[nodiscard]] EcsWorld& Menus() { return Get<EcsWorlds>().ByName(EcsConstants::UIWorldName); }
    // Builds the panel into the common `Menu` and keeps a share of it in `_panels`. The controls
    // are used long after this call, so the panel must live on until the test ends even though the
    // caller drops its own pointer.
    template <class Panel>
    Panel& Build(std::shared_ptr<Panel> panel) {
        panel->BuildPanel(Menu);
        _panels.push_back(panel);
        return *panel;
    }
    // Reads the riders straight from the profile rather than asking the rider service. A profile
    // without a rider list counts as having none, and null entries are skipped. The order is that
    // of the profile.
    [[nodiscard]] std::vector<DataTag> UnlockedRiders() const {
        std::vector<DataTag> unlocked;
        for (const auto& rider : Game->Shared().Profile->AsProfile().RiderProfiles.value_or(
                 profile::EntryList<profile::RiderProfile>::value_type())) {
            if (rider && rider->IsUnlocked) {
                unlocked.push_back(rider->Id);
            }
        }
        return unlocked;
    }

    // The order of these members matters, since they are destroyed from the last to the first: the
    // panels go before the menu and the game they refer to, and the save folder outlives the game.
    // The folder also survives a restart within a test, which is how the second game finds the
    // first one's save.
    SaveFolder _saves;
    std::optional<Play> Game;
    FakeBuilder Menu;
    std::vector<std::shared_ptr<IDebugPanel>> _panels;
};

TEST_F(PanelsInGame, LockingEveryRiderKeepsTheDefaultOneAndSelectsItInPlaceOfALockedOne) {
    Start();
    auto& riders = Get<economy::IRiderService>();
    const auto roster = Resolve<economy::CharactersDataConfig>();
    Build(std::make_shared<DebugPanelCharacter>(roster, Game->Shared(), riders));
    auto& unlockAll = Menu.Get<FakeToggle>("UNLOCK ALL");

    std::ignore = unlockAll.Switch(true);
    EXPECT_TRUE(Game->Shared().Debug->UnlockAllRiders);
    for (const auto& rider : roster->CharactersDataConfigs) {
        EXPECT_TRUE(riders.IsRiderUnlocked(rider.DataTag)) << rider.Name;
    }
    const DataTag other = roster->CharactersDataConfigs.back().DataTag;
    // If the roster's last rider were the default one, selecting it would prove nothing about what
    // happens when a selected rider is locked.
    ASSERT_NE(other, ProfileDefaults::Rider);
    riders.SetSelectedRider(other);

    // Switching off does not bring back the veteran's earlier riders: it locks all but the default
    // one, and the selection must move there because `other` was selected a moment ago.
    std::ignore = unlockAll.Switch(false);
    EXPECT_THAT(UnlockedRiders(), ElementsAre(ProfileDefaults::Rider));
    EXPECT_EQ(riders.GetSelectedRider(), ProfileDefaults::Rider) << "a locked rider stays selected";

    auto& unlock = Menu.Get<FakeButton>("UNLOCK");
    std::ignore = unlock.Click();
    EXPECT_THAT(UnlockedRiders(), ElementsAre(ProfileDefaults::Rider)) << "no rider was chosen";
    auto& choice = Menu.First<FakeDropdown>();
    EXPECT_EQ(choice.Items.size(), roster->CharactersDataConfigs.size());
    // A selection of -1 means that nothing is chosen, which is why the click on UNLOCK above
    // changed nothing.
    EXPECT_EQ(choice.Selected, -1);
    choice.Choose(roster->CharactersDataConfigs.back().NameKey);
    std::ignore = unlock.Click();
    // The order is left open here, as only the set of unlocked riders matters after one was added.
    EXPECT_THAT(UnlockedRiders(), testing::UnorderedElementsAre(ProfileDefaults::Rider, other));
    EXPECT_THAT(Game->Errors(), IsEmpty());
}

TEST_F(PanelsInGame, LockingEveryBoardLeavesThePlayerTheDefaultBoardSelected) {
    Start();
    auto& boards = Get<economy::IBoardService>();
    Build(std::make_shared<DebugPanelBoard>(Get<BoardCollection>(), boards, Game->Shared()));
    auto& unlockAll = Menu.Get<FakeToggle>("UNLOCK ALL");
    std::ignore = unlockAll.Switch(true);
    const std::span<const BoardData> all = boards.GetAllBoards();
    // With a single board there would be no second one to select and then lock.
    ASSERT_GT(all.size(), 1U);
    for (const BoardData& board : all) {
        EXPECT_TRUE(boards.IsBoardUnlocked(board.DataTag));
    }
    // Picks a board other than the default one: usually the last, or the first if the last is the
    // default.
    const DataTag other = all.back().DataTag == ProfileDefaults::Board ? all.front().DataTag : all.back().DataTag;
    boards.SetSelected(other);

    std::ignore = unlockAll.Switch(false);
    for (const BoardData& board : all) {
        EXPECT_EQ(boards.IsBoardUnlocked(board.DataTag), board.DataTag == ProfileDefaults::Board);
    }
    EXPECT_TRUE(boards.IsSelected(ProfileDefaults::Board));
    // Saves explicitly, so that the checks below see the file and not just the services' state in
    // memory.
    Get<profile::IProfileService>().Write();
    const auto stored = _saves.ReadProfile();
    EXPECT_EQ(stored.SelectedBoard, ProfileDefaults::Board);
    // The service reporting the default board as unlocked is not enough; the saved profile must
    // hold an unlocked record of it. Null entries are skipped.
    EXPECT_TRUE(std::ranges::any_of(*stored.BoardProfiles, [](const auto& board) {
        return board && board->Id == ProfileDefaults::Board && board->IsUnlocked;
    })) << "the saved profile owns no board";
}

TEST_F(PanelsInGame, TheTrialsPresetStoresAPlayerReadyForTrials) {
    Start();
    auto& features = Get<FeatureService>();
    // Forces the feature off first, so that finding it enabled later can only come from APPLY.
    features.SetDebugFeature(Feature::Trials, false);
    Build(std::make_shared<DebugPanelPresets>(Game->Shared(), Get<profile::IProfileService>(), features, Menus()));
    auto& presets = Menu.First<FakeDropdown>();
    EXPECT_THAT(presets.Labels(), ElementsAre("Empty", "Trials"));
    EXPECT_EQ(presets.Selected, 0) << "the face names the preset that APPLY would use before any is chosen";
    presets.Choose("Trials");

    std::optional<profile::Profile> first;
    // Applies the preset twice. The second round must replace the record rather than add to it:
    // the same sizes are checked again, and the whole text is compared with that of the first
    // round.
    for (int time = 0; time < 2; ++time) {
        std::ignore = Menu.Get<FakeButton>("APPLY").Click();
        EXPECT_TRUE(FeatureFlags::IsEnabled(Feature::Trials));
        const profile::Profile stored = _saves.ReadProfile();
        // The largest int, so no tutorial step can lie beyond the stored one.
        EXPECT_EQ(stored.TutorialStep, INT_MAX);
        EXPECT_EQ(stored.Level, 6);
        const auto& wallet = *stored.Wallet;
        // The wallet holds coins, keys, and then one token entry for each rider. The assertion
        // stops the test before the indexing below could run past the end.
        ASSERT_EQ(wallet.size(), 2 + DataTags::Character::Tags.size());
        EXPECT_EQ(wallet[0].DataTag, DataTags::Currencies::Coin);
        EXPECT_EQ(wallet[0].Count, 100000);
        EXPECT_EQ(wallet[1].DataTag, DataTags::Currencies::Key);
        EXPECT_EQ(wallet[1].Count, 1000);
        for (std::size_t index = 0; index < DataTags::Character::Tags.size(); ++index) {
            const DataTag rider = DataTags::Character::Tags[index];
            // A rider's tokens have a tag combined from the token currency and the rider. The
            // entries follow the order of `Tags`, so the rider at index 0 has its tokens at wallet
            // index 2 and its record at index 0 of the rider profiles.
            EXPECT_EQ(wallet[2 + index].DataTag, DataTag::Composite(DataTags::Currencies::RiderToken, rider));
            EXPECT_EQ(wallet[2 + index].Count, 1000);
            const auto& record = *(*stored.RiderProfiles)[index];
            EXPECT_EQ(record.Id, rider);
            EXPECT_EQ(record.Level, 1);
            EXPECT_TRUE(record.IsUnlocked && record.WasSeen);
        }
        ASSERT_EQ(stored.DistrictProfiles->size(), 2U);
        EXPECT_EQ((*stored.DistrictProfiles)[0]->Id, DataTags::Districts::Brooklyn);
        EXPECT_EQ((*stored.DistrictProfiles)[1]->Id, DataTags::Districts::Harbor);
        EXPECT_TRUE((*stored.DistrictProfiles)[1]->IsUnlocked && (*stored.DistrictProfiles)[1]->WasSeen);
        if (first) {
            EXPECT_EQ(stored.ToText(), first->ToText()) << "applied twice";
        }
        first = stored;
    }
    EXPECT_THAT(Game->Errors(), IsEmpty());
}

TEST_F(PanelsInGame, TheEmptyPresetStoresANewPlayersRecordWithWhichTheGameStillPlays) {
    Start();
    auto& features = Get<FeatureService>();
    // Switched off beforehand so that a preset that did enable features would be noticed.
    features.SetDebugFeature(Feature::Boards, false);
    Build(std::make_shared<DebugPanelPresets>(Game->Shared(), Get<profile::IProfileService>(), features, Menus()));
    std::ignore = Menu.Get<FakeButton>("APPLY").Click();
    // Comparing the whole text catches any field that the veteran's profile might leave behind.
    EXPECT_EQ(_saves.ReadProfile().ToText(), profile::Profile::Empty().ToText());
    EXPECT_FALSE(FeatureFlags::IsEnabled(Feature::Boards)) << "the empty preset forces no feature";

    // After a restart the game starts from that record, and a run plays on the default rider.
    Game.reset();
    Game.emplace(WithDebugging(Play::Options(_saves)));
    // Starts a run without a stop at home first. The 300 frames that follow are 5 seconds at 60
    // frames a second, enough to show that the run goes on and does not end at once.
    Game->StartRun();
    Game->Step(300);
    EXPECT_EQ(Game->State(), run::GameState::Run);
    EXPECT_EQ(Get<run::IGameModeService>().Intent().Rider, ProfileDefaults::Rider);
}

TEST_F(PanelsInGame, TheSchedulingPanelPreparesTheOverrideThatApplyNowLays) {
    Start();
    DebugSettings& debug = *Game->Shared().Debug;
    auto& panel = Build(std::make_shared<DebugPanelLevelScheduling>(Game->Shared(), Get<run::IGameModeService>(),
                                                                    Get<run::ISchedulersProvider>()));
    EXPECT_THAT(Menu.Outline(),
                ElementsAre("Foldout:LEVEL SCHEDULING", "  Toggle:ENABLE OVERRIDE", "  Button:APPLY NOW"));
    std::ignore = Menu.Get<FakeToggle>("ENABLE OVERRIDE").Switch(true);
    // Switching the override on changes the layout: the seed and scheduler parts appear between
    // the toggle and APPLY NOW. Controls inside them can only be looked up from here on.
    EXPECT_THAT(Menu.Outline(),
                ElementsAre("Foldout:LEVEL SCHEDULING", "  Toggle:ENABLE OVERRIDE", "  Header:SEED",
                            "  InputField:SEED", "  Field:#", "  Header:SCHEDULER", "  Radios:", "  Button:APPLY NOW"));
    EXPECT_EQ(Menu.Get<FakeField>("#").Shown, "random");
    const std::string hashed = std::to_string(Djb2::Hash("harbour"));
    // A number that fits 32 unsigned bits is used as it is, and other text is hashed. 4294967296
    // is 2^32, one more than the largest such number, so it is hashed as text instead of wrapping
    // round to 0. Empty text goes back to a random seed.
    for (const auto& [typed, shown] : {std::pair<std::string, std::string>{"42", "42"},
                                       {"harbour", hashed},
                                       {"4294967296", std::to_string(Djb2::Hash("4294967296"))},
                                       {"", "random"}}) {
        Menu.Get<FakeInputField>("SEED").Edit(typed);
        EXPECT_EQ(Menu.Get<FakeField>("#").Shown, shown) << typed;
    }

    // The endless scheduler offers its districts as switches, all on at first.
    Menu.First<FakeRadios>().Choose("Endless");
    EXPECT_THAT(Menu.First<FakeRadios>().Labels(), ElementsAre("Endless", "Tutorial", "ShortTrial"));
    std::set<std::string> ids;
    for (const run::SchedulerDebugEntry& entry : Get<run::ISchedulersProvider>().GetDebugSchedulers()) {
        // `insert` reports false for an id that is already in the set. Ids must be unique because
        // a choice is looked up by id, and a duplicate would pick the wrong scheduler.
        EXPECT_TRUE(ids.insert(entry.ID).second) << entry.Label << " is found by the id of another";
    }
    auto& brooklyn = Menu.Get<FakeToggle>("BrooklynStack");
    EXPECT_TRUE(brooklyn.On);
    std::ignore = brooklyn.Switch(false);
    std::ignore = Menu.Get<FakeToggle>("CommercialStack").Switch(false);
    // The switches were all on, and turning two off leaves two, so the setting holds the districts
    // that remain on, not those switched off.
    EXPECT_EQ(debug.SchedulerDistricts->size(), 2U);

    // A chunk set runs in one district, its first at first.
    Menu.First<FakeRadios>().Choose("ShortTrial");
    EXPECT_NE(Menu.Find<FakeHeader>("SELECTED DISTRICT"), nullptr);
    // Looked up again after the choice, because the panel now has a second group of radios: the
    // first picks the scheduler, the second the district. The assertion guards the index 1 used
    // below.
    const std::vector<FakeRadios*> radios = Menu.All<FakeRadios>();
    ASSERT_EQ(radios.size(), 2U);
    EXPECT_THAT(radios[1]->Labels(), ElementsAre("BrooklynStack", "CommercialStack", "HarborStack", "ParkStack"));
    // The ids of the district radios are the numeric tag ids written as text, while the labels are
    // stack names.
    EXPECT_EQ(radios[1]->SelectedId(), std::to_string(DataTags::Districts::Brooklyn.Id()));
    radios[1]->Choose(std::to_string(DataTags::Districts::Harbor.Id()));
    // Choosing a district replaces the whole set, including the two districts left over from the
    // endless scheduler.
    EXPECT_THAT(*debug.SchedulerDistricts, ElementsAre(DataTags::Districts::Harbor.Id()));
    Menu.Get<FakeInputField>("SEED").Edit("42");

    std::ignore = Menu.Get<FakeButton>("APPLY NOW").Click();
    // APPLY NOW also asks for the menu to be hidden, once. The run is started separately below,
    // and it is there that the override must show.
    EXPECT_EQ(Game->Shared().Events.Count<HideDebugMenuEvent>(), 1);
    Game->StartRun();
    std::string report;
    // The report comes from the scheduler that the run really uses, so it shows that the kind, the
    // seed 42 and the chunk set got through from the panel's settings.
    Get<run::IGameModeService>().Intent().Scheduler->RenderDebug(report);
    EXPECT_THAT(report, testing::HasSubstr("<color=white>sequence</color>"));
    EXPECT_THAT(report, testing::HasSubstr("<color=white>42</color>"));
    EXPECT_THAT(report, testing::HasSubstr("ShortTrial"));
    // 240 frames are 4 seconds of running, after which the rider must be in the chosen district
    // and not in the set's first one, Brooklyn.
    Game->Step(240);
    EXPECT_EQ(Game->Rider()->District, "Harbor");
    static_cast<void>(panel);
    EXPECT_THAT(Game->Errors(), IsEmpty());
}

TEST_F(PanelsInGame, AnInvincibleRiderWhoDoesNothingRunsOnUntilTheRunIsFinished) {
    Start();
    Game->StartRun();
    Build(std::make_shared<DebugPanelGameRun>(Game->Shared(), Game->World()));
    std::ignore = Menu.Get<FakeToggle>("Invincible").Switch(true);
    EXPECT_TRUE(Game->Shared().Debug->Invincibility);
    // Runs 20 seconds in steps of 60 frames and checks after each, so a failure tells in which
    // second the rider fell, and a death that is over by the end is not overlooked.
    for (int second = 0; second < 20; ++second) {
        Game->Step(60);
        ASSERT_EQ(Game->State(), run::GameState::Run) << "after " << second << " s";
        ASSERT_FALSE(Game->Rider()->Dying) << "after " << second << " s";
    }
    std::ignore = Menu.Get<FakeButton>("FINISH RUN").Click();
    // The run may take up to 120 frames, or 2 seconds, to end after the click.
    EXPECT_TRUE(Game->Until([&] { return Game->State() == run::GameState::RunOver; }, 120));
    EXPECT_THAT(Game->Errors(), IsEmpty());
}

TEST_F(PanelsInGame, ASpeedPresetSetsTheDistanceThatTheRiderRunsInAFrame) {
    Start();
    // The panel writes to this config object, and the rider's speed below depends on it, so it
    // must be the one that the running game loads from its assets.
    auto movement = PerGame<Assets>().Load<run::PlayerMovementConfig>("config/PlayerMovementConfig");
    DebugPanelGameSpeed speeds(movement);
    speeds.BuildPanel(Menu);
    // Chosen before the run starts, since the preset works through an override of the start speed.
    Menu.First<FakeRadios>().Choose("Hard");
    Game->StartRun();
    // The rider does nothing for 3 seconds, and an obstacle would otherwise spoil the measurement.
    Game->Shared().Debug->Invincibility = true;
    // Lets 120 frames pass before the first position is taken, so the start of the run is left out
    // of the average.
    Game->Step(120);
    const float before = Game->Rider()->Z;
    Game->Step(60);
    // 33 m/s, at 1/60 s a frame.
    EXPECT_NEAR((Game->Rider()->Z - before) / 60, 33.0f / 60, 0.01f);
    Menu.First<FakeRadios>().Choose("Default");
    // "Default" takes the override away instead of writing a speed of its own.
    EXPECT_EQ(movement->StartSpeedOverride, run::PlayerMovementConfig::NoOverride);
}

TEST_F(PanelsInGame, OfflineTheServicePanelsAnswerAtOnceAndChangeNothing) {
    // The queued deletion is what makes the auth panel offer its registration button; without one
    // it shows only a header.
    Start([](profile::Profile& veteran) { veteran.Consent.DataProcessingState = DataProcessingJobState::Queued; });
    auto& profiles = Get<profile::IProfileService>();
    const int keys = Game->Shared().Profile->CurrencyProfile().Keys();
    Build(std::make_shared<DebugPanelAds>(Get<ads::IAdService>(), Game->Shared()));
    std::ignore = Menu.Get<FakeButton>("SHOW AD").Click();
    // Waits 6 seconds, so that a late payment would be seen as well.
    Game->Step(360);
    EXPECT_EQ(Game->Shared().Profile->CurrencyProfile().Keys(), keys) << "a failed advert pays nothing";

    auto& auth = Build(std::make_shared<DebugPanelAuth>(Resolve<account::AuthService>(), profiles,
                                                        Get<net::MetaEnvironment>(), Resolve<net::IHttpRequester>()));
    const DataProcessingJobState deletion = profiles.PlayerProfile().ConsentProfile().Consent().DataProcessingState;
    // If there were no deletion state to begin with, finding it unchanged at the end would prove
    // nothing.
    ASSERT_NE(deletion, DataProcessingJobState::None);
    Task<> registration = Menu.Get<FakeButton>("Register New User").Click();
    EXPECT_TRUE(Game->Until([&] { return registration.IsDone(); }, 360)) << "within 6 s";
    // A failed registration must still end the task normally: it neither hangs nor carries an
    // error out to the menu.
    EXPECT_FALSE(registration.Error());
    // No user was registered, so the deletion state stays, in memory and on file.
    EXPECT_EQ(profiles.PlayerProfile().ConsentProfile().Consent().DataProcessingState, deletion);
    EXPECT_EQ(_saves.ReadProfile().Consent.DataProcessingState, deletion);
    static_cast<void>(auth);
    EXPECT_THAT(Game->Errors(), IsEmpty());
}

TEST_F(PanelsInGame, OnlineANewUserIsRegisteredAndTheDeletionStateCleared) {
    Start([](profile::Profile& veteran) { veteran.Consent.DataProcessingState = DataProcessingJobState::Done; }, true);
    auto& profiles = Get<profile::IProfileService>();
    // A builder of its own for the panel that should stay empty, so `Menu` holds only the controls
    // of the panel built later.
    FakeBuilder none;
    // Cleared in memory only, after the game has loaded the veteran's `Done`, to see what the
    // panel shows without a deletion.
    profiles.PlayerProfile().ConsentProfile().Consent().DataProcessingState = DataProcessingJobState::None;
    DebugPanelAuth hidden(Resolve<account::AuthService>(), profiles, Get<net::MetaEnvironment>(),
                          Resolve<net::IHttpRequester>());
    hidden.BuildPanel(none);
    EXPECT_THAT(none.Outline(), ElementsAre("Group:", "  Header:AUTH")) << "nothing to register without a deletion";

    // The panel decides what to show while it is being built, so the state is set back first and
    // then a new panel is built.
    profiles.PlayerProfile().ConsentProfile().Consent().DataProcessingState = DataProcessingJobState::Done;
    const std::string before = Resolve<account::AuthService>()->GetUser().User.ID;
    Build(std::make_shared<DebugPanelAuth>(Resolve<account::AuthService>(), profiles, Get<net::MetaEnvironment>(),
                                           Resolve<net::IHttpRequester>()));
    Task<> registration = Menu.Get<FakeButton>("Register New User").Click();
    ASSERT_TRUE(Game->Until([&] { return registration.IsDone(); }, 600));
    const auto user = Resolve<account::AuthService>()->GetUser().User;
    EXPECT_TRUE(user.IsValid());
    // The veteran's game already had a user, so a valid id alone would not show that a new one was
    // registered.
    EXPECT_NE(user.ID, before);
    // Read from the file: the cleared state must also have been saved, or the next start would
    // bring the deletion back.
    EXPECT_EQ(_saves.ReadProfile().Consent.DataProcessingState, DataProcessingJobState::None);
    EXPECT_THAT(Game->Errors(), IsEmpty());
}

TEST_F(PanelsInGame, TheFeatureSwitchesOverrideTheGameDataAndTheStatsSwitchesOutliveARestart) {
    Start();
    Build(std::make_shared<DebugPanelFeatures>(Get<FeatureService>()));
    const std::vector<FakeToggle*> switches = Menu.All<FakeToggle>();
    // The count and the two ends fix the extent of the list, so adding a feature means changing
    // this test.
    ASSERT_EQ(switches.size(), 12U);
    EXPECT_EQ(switches.front()->Label, "Shop");
    EXPECT_EQ(switches.back()->Label, "SocialAuth");
    auto& boards = Menu.Get<FakeToggle>("Boards");
    EXPECT_TRUE(boards.On);
    std::ignore = boards.Switch(false);
    EXPECT_FALSE(FeatureFlags::IsEnabled(Feature::Boards));

    Game->Shared().Debug->ShowStats = true;
    Game->Shared().Debug->StatsEnabled = core::DebugStatId::Speed;
    // The settings were changed directly in memory. Taking the focus away and running one more
    // frame lets the game store them before it is destroyed below.
    Game->Focus(false);
    Game->Step();
    Game.reset();
    Game.emplace(WithDebugging(Play::Options(_saves)));
    Game->ReachHome();
    EXPECT_TRUE(Game->Shared().Debug->ShowStats);
    EXPECT_EQ(Game->Shared().Debug->StatsEnabled, core::DebugStatId::Speed);
    EXPECT_FALSE(FeatureFlags::IsEnabled(Feature::Boards)) << "the override is a debug setting too";
    Game->StartRun();
    Game->Step(30);
    // The stored switch must do more than read back as true: in the new game's run, the overlay's
    // screen really shows.
    EXPECT_TRUE(Game->Shows("ScreenDebugStats"));
    EXPECT_THAT(Game->Errors(), IsEmpty());
}

TEST_F(PanelsInGame, OnlineAWatchedAdvertPaysAHundredKeys) {
    Start({}, true);
    Game->Step(120);
    // Read after the 120 frames, so that anything the start of the game may add to the balance is
    // not counted as the advert's reward.
    const int keys = Game->Shared().Profile->CurrencyProfile().Keys();
    Build(std::make_shared<DebugPanelAds>(Get<ads::IAdService>(), Game->Shared()));
    std::ignore = Menu.Get<FakeButton>("SHOW AD").Click();
    // The simulated video plays, and is closed at its end.
    Game->Step(400);
    Game->Tap({270, 480});
    // Waits for any change of the balance rather than for the full hundred, so that a wrong amount
    // is reported by the next check with its number.
    EXPECT_TRUE(Game->Until([&] { return Game->Shared().Profile->CurrencyProfile().Keys() != keys; }, 60));
    EXPECT_EQ(Game->Shared().Profile->CurrencyProfile().Keys(), keys + 100);
    // Another 10 seconds, in which a second payment for the same advert would show up.
    Game->Step(600);
    EXPECT_EQ(Game->Shared().Profile->CurrencyProfile().Keys(), keys + 100) << "paid once";
}

} // namespace
} // namespace kestrel::debug
