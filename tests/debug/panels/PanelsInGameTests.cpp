// The panels over the services of the running game, as a developer uses them from the menu.
#include "account/auth/AuthService.h"
#include "ads/service/IAdService.h"
#include "core/features/FeatureFlags.h"
#include "core/features/FeatureService.h"
#include "core/random/Djb2.h"
#include "debug/menu/DebugMenu.h"
#include "debug/panels/DebugPanelLevelScheduling.h"
#include "debug/panels/DebugPanelPresets.h"
#include "debug/panels/FakeDebugMenu.h"
#include "debug/panels/RunTuningPanels.h"
#include "debug/panels/ServicePanels.h"
#include "debug/panels/UnlockPanels.h"
#include "economy/boards/BoardService.h"
#include "economy/riders/RiderRoster.h"
#include "economy/riders/RiderService.h"
#include "gamedata/DataTags.h"
#include "net/content/BundlesManager.h"
#include "net/http/IHttpRequester.h"
#include "play/support/Play.h"
#include "profile/ProfileService.h"
#include "run/flow/IGameModeService.h"
#include "run/track/scheduling/IScheduler.h"
#include "run/track/scheduling/SchedulersProvider.h"
#include "startup/GameReferences.h"

#include <gmock/gmock.h>

namespace kestrel::debug {
namespace {

using profile::DataProcessingJobState;
using profile::ProfileDefaults;
using testing::ElementsAre;
using testing::IsEmpty;

drive::DriverOptions WithDebugging(drive::DriverOptions options) {
    options.Debug = true;
    return options;
}

/// A veteran's game at home with debugging on, and a menu that the test's panels are built into.
class PanelsInGame : public testing::Test {
protected:
    void Start(const std::function<void(profile::Profile&)>& veteran = {}, bool online = false) {
        _saves.WriteVeteran(veteran);
        Game.emplace(WithDebugging(online ? Play::Online(_saves) : Play::Options(_saves)));
        Game->ReachHome();
    }
    template <class T>
    T& Get() {
        return Game->Game().Entry().Container().Get<T>();
    }
    template <class T>
    std::shared_ptr<T> Resolve() {
        return Game->Game().Entry().Container().Resolve<T>();
    }
    template <class Panel>
    Panel& Build(std::shared_ptr<Panel> panel) {
        panel->BuildPanel(Menu);
        _panels.push_back(panel);
        return *panel;
    }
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
    ASSERT_NE(other, ProfileDefaults::Rider);
    riders.SetSelectedRider(other);

    std::ignore = unlockAll.Switch(false);
    EXPECT_THAT(UnlockedRiders(), ElementsAre(ProfileDefaults::Rider));
    EXPECT_EQ(riders.GetSelectedRider(), ProfileDefaults::Rider) << "a locked rider stays selected";

    auto& unlock = Menu.Get<FakeButton>("UNLOCK");
    std::ignore = unlock.Click();
    EXPECT_THAT(UnlockedRiders(), ElementsAre(ProfileDefaults::Rider)) << "no rider was chosen";
    auto& choice = Menu.First<FakeDropdown>();
    EXPECT_EQ(choice.Items.size(), roster->CharactersDataConfigs.size());
    EXPECT_EQ(choice.Selected, -1);
    choice.Choose(roster->CharactersDataConfigs.back().NameKey);
    std::ignore = unlock.Click();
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
    ASSERT_GT(all.size(), 1U);
    for (const BoardData& board : all) {
        EXPECT_TRUE(boards.IsBoardUnlocked(board.DataTag));
    }
    const DataTag other = all.back().DataTag == ProfileDefaults::Board ? all.front().DataTag : all.back().DataTag;
    boards.SetSelected(other);

