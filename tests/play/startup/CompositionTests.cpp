// The start-up and the systems with options that the shipped entry point leaves alone.
#include "account/mail/MailboxService.h"
#include "ads/service/IAdService.h"
#include "core/features/DebugSettings.h"
#include "core/features/FeatureService.h"
#include "core/random/Djb2.h"
#include "engine/assets/Assets.h"
#include "engine/base/EngineLog.h"
#include "engine/base/Files.h"
#include "missions/NullMissionsServices.h"
#include "play/support/ComposedGame.h"
#include "profile/ProfileService.h"
#include "run/flow/IGameModeService.h"
#include "run/flow/RunEvents.h"
#include "run/flow/SharedData.h"
#include "run/track/scheduling/IScheduler.h"
#include "startup/Bootstrapping.h"
#include "startup/GameReferences.h"
#include "startup/Services.h"
#include "startup/bootstrap/Bootstrapper.h"
#include "startup/systems/GameSystemsBuilder.h"

#include <gmock/gmock.h>

namespace kestrel::startup {
namespace {

using run::GameState;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

// A system whose work a test can swap while the game runs, so that it can act or look from inside
// a frame.
struct Probe final : IEcsRunSystem {
    void Run(EcsSystems& group) override { OnRun(group); }
    // Does nothing by default, because calling an empty std::function would throw.
    std::function<void(EcsSystems&)> OnRun = [](EcsSystems&) {};
};

/// Does what the entry point does, with the builder's options as the test has set them.
class Composed : public testing::Test {
protected:
    /// As far as the filled root container.
    GameReferences Launch(const std::string& services = "none") {
        // The profile has to lie in the folder before the game starts on it.
        _saves.WriteVeteran();
        return _game.Launch(Options(services));
    }

    // Unlike Launch, this lets the test set the builder's options, which the configure function
    // receives before play.
    void Start(const std::function<void(GameSystemsBuilder&)>& configure, const std::string& services = "none") {
        _saves.WriteVeteran();
        _game.Start(Options(services), configure);
    }

    [[nodiscard]] drive::DriverOptions Options(const std::string& services) const {
        // Built on the fixture's own folder, so that what a test reads from _saves is what the
        // game wrote.
        drive::DriverOptions options = Play::Options(_saves);
        options.Services = services;
        return options;
    }
    template <class T>
    T Finish(Task<T> task) {
        return _game.Finish(std::move(task));
    }
    bool Reach(GameState state) {
        // Gives up after 1200 and returns false, so a state that never comes fails the caller's
        // assertion and does not hang. It reads the runner, so Start has to come first.
        return _play->Until([&] { return _runner->Systems->States.Current() == state; }, 1200);
    }
    [[nodiscard]] DiContainer& Container() const { return _game.Container(); }

