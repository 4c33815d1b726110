/*
 * Waits for the feature switches, then builds the daily and mainline missions that are switched
 * on. Each build takes shared services from the container, makes its storage, provider, analytics
 * and mission handling in order of dependence, and hands references to them to one service. Those
 * parts are kept in a Programme, and the container receives a pointer to the service that owns the
 * whole Programme. Nothing built for one programme is shared with the other.
 */
#include "startup/steps/MissionsBootstrapper.h"

#include "core/events/MetaEventBus.h"
#include "core/features/FeatureFlags.h"
#include "engine/base/ClockSeed.h"
#include "gamedata/Collection.h"
#include "gamedata/GamedataService.h"
#include "gamedata/Grants.h"
#include "missions/MissionsService.h"
#include "missions/analytics/MissionsAnalyticsService.h"
#include "missions/daily/CyclicalDailyMissionsSelector.h"
#include "missions/daily/DailyMissionsProgressionStorage.h"
#include "missions/daily/DailyMissionsService.h"
#include "missions/history/MissionHistoryService.h"
#include "missions/mainline/MainlineMissionsProgressStorage.h"
#include "missions/mainline/MainlineMissionsProvider.h"
#include "missions/mainline/MainlineMissionsService.h"
#include "missions/meta/MetaMissionHandlersService.h"
#include "net/connection/NetworkConnectionListener.h"
#include "profile/level/PlayerLevelService.h"

#include <random>

namespace kestrel::startup {
namespace {

using namespace missions;

/// What the programme's service works with, kept alive beside it; the service is the part that others see.
template <class T>
struct Programme {
    // Type-erased owners; each still deletes its part as the type it was made with. Members are
    // destroyed in reverse order, so with Parts declared first the service goes before the parts
    // it was built on.
    std::vector<std::shared_ptr<void>> Parts;
    // Empty until the parts are made, since its constructor needs references to them. It must be
    // set before Owning is called.
    std::shared_ptr<T> Service;

