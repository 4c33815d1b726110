/*
 * Builds the trials objects into one shared block and registers two interfaces that point into it.
 * With the feature off it returns before touching the container, so whatever was bound earlier
 * stays in force. The rest runs straight through and returns an already completed task.
 */
#include "startup/steps/TrialsBootstrapper.h"

#include "core/features/FeatureFlags.h"
#include "core/logging/Logs.h"
#include "engine/assets/Assets.h"
#include "gamedata/GamedataService.h"
#include "trials/TrialStorage.h"
#include "trials/TrialsService.h"

namespace kestrel::startup {
namespace {

using namespace trials;

/// The service together with what it is built over, which lives as long as the service.
struct TrialsProgramme {
    // Members are destroyed in reverse order: the service goes first, then the scheduler and the
    // storage that it was given by reference, then the game data and the config. Keep users below
    // what they use.
    std::shared_ptr<TrialSetConfig> Config;
    std::shared_ptr<gamedata::Collection> Gamedata;
    std::unique_ptr<TrialStorage> Storage;
    std::unique_ptr<TrialScheduler> Scheduler;
    std::unique_ptr<TrialsService> Service;
};

} // namespace

Task<> TrialsBootstrapper::Execute(BootstrapContext) {
    if (!FeatureFlags::IsEnabled(Feature::Trials)) {
        return CompletedTask();
    }
    auto& profiles = _container.Get<profile::IProfileService>();
    auto programme = std::make_shared<TrialsProgramme>();
    programme->Config = PerGame<Assets>().Load<TrialSetConfig>("config/TrialSetConfig");
    programme->Gamedata = _container.Get<IGamedataService>().Collection();
    programme->Storage = std::make_unique<TrialStorage>(profiles);
    programme->Scheduler = std::make_unique<TrialScheduler>(
        *programme->Storage, _container.Get<net::INetworkService>(), _container.Get<profile::ITimerService>(),
        programme->Gamedata->TrialCollection, *programme->Config, Logs::Game());
    programme->Service = std::make_unique<TrialsService>(
        TrialsCollaborators{*programme->Storage, *programme->Scheduler, _container.Get<economy::IRiderService>(),
                            _container.Get<net::IRemoteContentService>(), profiles,
                            _container.Get<economy::IUnlockService>()},
        Logs::Game());
    // Both registrations use the aliasing form of shared_ptr: the pointer leads to one member,
    // while the ownership is that of the whole programme. Holding either interface therefore keeps
    // the config, game data and storage alive too.
    _container.RegisterFromInstance<ITrialScheduler>(
        std::shared_ptr<ITrialScheduler>(programme, programme->Scheduler.get()));
    _container.RegisterFromInstance<ITrialsService>(
        std::shared_ptr<ITrialsService>(programme, programme->Service.get()));
    return CompletedTask();
}

} // namespace kestrel::startup
