/*
 * Assembles the worlds, the shared data, the services of a run and the groups of systems into one
 * GameSystems. Build registers the shared data and the services first, then BindRun and
 * BindEconomy fill the container, then the systems that span several states are made, and only
 * then the early, late and per-state groups. The order matters, because each step takes from the
 * container or the composition what an earlier one put there.
 */
#include "startup/systems/GameSystemsBuilder.h"

#include "ads/service/DailyAdRewardService.h"
#include "core/features/FeatureFlags.h"
#include "economy/boards/BoardService.h"
#include "economy/boxes/MysteryBoxes.h"
#include "economy/currencies/PlayerProgressionDataController.h"
#include "economy/rewards/RewardService.h"
#include "economy/riders/RiderService.h"
#include "economy/upgrades/UpgradeService.h"
#include "engine/base/ClockSeed.h"
#include "gamedata/DataTags.h"
#include "gamedata/GamedataService.h"
#include "net/connection/NetworkService.h"
#include "net/content/RemoteContentService.h"
#include "run/analytics/AnalyticsComponents.h"
#include "run/audio/AudioDataAssetExtensions.h"
#include "run/flow/GameModeService.h"
#include "run/track/scheduling/SchedulersProvider.h"
#include "startup/Services.h"
#include "startup/systems/Composition.h"
#include "ui/library/UITransition.h"
#include "ui/screens/WaitingScreens.h"
#include "ui/screens/rewards/RewardSequence.h"

namespace kestrel::startup {
namespace {

using std::make_shared;

// Connects upgrades to the run through a narrow interface: it reports the rider of the current
// intent and announces an upgrade as an event in the shared data. Dependencies lists the
// constructor's parameter types; keep the two in step.
class UpgradeRunLink final : public economy::IUpgradeRunLink {
public:
    using Dependencies = Needs<run::IGameModeService&, run::SharedData&>;
    UpgradeRunLink(const run::IGameModeService& gameModes, run::SharedData& shared)
        : _gameModes(gameModes), _shared(shared) {}