    // Stores the owner and returns a reference to the object itself, not to the vector's element,
    // so references taken earlier stay valid when Parts grows.
    template <class Part>
    Part& Keep(std::shared_ptr<Part> part) {
        Parts.push_back(part);
        return *part;
    }
};

/// The programme's service, owning whatever it was built with.
template <class Interface, class T>
std::shared_ptr<Interface> Owning(std::shared_ptr<Programme<T>> programme) {
    // The aliasing constructor of shared_ptr points at the service but shares the count of the
    // programme, so the last holder of the interface releases the service and its parts together.
    // Returning programme->Service alone would let the parts die at the end of the building
    // method.
    return std::shared_ptr<Interface>(programme, programme->Service.get());
}

} // namespace

Task<> MissionsBootstrapper::Execute(BootstrapContext) {
    // Before this signal the switches read as off, so testing them earlier would skip both
    // programmes. Only the completion counts; the value it carries is not looked at.
    co_await _featuresReady;
    if (FeatureFlags::IsEnabled(Feature::DailyMissions)) {
        InitializeDailyMissions();
    }
    if (FeatureFlags::IsEnabled(Feature::MainlineMissions)) {
        InitializeMainlineMissions();
    }
}

// Builds from the bottom up: storage and history on the profiles, then the selector on provider
// and history, then the gameplay and meta services on provider and storage, and the daily service
// last.
void MissionsBootstrapper::InitializeDailyMissions() {
    auto& network = _container.Get<net::INetworkService>();
    auto& profiles = _container.Get<profile::IProfileService>();
    auto& bus = _container.Get<IMetaEventBus>();
    const auto collection = _container.Get<IGamedataService>().Collection();
    auto& unlocks = _container.Get<economy::UnlocksCollectionConfig>();
    auto& levels = _container.Get<profile::IPlayerLevelService>();
    const gamedata::DailyMissionCollection& data = collection->DailyMissionsCollection;

    auto programme = std::make_shared<Programme<DailyMissionsService>>();
    auto& storage = programme->Keep(std::make_shared<DailyMissionsProgressionStorage>(profiles));
    auto& history = programme->Keep(std::make_shared<MissionHistoryService>(profiles));
    // Held as a shared_ptr, unlike the other parts, because it is also bound in the container
    // under its own type below.
    const auto provider = std::make_shared<DailyMissionsProvider>(data);
    programme->Keep(provider);
    // The game's seed, when it has one, gives the same dailies; a source of their own keeps the run's random sequence
    // where it was.
    const std::optional<int> seed = PerGame<ClockSeed>().Fixed;
    // The test asks whether a seed is set, not what it is, so 0 counts as a seed too. The cast
    // wraps a negative one: -1 becomes 4294967295. Without a seed, random_device gives a new
    // number.
    auto& selector = programme->Keep(std::make_shared<CyclicalDailyMissionsSelector>(
        *provider, history, profiles, data.MissionSlotDifficultyLevels,
        seed ? static_cast<std::uint32_t>(*seed) : std::random_device()()));
    auto& analytics = programme->Keep(std::make_shared<MissionsAnalyticsService>(profiles, "daily"));
    // Daily missions pay season points beside the wallet's counts.
    auto& gameplay = programme->Keep(std::make_shared<GameplayMissionsService>(provider->Gameplay(), storage,
                                                                               gamedata::Grants::IsDailyMissionReward));
    // Works on the same storage as the gameplay missions and with the same reward test, so both
    // kinds follow one rule for rewards.
    auto& meta = programme->Keep(
        std::make_shared<MetaMissionsService>(provider->Meta(), storage, gamedata::Grants::IsDailyMissionReward));
    auto& handlers = programme->Keep(std::make_shared<MetaMissionHandlersService>(bus, profiles, unlocks, levels));
    // The initializer is positional, so its order must follow the fields of
    // DailyMissionsCollaborators.
    programme->Service = std::make_shared<DailyMissionsService>(DailyMissionsCollaborators{
        gameplay, meta, handlers, selector, history, storage, network, profiles, bus, data, unlocks, levels, analytics,
        PerGame<net::NetworkConnectionListener>().InternetAvailabilityChanged});

    _container.RegisterFromInstance<DailyMissionsProvider>(provider);
    // Bound last, when Service is set; this binding is what keeps the programme alive after the
    // method returns.
    _container.RegisterFromInstance<IDailyMissionsService>(Owning<IDailyMissionsService>(programme));
}

// Follows the daily build with fewer parts: no selector, history or network. The gameplay and meta
// services are given no reward test here and use their default.
void MissionsBootstrapper::InitializeMainlineMissions() {
    auto& profiles = _container.Get<profile::IProfileService>();
    const auto collection = _container.Get<IGamedataService>().Collection();
    auto& bus = _container.Get<IMetaEventBus>();
    auto& unlocks = _container.Get<economy::UnlocksCollectionConfig>();
    auto& levels = _container.Get<profile::IPlayerLevelService>();
    const std::vector<gamedata::MainlineMissionSetData>& sets = collection->MainlineMissionsCollection.MissionSets;

    auto programme = std::make_shared<Programme<MainlineMissionsService>>();
    auto& storage = programme->Keep(std::make_shared<MainlineMissionsProgressStorage>(profiles));
    // Stays inside the programme; unlike the daily provider it is not bound in the container.
    const auto& provider = programme->Keep(std::make_shared<MainlineMissionsProvider>(sets));
    auto& analytics = programme->Keep(std::make_shared<MissionsAnalyticsService>(profiles, "mainline"));
    auto& gameplay = programme->Keep(std::make_shared<GameplayMissionsService>(provider.Gameplay(), storage));
    auto& meta = programme->Keep(std::make_shared<MetaMissionsService>(provider.Meta(), storage));
    auto& handlers = programme->Keep(std::make_shared<MetaMissionHandlersService>(bus, profiles, unlocks, levels));
    programme->Service = std::make_shared<MainlineMissionsService>(
        MainlineMissionsCollaborators{gameplay, meta, handlers, storage, profiles, sets, unlocks, analytics});

    _container.RegisterFromInstance<IMainlineMissionsService>(Owning<IMainlineMissionsService>(programme));
}

} // namespace kestrel::startup