    // First of the members and so destroyed last: the folder outlives the game that uses it.
    SaveFolder _saves;
    ComposedGame _game;
    // This and the runner refer into _game and must be declared after it. They are bound once, yet
    // see what the game puts there later.
    std::optional<Play>& _play = _game.Drive;
    Ref<run::GameSystemsRunner>& _runner = _game.Runner;
};

// The two containers are compared after the short sequence has run: the riders have to be in the
// one it filled, while the root's own collection stays empty.
TEST_F(Composed, TheShortStartLoadsTheGameDataAndLeavesTheRootsServicesInPlace) {
    Launch();
    Finish(Bootstrapper(Log::Null).Execute(Bootstrapping::MakeLightweightSequence(Container()), {}));
    EXPECT_THAT(Container().Get<RiderCollection>().Riders, testing::Not(IsEmpty()));
    EXPECT_THAT(_game.Root().Get<RiderCollection>().Riders, IsEmpty());
    EXPECT_NO_THROW(std::ignore = Container().Resolve<ads::IAdService>());

    // Asks for a write outright, so the unchanged file below is not merely a write that had not
    // come due.
    Container().Get<profile::IProfileService>().Write();
    EXPECT_EQ(_saves.ReadProfile().Runs, 1) << "the profile in memory never reaches the player's file";
    EXPECT_THAT(_play->Errors(), IsEmpty());
}

TEST_F(Composed, WithoutTheMenuARunStartsByItselfAndEndsOnTime) {
    Start([](GameSystemsBuilder& builder) {
        // With death switched off, the time limit set below is what ends the run.
        builder.EnableMainMenu = builder.EnablePlayerDeath = builder.EnableInput = false;
        builder.EnableAutomatedTesting = true;
        builder.TerminateRunAfterTime = TimeSpan::FromSeconds(15);
    });
    ASSERT_TRUE(Reach(GameState::Terminate));
    // A run ends on a frame and not on the exact second, hence the tolerance of a tenth.
    EXPECT_NEAR(_runner->Systems->Shared->Run.Time, 15, 0.1);
    EXPECT_THAT(_play->Errors(), IsEmpty());
}

// The added system reads the order from the list it is itself part of, so the test sees the group
// as it runs.
TEST_F(Composed, OnlyTheThreeSystemsWithAPredecessorRunAfterAnAddedOne) {
    const auto added = std::make_shared<Probe>();
    Start([&](GameSystemsBuilder& builder) {
        builder.EnableMainMenu = false;
        builder.AdditiveSystems.AddToGameSystem(GameState::Run, added);
    });
    ASSERT_TRUE(Reach(GameState::Run));
    std::vector<std::string> last;
    // Set only once the run is reached, and followed by a single step, so that the four names are
    // recorded once.
    added->OnRun = [&](EcsSystems& group) {
        for (const EcsSystemPtr& entry : group.AllSystems().last(4)) {
            // Bound to a reference first, so that typeid is given a plain object and names the
            // real class of the system, not the base.
            const EcsSystem& system = *entry;
            last.push_back(entry == added ? "added" : TypeName(typeid(system)));
        }
    };
    _play->Step();
    EXPECT_THAT(last,
                ElementsAre("added", "BoardChargesForRandomPowerupSystem", "ScoreSystem", "BoardAnimationSystem"));
}

// In one frame the probe asks for two states and then throws. The requests must survive the
// exception, and the later one, Terminate, must hold.
TEST_F(Composed, TheLastStateAskedForWinsAndAFailingSystemCostsOneFrame) {
    const auto probe = std::make_shared<Probe>();
    Start([&](GameSystemsBuilder& builder) { builder.AdditiveSystems.Early.push_back(probe); });
    ASSERT_TRUE(Reach(GameState::Home));
    probe->OnRun = [&](EcsSystems&) {
        _runner->Systems->Shared->Events.Push(run::StateChangeEvent{GameState::HomeToRun});
        _runner->Systems->Shared->Events.Push(run::StateChangeEvent{GameState::Terminate});
        throw Exception("spoiled");
    };
    _play->Step();
    // Swapped from outside a frame, since replacing the function while it runs would destroy it
    // under its own feet. From here on nothing fails, so exactly one failure is expected in the
    // log.
    probe->OnRun = [](EcsSystems&) {};
    _play->Step(5);
    EXPECT_EQ(_runner->Systems->Shared->State.Current, GameState::Terminate);
    EXPECT_THAT(_play->Errors(), ElementsAre("Unhandled error while running systems:", testing::HasSubstr("spoiled")));
}

TEST_F(Composed, EveryFeatureSwitchCanBeTurnedAroundAndDebugSettingsAreSavedWithTheFocus) {
    DebugSettings debug;
    // The first enumerator is left out, and every other one gets a setting.
    for (const Enumerator& known : Enumerators<Feature>().subspan(1)) {
        const auto feature = static_cast<Feature>(known.Value);
        // Turning around means switching on for these two and switching off for the rest.
        const bool usuallyOff = feature == Feature::Mailbox || feature == Feature::SocialAuth;
        debug.FeatureSettings.emplace_back(
            FeatureSetting{feature, {}, usuallyOff ? FeatureState::Enabled : FeatureState::Disabled});
    }
    const auto file = _saves.Path() / "settings/debug_settings.json";
    // Written before Start, so that the settings are there when the game reads them.
    WriteFile(file, ToJson(debug).Text());
    Start([](GameSystemsBuilder& builder) { builder.EnableDebugging = true; }, "builtin");
    ASSERT_TRUE(Reach(GameState::Home));
    _play->Step(120);
    _play->Key("Space");
    ASSERT_TRUE(Reach(GameState::Run));
    _play->Step(60);

    // The cast succeeds only for the real service, which shows that the switch from the file
    // decided what was built.
    EXPECT_TRUE(dynamic_cast<account::MailboxService*>(&Container().Get<account::IMailboxService>()));
    EXPECT_THAT(_play->Errors(), IsEmpty());
    // Changed in memory only. The file can hold 12 afterwards only if losing the focus wrote it.
    _runner->Systems->Shared->Debug->SpawnIndex = 12;
    _play->Focus(false);
    EXPECT_EQ(FromJson<DebugSettings>(Json::Parse(ReadFile(file))).SpawnIndex, 12);
}

TEST_F(Composed, WithMissionsSwitchedOnHomeLoadsOnlyLayoutsThatExist) {
    DebugSettings debug;
    for (const Feature missions : {Feature::DailyMissions, Feature::MainlineMissions}) {
        debug.FeatureSettings.emplace_back(FeatureSetting{missions, {}, FeatureState::Enabled});
    }
    WriteFile(_saves.Path() / "settings/debug_settings.json", ToJson(debug).Text());
    Start([](GameSystemsBuilder& builder) { builder.EnableDebugging = true; });
    // Were the switch still off, the missing warnings would prove nothing.
    ASSERT_TRUE(FeatureFlags::IsEnabled(Feature::DailyMissions));
    std::vector<std::string> warnings;
    const auto hook = PerGame<EngineLog>().AddHook([&](LogType type, std::string_view, std::string_view text) {
        if (type == LogType::Warning) {
            warnings.emplace_back(text);
        }
    });
    // Not fatal on purpose: an early return would leave the hook in place with a reference to a
    // dead list.
    EXPECT_TRUE(Reach(GameState::Home));
    _play->Step(120);
    PerGame<EngineLog>().RemoveHook(hook);
    EXPECT_THAT(warnings, testing::Not(Contains(testing::HasSubstr("No layout configured"))));
}

TEST_F(Composed, AMissionsProgrammeWhoseSwitchIsOffIsNeverBuilt) {
    DebugSettings debug;
    debug.FeatureSettings.emplace_back(FeatureSetting{Feature::DailyMissions, {}, FeatureState::Disabled});
    WriteFile(_saves.Path() / "settings/debug_settings.json", ToJson(debug).Text());
    Start([](GameSystemsBuilder& builder) { builder.EnableDebugging = true; });
    ASSERT_TRUE(Reach(GameState::Home));
    EXPECT_TRUE(dynamic_cast<missions::NullDailyMissionsService*>(&Container().Get<missions::IDailyMissionsService>()));
    EXPECT_FALSE(
        dynamic_cast<missions::NullMainlineMissionsService*>(&Container().Get<missions::IMainlineMissionsService>()));
    EXPECT_TRUE(_saves.ReadProfile().DailyMissions.value_or(OrderedMap<DataTag, profile::MissionProgress>()).empty());
    EXPECT_THAT(_play->Errors(), IsEmpty());
}

TEST_F(Composed, WithMailSwitchedOnHomeFetchesThePackagedMailAndKeepsABadLinkAside) {
    DebugSettings debug;
    debug.FeatureSettings.emplace_back(FeatureSetting{Feature::Mailbox, {}, FeatureState::Enabled});
    WriteFile(_saves.Path() / "settings/debug_settings.json", ToJson(debug).Text());
    Start([](GameSystemsBuilder& builder) { builder.EnableDebugging = true; }, "builtin");
    ASSERT_TRUE(Reach(GameState::Home));
    auto& mail = Container().Get<account::IMailboxService>();
    // The result is not looked at: if no mail comes, the list of ids below is empty and fails
    // there.
    _play->Until([&] { return mail.HasUnreadMail(); }, 600);
    const auto ids = [](const std::vector<account::Mail>& mails) {
        std::vector<std::string> result;
        // The member pointer serves as the operation, so each mail is turned into its ID, in
        // order.
        std::ranges::transform(mails, std::back_inserter(result), &account::Mail::ID);
        return result;
    };
    const std::vector<account::Mail> unread = mail.GetUnreadMails();
    EXPECT_THAT(ids(unread), ElementsAre("welcome", "survey"));
    EXPECT_EQ(unread.back().Link, "https://www.kestrel.invalid/survey");
    // The mail with the bad link must not show among the unread, nor vanish without a trace.
    EXPECT_THAT(ids(mail.GetNonParsableMails()), ElementsAre("bad-link"));
    Finish(mail.MarkAsReadAsync("welcome"));
    EXPECT_THAT(ids(mail.GetUnreadMails()), ElementsAre("survey"));
    EXPECT_THAT(_play->Errors(), IsEmpty());
}

TEST_F(Composed, ATestlabSeedLaysTheSameTrackAndATrackThatCannotBeBuiltChangesNothing) {
    Start([](GameSystemsBuilder&) {});
    ASSERT_TRUE(Reach(GameState::Home));
    _play->Step(120);
    auto& modes = Container().Get<run::IGameModeService>();
    const auto district = PerGame<Assets>().Load<run::ThemeStackConfig>("track/districts/BrooklynStack");
    const auto chunks = PerGame<Assets>().Load<run::SchedulerChunksetSequentialConfig>("track/sets/ShortTrial");
    // Each call enters the mode anew and takes the first chunk of the new track, so results
    // compare from the same place.
    const auto nextChunkSeed = [&](int seed) {
        Finish(modes.EnterTestlabGameModeAsync({seed, profile::ProfileDefaults::Rider, district, chunks}));
        return modes.Intent().Scheduler->Next().Seed;
    };
    const int first = nextChunkSeed(5);
    EXPECT_NE(nextChunkSeed(6), first);
    // Asked again after another seed, so that a track depending on earlier entries would show.
    EXPECT_EQ(nextChunkSeed(5), first);
    EXPECT_THAT(_play->Errors(), IsEmpty());

    // Given a district but no chunks. The call is not waited for, so the steps after it give the
    // failure time to be logged.
    modes.EnterFiniteGameMode({.District = district});
    _play->Step(60);
    EXPECT_THAT(_play->Errors(), Contains("[GameModeService] failed entering game mode TrialRun"));
    // The intent of the last good entry stays.
    EXPECT_EQ(modes.Intent().Mode, run::GameMode::Testlab);
}

TEST_F(Composed, WhileTheSchedulingOverrideIsOnTheEndlessEntryLaysTheChosenTrack) {
    Start([](GameSystemsBuilder&) {});
    ASSERT_TRUE(Reach(GameState::Home));
    _play->Step(120);
    auto& modes = Container().Get<run::IGameModeService>();
    // A reference to the live settings: each change below counts for the next entry, without a
    // restart.
    DebugSettings& debug = *_runner->Systems->Shared->Debug;
    // Reads the intent on every call, as each entry may bring another scheduler.
    const auto report = [&] {
        std::string text;
        modes.Intent().Scheduler->RenderDebug(text);
        return text;
    };
    debug.SchedulingOverrideEnable = true;
    debug.SchedulerID = "ShortTrial";
    // The seed is text. Digits are taken as the number they write, and other text by its hash, as
    // "words" shows further down. The "<" after the number in the checks keeps 420 from passing
    // for 42.
    debug.SchedulingSeed = "42";
    debug.SchedulerDistricts = {DataTags::Districts::Harbor};
    Finish(modes.EnterInfiniteGameModeAsync());
    EXPECT_EQ(modes.Intent().Mode, run::GameMode::InfiniteRun);
    EXPECT_THAT(report(), testing::HasSubstr("<color=white>sequence</color>"));
    EXPECT_THAT(report(), testing::HasSubstr("seed:      \t<color=white>42<"));
    EXPECT_EQ(modes.Intent().Scheduler->Next().ThemeRefs.Tag, DataTags::Districts::Harbor);

    debug.SchedulerID = "Endless";
    debug.SchedulingSeed = "words";
    Finish(modes.EnterInfiniteGameModeAsync());
    EXPECT_THAT(report(), testing::HasSubstr(fmt::format("<color=white>{}<", Djb2::Hash("words"))));
    EXPECT_EQ(modes.Intent().Scheduler->Next().ThemeRefs.Tag, DataTags::Districts::Harbor);

    // An override that cannot be built, and one that is off, give the default track.
    debug.SchedulerID = "Missing";
    Finish(modes.EnterInfiniteGameModeAsync());
    EXPECT_THAT(report(), testing::HasSubstr("<color=white>infinite</color>"));
    EXPECT_THAT(report(), testing::Not(testing::HasSubstr(fmt::format("{}<", Djb2::Hash("words")))));
    // A track that can be built again, with the switch off: now the switch alone explains the
    // default.
    debug.SchedulerID = "ShortTrial";
    debug.SchedulingOverrideEnable = false;
    Finish(modes.EnterInfiniteGameModeAsync());
    EXPECT_THAT(report(), testing::HasSubstr("<color=white>infinite</color>"));
    EXPECT_THAT(_play->Errors(), IsEmpty());
}

} // namespace
} // namespace kestrel::startup