    // Asked of the game mode service on each call, so a changed intent shows at once.
    DataTag IntendedRider() const override { return _gameModes.Intent().Rider; }
    void OnRiderUpgraded() override { _shared.Events.Push(run::RiderUpgraded()); }

private:
    const run::IGameModeService& _gameModes;
    run::SharedData& _shared;
};

void BindRun(const Composition& game, const EcsWorlds& worlds) {
    DiContainer& container = game.Container;
    const GameReferences& references = game.References;
    container.RegisterFromInstance<EcsWorlds>(worlds);
    // Registered by address: the world is owned through the EcsWorlds registered just above.
    container.RegisterFromInstance<EcsWorld>(&worlds.Default());
    const auto transition = make_shared<ui::UITransition>(Logs::UI(), ui::Views::Transition,
                                                          references.UIScreens->Template(ui::ScreenTransition::Tag));
    container.RegisterFromInstance<ui::UITransition>(transition);
    container.RegisterFromInstance<economy::PerkReferenceConfig>(references.PerkReferenceConfig);
    container.RegisterFromInstance<run::ReviveConfig>(references.ReviveConfig);
    container.RegisterFromInstance<ui::UiFxConfig>(references.UiFxConfig);
    container.RegisterFromInstance<ui::UISpritesConfig>(references.UISpritesConfig);
    // The same provider is registered and handed to the game mode service, so whoever gets it from
    // the container works on the schedulers that the service uses.
    const auto schedulers = make_shared<run::SchedulersProvider>(*references.SchedulersConfig);
    container.RegisterFromInstance<run::ISchedulersProvider>(schedulers);
    // Takes the shared run data out of the container, which is why Build must register it before
    // calling BindRun.
    container.RegisterFromInstance<run::IGameModeService>(make_shared<run::GameModeService>(
        game.Options.Logger, worlds.Default(), make_shared<DeterministicRandomizer>(ClockSeed::Read()),
        game.Get<economy::IRiderService>(), game.Get<net::IRemoteContentService>(),
        game.Get<profile::IProfileService>(), schedulers, references.PlayerMovementConfig, references.PickupSpawnConfig,
        transition, &game.Get<run::SharedData>()));

    // Set through a static call and not through the container, so building another game sets it
    // again, to that game's world.
    run::AudioDataAssetExtensions::SetWorld(&worlds.Default());
    for (const DataTag layout : {DataTags::Layouts::MainMenu, DataTags::Layouts::InRun}) {
        ui::UILayouts::Configure(worlds.ByName(EcsConstants::UIWorldName), references.UIScreens->Configuration(layout));
    }
}

void BindEconomy(const Composition& game) {
    using namespace economy;
    DiContainer& container = game.Container;
    container.RegisterFromInstance<IPlayerProgressionDataController>(
        container.Instantiate<PlayerProgressionDataController>());
    // Bound even with the boards feature off; the flag is passed in instead, so code that asks for
    // the board service still finds one.
    container.RegisterFromInstance<IBoardService>(make_shared<BoardService>(
        game.References.BoardsConfig, game.Get<BoardCollection>(), game.Get<profile::PlayerProfile>(),
        game.Get<IMetaEventBus>(), FeatureFlags::IsEnabled(Feature::Boards), game.Options.EnableDebugging));
    container.Register<IUpgradeRunLink>().To<UpgradeRunLink>().AsSingle();
    container.Register<IUpgradeService>().To<UpgradeService>().AsSingle();
    container.Register<IRewardService>().To<RewardService>().AsSingle();

    // One random source is shared by the three reward providers and the daily advert rewards. A
    // draw by one of them advances the sequence for the others.
    const auto randomizer = make_shared<DeterministicRandomizer>(ClockSeed::Read());
    container.RegisterFromInstance<IRiderRewardProvider>(container.Instantiate<RiderRewardProvider>({randomizer}));
    container.RegisterFromInstance<IBoardRewardProvider>(container.Instantiate<BoardRewardProvider>({randomizer}));
    container.RegisterFromInstance<IMysteryBoxRewardProvider>(
        container.Instantiate<MysteryBoxRewardProvider>({randomizer}));
    container.Register<ui::RewardSequence>().To<ui::RewardSequence>().AsSingle();
    // The flag is read once, at build time. With it off, neither the storage nor the service is
    // registered here. With it on, the storage comes first because the service is given it from
    // the container, as it is the reward providers bound above.
    if (FeatureFlags::IsEnabled(Feature::DailyAdRewards)) {
        container.RegisterFromInstance<ads::IDailyAdRewardsStorage>(
            make_shared<ads::DailyAdRewardStorage>(game.Get<profile::IProfileService>()));
        container.RegisterFromInstance<ads::IDailyAdRewardService>(make_shared<ads::DailyAdRewardService>(
            game.Get<GamedataService>().Collection()->DailyAdRewardData, randomizer, game.Get<IRiderRewardProvider>(),
            game.Get<IBoardRewardProvider>(), game.Get<ads::IDailyAdRewardsStorage>(), game.Get<IRewardService>(),
            game.Get<profile::ITimerService>(), game.Get<net::NetworkService>()));
    }
}

} // namespace

std::shared_ptr<run::GameSystems> GameSystemsBuilder::Build(DiContainer& container,
                                                            const std::shared_ptr<Services>& services,
                                                            const GameReferences& references) const {
    using run::GameState;
    const auto shared = make_shared<run::SharedData>();
    // The settings object is shared, not copied, so the frame counter flag set below also shows in
    // the services. Nothing here sets it back when the switch is off.
    shared->Debug = services->Debug;
    if (EnableFpsCounter) {
        shared->Debug->ShowFPSSimplifed = true;
    }
    shared->Profile = container.Resolve<profile::PlayerProfile>();
    const EcsWorlds worlds(make_shared<EcsWorld>(), {{EcsConstants::AddressableWorldName, make_shared<EcsWorld>()},
                                                     {EcsConstants::UIWorldName, make_shared<EcsWorld>()}});
    container.RegisterFromInstance<run::SharedData>(shared);
    container.RegisterFromInstance<Services>(services);

    Composition game{*this, container, references};
    BindRun(game, worlds);
    BindEconomy(game);
    // Must come before the groups: the Add methods are const, so they can use the systems kept in
    // the composition but cannot create them.
    game.MakeSharedSystems();

    // Each group gets a new builder over the same worlds and shared data. The extra systems follow
    // the group's own, and a null method gives a group of extras alone.
    const auto build = [&](void (Composition::*add)(EcsSystemsBuilder&) const, const std::vector<EcsSystemPtr>& extra) {
        EcsSystemsBuilder group(Logger, worlds, shared);
        if (add) {
            (game.*add)(group);
        }
        return group.AddAllFrom(extra).Build();
    };
    EcsPhaseGroups early = build(&Composition::AddEarly, AdditiveSystems.Early);
    EcsPhaseGroups late = build(&Composition::AddLate, AdditiveSystems.Late);
    std::map<GameState, EcsPhaseGroups> states;
    // Each state is paired with the method that fills its group. Terminate has none, so its group
    // holds just the additional systems registered for that state.
    for (const auto& [state, add] : {std::pair(GameState::None, &Composition::AddNone),
                                     {GameState::Home, &Composition::AddHome},
                                     {GameState::HomeToRun, &Composition::AddHomeToRun},
                                     {GameState::Run, &Composition::AddRun},
                                     {GameState::RunOver, &Composition::AddRunOver},
                                     {GameState::Transition, &Composition::AddTransition},
                                     {GameState::Cleanup, &Composition::AddCleanup},
                                     {GameState::Terminate, nullptr}}) {
        // That one group places its extra systems itself, ahead of its last ones.
        states[state] = build(add, state == GameState::HomeToRun ? std::vector<EcsSystemPtr>()
                                                                 : AdditiveSystems.GetGameSystemsFor(state));
    }
    return make_shared<run::GameSystems>(worlds, std::move(early), std::move(late),
                                         SystemStateMachine<GameState>(Logger, std::move(states)), shared);
}

} // namespace kestrel::startup