    std::ignore = unlockAll.Switch(false);
    for (const BoardData& board : all) {
        EXPECT_EQ(boards.IsBoardUnlocked(board.DataTag), board.DataTag == ProfileDefaults::Board);
    }
    EXPECT_TRUE(boards.IsSelected(ProfileDefaults::Board));
    Get<profile::IProfileService>().Write();
    const auto stored = _saves.ReadProfile();
    EXPECT_EQ(stored.SelectedBoard, ProfileDefaults::Board);
    EXPECT_TRUE(std::ranges::any_of(*stored.BoardProfiles, [](const auto& board) {
        return board && board->Id == ProfileDefaults::Board && board->IsUnlocked;
    })) << "the saved profile owns no board";
}

TEST_F(PanelsInGame, TheTrialsPresetStoresAPlayerReadyForTrials) {
    Start();
    auto& features = Get<FeatureService>();
    features.SetDebugFeature(Feature::Trials, false);
    Build(std::make_shared<DebugPanelPresets>(Game->Shared(), Get<profile::IProfileService>(), features));
    auto& presets = Menu.First<FakeDropdown>();
    EXPECT_THAT(presets.Labels(), ElementsAre("Empty", "Trials"));
    EXPECT_EQ(presets.Selected, -1);
    presets.Choose("Trials");

    std::optional<profile::Profile> first;
    for (int time = 0; time < 2; ++time) {
        std::ignore = Menu.Get<FakeButton>("APPLY").Click();
        EXPECT_TRUE(FeatureFlags::IsEnabled(Feature::Trials));
        const profile::Profile stored = _saves.ReadProfile();
        EXPECT_EQ(stored.TutorialStep, INT_MAX);
        EXPECT_EQ(stored.Level, 6);
        const auto& wallet = *stored.Wallet;
        ASSERT_EQ(wallet.size(), 2 + DataTags::Character::Tags.size());
        EXPECT_EQ(wallet[0].DataTag, DataTags::Currencies::Coin);
        EXPECT_EQ(wallet[0].Count, 100000);
        EXPECT_EQ(wallet[1].DataTag, DataTags::Currencies::Key);
        EXPECT_EQ(wallet[1].Count, 1000);
        for (std::size_t index = 0; index < DataTags::Character::Tags.size(); ++index) {
            const DataTag rider = DataTags::Character::Tags[index];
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
    features.SetDebugFeature(Feature::Boards, false);
    Build(std::make_shared<DebugPanelPresets>(Game->Shared(), Get<profile::IProfileService>(), features));
    std::ignore = Menu.Get<FakeButton>("APPLY").Click();
    EXPECT_EQ(_saves.ReadProfile().ToText(), profile::Profile::Empty().ToText());
    EXPECT_FALSE(FeatureFlags::IsEnabled(Feature::Boards)) << "the empty preset forces no feature";

    // After a restart the game starts from that record, and a run plays on the default rider.
    Game.reset();
    Game.emplace(WithDebugging(Play::Options(_saves)));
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
    EXPECT_THAT(Menu.Outline(),
                ElementsAre("Foldout:LEVEL SCHEDULING", "  Toggle:ENABLE OVERRIDE", "  Header:SEED",
                            "  InputField:SEED", "  Field:#", "  Header:SCHEDULER", "  Radios:", "  Button:APPLY NOW"));
    EXPECT_EQ(Menu.Get<FakeField>("#").Shown, "random");
    const std::string hashed = std::to_string(Djb2::Hash("harbour"));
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
    auto& brooklyn = Menu.Get<FakeToggle>("BrooklynStack");
    EXPECT_TRUE(brooklyn.On);
    std::ignore = brooklyn.Switch(false);
    std::ignore = Menu.Get<FakeToggle>("CommercialStack").Switch(false);
    EXPECT_EQ(debug.SchedulerDistricts->size(), 2U);

    // A chunk set runs in one district, its first at first.
    Menu.First<FakeRadios>().Choose("ShortTrial");
    EXPECT_NE(Menu.Find<FakeHeader>("SELECTED DISTRICT"), nullptr);
    const std::vector<FakeRadios*> radios = Menu.All<FakeRadios>();
    ASSERT_EQ(radios.size(), 2U);
    EXPECT_THAT(radios[1]->Labels(), ElementsAre("BrooklynStack", "CommercialStack", "HarborStack", "ParkStack"));
    EXPECT_EQ(radios[1]->SelectedId(), std::to_string(DataTags::Districts::Brooklyn.Id()));
    radios[1]->Choose(std::to_string(DataTags::Districts::Harbor.Id()));
    EXPECT_THAT(*debug.SchedulerDistricts, ElementsAre(DataTags::Districts::Harbor.Id()));
    Menu.Get<FakeInputField>("SEED").Edit("42");

    std::ignore = Menu.Get<FakeButton>("APPLY NOW").Click();
    EXPECT_EQ(Game->Shared().Events.Count<HideDebugMenuEvent>(), 1);
    Game->StartRun();
    std::string report;
    Get<run::IGameModeService>().Intent().Scheduler->RenderDebug(report);
    EXPECT_THAT(report, testing::HasSubstr("<color=white>sequence</color>"));
    EXPECT_THAT(report, testing::HasSubstr("<color=white>42</color>"));
    EXPECT_THAT(report, testing::HasSubstr("ShortTrial"));
    Game->Step(240);
    EXPECT_EQ(Game->Rider()->District, "Harbor");
    static_cast<void>(panel);
    EXPECT_THAT(Game->Errors(), IsEmpty());
}

} // namespace
} // namespace kestrel::debug
