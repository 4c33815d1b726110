#include "startup/steps/PlayerBootstrappers.h"

#include "account/auth/AuthService.h"
#include "analytics/events/GameEvents.h"
#include "core/features/FeatureService.h"
#include "core/logging/Logs.h"
#include "core/storage/FileStorage.h"
#include "economy/riders/RiderService.h"
#include "economy/season/SeasonPassService.h"
#include "engine/base/Application.h"
#include "engine/base/Runtime.h"
#include "gamedata/GamedataService.h"
#include "net/connection/NetworkConnectionListener.h"
#include "profile/level/PlayerLevelService.h"
#include "profile/settings/PlayerSettingsService.h"
#include "profile/storage/ProfileStorages.h"
#include "profile/timers/ServerStamps.h"
#include "run/analytics/ProfileAnalyticsService.h"
#include "run/score/SnapshotLimits.h"
#include "run/track/themes/Districts.h"
#include "startup/GameReferences.h"

namespace kestrel::startup {

using namespace profile;

namespace {

/// A file can decode and yet leave the player no district, and then no run could ever be laid out.
void EnsureADistrict(PlayerDistrictProfile& districts, const run::IDistrictDataProvider& known) {
    if (std::ranges::none_of(known.GetDistricts(), [&](const run::DistrictModel& district) {
            return districts.IsDistrictUnlocked(district.DataTag);
        })) {
        districts.SetDistrictUnlock(ProfileDefaults::District, true);
    }
}

/// A stored tag that names nothing in the game data (damage, or a rider, board or district that the data no longer
/// has) reads as the default, with one line that names the field; the save that follows writes the default.
void ReadKnownTags(PlayerProfile& player, const gamedata::Collection& data, const run::IDistrictDataProvider& known) {
    const auto unknown = [](std::string_view field, DataTag stored, std::string_view names, DataTag readAs) {
        Logs::Profile().Warning(fmt::format("Stored profile: {}: {} names no {} in the game data, read as {}", field,
                                            stored, names, readAs));
    };
    // No tag at all is a new player's, who has the defaults already.
    const Profile stored = player.AsProfile();
    if (const DataTag rider = stored.Character;
        rider != DataTag::None &&
        std::ranges::none_of(data.Riders.Riders, [&](const gamedata::Rider& item) { return item.DataTag == rider; })) {
        unknown("character", rider, "rider", ProfileDefaults::Rider);
        player.ProgressionProfile().SetCharacter(ProfileDefaults::Rider);
    }
    if (const DataTag board = stored.SelectedBoard;
        board != DataTag::None && board != data.BoardCollection.DefaultBoard.DataTag &&
        std::ranges::none_of(data.BoardCollection.Boards,
                             [&](const gamedata::BoardData& item) { return item.DataTag == board; })) {
        unknown("selectedBoard", board, "board", ProfileDefaults::Board);
        // As on a first start, which makes the default board the player's.
        player.PlayerBoardsProfile().SetSelectedBoard(DataTag::None);
        (void)player.PlayerBoardsProfile().GetSelectedBoard();
    }
    if (const DataTag district = stored.District; district != DataTag::None && !known.TryGetDistrict(district)) {
        unknown("district", district, "district", ProfileDefaults::District);
        player.DistrictProfile().SetDistrict(ProfileDefaults::District);
    }
}

/// By the rates of the configuration and the game data that the runs of this start play by.
RunLimits SnapshotLimits(DiContainer& container, const PlayerProgressionProfile& progression) {
    const GameReferences& references = *container.Resolve<GameReferences>();
    const std::shared_ptr<gamedata::Collection> data = container.Get<gamedata::IGamedataService>().Collection();
    return run::MostARunGathers({*references.PlayerMovementConfig, *references.StatsConfig,
                                 *references.CoinSackPickupConfig, *references.SecretStarPickUpConfig, *data,
                                 progression.GlobalRunBonus()});
}

} // namespace

Task<> FeatureServiceBootstrapper::Execute(BootstrapContext) {
    _container.RegisterFromInstance<FeatureService>(_container.Instantiate<FeatureService>());
    _featuresReady.TrySetResult(true);
    return CompletedTask();
}

Task<> SeasonPassBootstrapper::Execute(BootstrapContext) {
    if (FeatureFlags::IsEnabled(Feature::SeasonPass)) {
        _container.Register<economy::ISeasonPassDataProvider>().To<economy::SeasonPassDataProvider>().AsSingle();
        _container.Register<economy::ISeasonPassService>().To<economy::SeasonPassService>().AsSingle();
    }
    return CompletedTask();
}

Task<> ProfileServiceBootstrapper::Execute(BootstrapContext context) {
    const auto service = std::make_shared<ProfileService>(Logs::Profile(), MakeDeviceProfileStorage(),
                                                          _container.Resolve<PlayerProfile>(),
                                                          _container.Resolve<economy::IRiderService>());
    _container.RegisterFromInstance<ProfileService>(service);
    _container.RegisterFromInstance<IProfileService>(service);
    _container.RegisterFromInstance<IPlayerLevelService>(_container.Instantiate<PlayerLevelService>());
    // The server's answers are judged by the stamps of the profile in play: the first answer came before the profile
    // was read, and a profile loaded from the cloud later brings stamps of its own.
    PlayerProfile& player = service->PlayerProfile();
    player.Replaced.Add(
        [&player] { PerGame<net::NetworkConnectionListener>().HoldStamps(LatestServerStamp(player.AsProfile())); });
    const auto profileAnalytics = _container.Instantiate<run::ProfileAnalyticsService>();
    profileAnalytics->Initialize();
    _container.RegisterFromInstance<run::ProfileAnalyticsService>(profileAnalytics);

    if (co_await service->LoadOrInitialize(context.Token()) == ProfileInitialization::Created) {
        analytics::AppStepParameters step;
        step.SetType("first_launch");
        analytics::AnalyticsPostEventHelper::PostAppStepEvent(step);
    }
    // The servers forget a user once the deletion is through, and the login has just found that out.
    DataProcessingJobState& deletion = service->PlayerProfile().ConsentProfile().Consent().DataProcessingState;
    const account::AuthService& auth = _container.Get<account::AuthService>();
    if (deletion == DataProcessingJobState::Queued && (!auth.GetUser().User.IsValid() || auth.FoundStoredUserGone())) {
        deletion = DataProcessingJobState::Done;
        co_await service->WriteAsync(context.Token());
    }
    ReadKnownTags(service->PlayerProfile(), *_container.Get<gamedata::IGamedataService>().Collection(),
                  _container.Get<run::IDistrictDataProvider>());
    EnsureADistrict(service->PlayerProfile().DistrictProfile(), _container.Get<run::IDistrictDataProvider>());
    PlayerProgressionProfile& progression = service->PlayerProfile().ProgressionProfile();
    progression.AddIncompleteRun(SnapshotLimits(_container, progression), Logs::Profile());
    co_await service->WriteAsync(context.Token());
}

Task<> PlayerSettingsServiceBootstrapper::Execute(BootstrapContext context) {
    const auto files =
        std::make_shared<FileStorage>(PerGame<Application>().DataFolder, Logs::Storage(), StoredFileBound::Settings);
    const auto settings = _container.Resolve<PlayerSettings>();
    const auto service = std::make_shared<PlayerSettingsService>(
        std::make_shared<PersistentGameSettingsStorage>(files, Logs::Default()), settings, Logs::Default());
    _container.RegisterFromInstance<PlayerSettings>(settings);
    _container.RegisterFromInstance<PlayerSettingsService>(service);
    return service->LoadOrInitializeAsync(context.Token());
}

} // namespace kestrel::startup
