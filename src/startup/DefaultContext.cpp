/*
 * Fills the root container with a working default for each service, so that lookups succeed before
 * start-up has bound the real ones in a child container. InstallBindings runs the Bind functions
 * in turn on one container; they share no other state than that and the loaded GameReferences.
 * Entrypoint::StartGame calls it after the bundles are opened and the references loaded, and
 * before it builds the bootstrap sequence. That order matters, because BindConfiguration loads
 * further assets itself.
 */
#include "startup/DefaultContext.h"

#include "account/auth/AuthService.h"
#include "account/cloudsave/CloudsaveService.h"
#include "account/deletion/DataDeletionService.h"
#include "account/mail/MailboxService.h"
#include "account/social/SocialAuthService.h"
#include "ads/consent/ConsentService.h"
#include "ads/service/AdService.h"
#include "ads/service/DailyAdRewardService.h"
#include "analytics/attribution/IUserAttributionService.h"
#include "core/build/BuildDetails.h"
#include "core/logging/Logs.h"
#include "economy/boxes/ItemRewardProviders.h"
#include "economy/districts/DistrictConfigs.h"
#include "economy/riders/RiderService.h"
#include "economy/season/SeasonPassService.h"
#include "economy/shop/ShopService.h"
#include "economy/shop/v2/ShopV2Service.h"
#include "engine/assets/Assets.h"
#include "engine/base/ClockSeed.h"
#include "engine/canvas/graphics/Sprite.h"
#include "engine/ecs/EcsWorld.h"
#include "gamedata/Collection.h"
#include "gamedata/GamedataGate.h"
#include "gamedata/GamedataService.h"
#include "missions/NullMissionsServices.h"
#include "net/connection/MetaEnvironment.h"
#include "net/content/RemoteContentService.h"
#include "net/http/HttpRequester.h"
#include "net/pylon/IPylonService.h"
#include "profile/level/PlayerLevelService.h"
#include "profile/settings/PlayerSettingsService.h"
#include "profile/storage/ProfileStorages.h"
#include "profile/timers/TimerService.h"
#include "run/flow/SharedData.h"
#include "startup/GameReferences.h"
#include "startup/ShownContentReader.h"
#include "trials/ITrialsService.h"
#include "trials/Trial.h"
#include "ui/localization/Localization.h"
#include "ui/screens/home/ScreenMainTop.h"
#include "ui/screens/ladders/trials/TrialLadderDescription.h"
#include "ui/sprites/UISpritesProvider.h"

namespace kestrel::startup {
namespace {

using std::make_shared;

/// The configured characters, as the economy sees them.
class RiderNames final : public economy::IRiderNames {
public:
    // Shares ownership of the configuration, which therefore lives at least as long as this
    // object.
    explicit RiderNames(std::shared_ptr<const run::CharactersDataConfig> config) : _config(std::move(config)) {}

    std::vector<DataTag> RiderTags() const override {
        std::vector<DataTag> tags;
        // Tags come out in the configuration's order, and a tag listed twice is returned twice. An
        // empty configuration gives an empty list.
        for (const run::CharacterMetaInfo& character : _config->CharactersDataConfigs) {
            tags.push_back(character.DataTag);
        }
        return tags;
    }
    // The fallback is the configuration's choice; nothing is decided here.
    DataTag ValidRiderOrDefault(DataTag rider) const override {
        return _config->GetValidCharacterDataTagOrDefault(rider);
    }
    std::string PlainName(DataTag rider) const override {
        const run::CharacterMetaInfo* character = _config->GetCharacterMetaByTag(rider);
        // A tag that the configuration does not know gives an empty string, not an exception, so
        // callers have to expect a nameless rider. LocalizedName keeps the same rule.
        return character ? character->Name : std::string();
    }
    std::string LocalizedName(DataTag rider) const override {
        const run::CharacterMetaInfo* character = _config->GetCharacterMetaByTag(rider);
        // The key is looked up on each call and the text is not kept here.
        return character ? ui::Localization::GetString(character->NameKey) : std::string();
    }

private:
    std::shared_ptr<const run::CharactersDataConfig> _config;
};

// The profile and the settings are each created once, bound by themselves, and also handed to the
// service that works on them. Whoever asks the container for the data and whoever goes through the
// service therefore see the same object; creating a second one for either would split the player's
// state.
void BindPlayer(DiContainer& container) {
    using namespace profile;
    const auto player = PlayerProfile::Empty();
    container.RegisterFromInstance<PlayerProfile>(player);
    const auto service = make_shared<ProfileService>(Logs::Profile(), make_shared<MemoryProfileStorage>(), player,
                                                     make_shared<economy::EmptyRiderService>());
    container.RegisterFromInstance<ProfileService>(service);
    // The same object under its interface as well, so that lookups by class and by interface
    // cannot end up with two services.
    container.RegisterFromInstance<IProfileService>(service);
    const auto settings = make_shared<PlayerSettings>();
    container.RegisterFromInstance<PlayerSettings>(settings);
    container.RegisterFromInstance<PlayerSettingsService>(
        make_shared<PlayerSettingsService>(make_shared<MemoryGameSettingsStorage>(), settings, Logs::Default()));
    container.RegisterFromInstance<IPlayerLevelService>(make_shared<NullPlayerLevelService>());
    // Bound by type, unlike the instances above: the container makes the object, and AsSingle has
    // it share one among those who ask.
    container.Register<ITimerService>().To<TimerService>().AsSingle();
}

// The collections are default-constructed, so code that asks for one before any game data is there
// gets an empty value, not a failed lookup.
void BindEmptyGamedata(DiContainer& container) {
    // This service gets a gate of its own from Nothing(), not the one that BindOfflineServices
    // puts into the container.
    container.RegisterFromInstance<GamedataService>(
        make_shared<GamedataService>(Details::Default(), GamedataGate::Nothing()));
    container.RegisterFromInstance<RiderCollection>(RiderCollection());
    container.RegisterFromInstance<PerksCollection>(PerksCollection());
    container.RegisterFromInstance<CountriesCollection>(CountriesCollection());
    container.RegisterFromInstance<LadderCollection>(LadderCollection());
    container.RegisterFromInstance<LevelProgression>(LevelProgression());
    container.RegisterFromInstance<ShopCollection>(ShopCollection());
    container.RegisterFromInstance<MysteryBoxCollection>(MysteryBoxCollection());
    container.RegisterFromInstance<PlayerLadder>(PlayerLadder());
}

// Mixes null objects with real classes: the HTTP requester, the remote content service and the
// consent service are the real ones. The reference configurations dereferenced here must have been
// loaded.
void BindOfflineServices(DiContainer& container, const GameReferences& references) {
    const auto network = make_shared<net::NetworkService>();
    container.RegisterFromInstance<net::NetworkService>(network);
    container.RegisterFromInstance<net::INetworkService>(network);
    container.RegisterFromInstance<net::MetaEnvironment>(net::MetaEnvironment::Default());
    container.RegisterFromInstance<net::IPylonService>(make_shared<net::NullPylonService>());
    // Every set of game data is held to the content that it will be shown with, as it lies when the set is proven.
    const auto content = make_shared<ShownContentReader>(references.CharactersDataConfig, references.BoardsConfig,
                                                         references.DistrictSetConfig);
    // The lambda holds the reader by shared pointer, which keeps it alive as long as the gate
    // holds the lambda. Current() runs when the gate calls it, not while the bindings are made.
    container.RegisterFromInstance<GamedataGate>(make_shared<GamedataGate>([content] { return content->Current(); }));
    container.RegisterFromInstance<net::IHttpRequester>(make_shared<net::HttpRequester>(Logs::HTTP()));
    // The models are built from the districts here, once, so DistrictSetConfig must not be null.
    container.RegisterFromInstance<net::IRemoteContentService>(make_shared<net::RemoteContentService>(
        Logs::Addressables(), net::RemoveContentModelsProvider::CreateModels(*references.DistrictSetConfig)));

    // Here the service itself is the real class, and the null object sits inside it.
    container.RegisterFromInstance<account::AuthService>(
        make_shared<account::AuthService>(Logs::HTTP(), make_shared<account::AuthService::NullAuthService>()));
    container.RegisterFromInstance<account::ICloudsaveService>(make_shared<account::NullCloudsaveService>());
    container.RegisterFromInstance<account::ISocialAuthService>(make_shared<account::NullSocialAuthService>());
    container.RegisterFromInstance<account::IMailboxService>(make_shared<account::NullMailboxService>());
    container.RegisterFromInstance<account::IDataDeleter>(make_shared<account::DefaultDataDeletionService>());
    container.RegisterFromInstance<analytics::IUserAttributionService>(
        make_shared<analytics::NullUserAttributionService>());

    const auto consent = make_shared<ads::ConsentService>(Logs::Default());
    // One object under both types, so that consent given through one is seen through the other.
    container.RegisterFromInstance<ads::ConsentService>(consent);
    container.RegisterFromInstance<ads::IPlayerConsent>(consent);
    container.Register<ads::IAdAudioController>().To<ads::AdAudioController>().AsSingle();
    // The second type argument names what AdService is constructed with: the audio controller
    // bound on the line above.
    container.Register<ads::IAdService>().To<ads::AdService, ads::IAdAudioController&>().AsSingle();
    container.RegisterFromInstance<ads::IDailyAdRewardService>(make_shared<ads::NullDailyAdRewardService>());
}

void BindEconomy(DiContainer& container, const GameReferences& references) {
    using namespace economy;
    container.RegisterFromInstance<ISeasonPassService>(make_shared<NullSeasonPassService>());
    container.RegisterFromInstance<IShopService>(make_shared<PlaceholderShopService>());
    container.RegisterFromInstance<shopv2::IShopV2Service>(make_shared<shopv2::NullShopV2Service>());
    container.RegisterFromInstance<shopv2::IShopVisualDataProvider>(
        make_shared<shopv2::ShopVisualDataProvider>(shopv2::ShopProductVisualSetConfig()));
    container.RegisterFromInstance<ICurrencyConfig>(references.CurrencyConfig);
    container.RegisterFromInstance<IRiderLadderRewardConfig>(references.RiderLadderRewardConfig);
    // RiderNames adapts the run's character configuration to the interface that the economy asks
    // for.
    container.RegisterFromInstance<IRiderNames>(make_shared<RiderNames>(references.CharactersDataConfig));
    container.RegisterFromInstance<UnlocksCollectionConfig>(references.UnlocksCollectionConfig);
    // The missions start-up step binds the programmes whose switches are on over these.
    container.RegisterFromInstance<missions::IDailyMissionsService>(make_shared<missions::NullDailyMissionsService>());
    container.RegisterFromInstance<missions::IMainlineMissionsService>(
        make_shared<missions::NullMainlineMissionsService>());
    container.RegisterFromInstance<trials::ITrialsService>(make_shared<trials::NullTrialsService>());
    container.Register<IUnlockService>().To<UnlockService>().AsSingle();
    // The clock is read for the seed once, as the bindings are made, and the provider goes on with
    // that one randomizer.
    container.RegisterFromInstance<ITokenRewardsProvider>(
        make_shared<TokenRewardsProvider>(make_shared<DeterministicRandomizer>(ClockSeed::Read())));
}

/// The banner and background of each trial type, which the trials screens show.
std::vector<ui::UISpritesProvider::TrialPictures> TrialPictures() {
    constexpr std::string_view Address = "config/TrialSetConfig";
    std::vector<ui::UISpritesProvider::TrialPictures> pictures;
    // Content without this asset is allowed: the list is then empty and the load below is not
    // tried.
    if (!PerGame<Assets>().Exists(Address)) {
        return pictures;
    }
    // Gives one entry for each configuration, in their order: three trials give three entries, and
    // a type that is configured twice appears twice.
    for (const trials::TrialConfig& trial : PerGame<Assets>().Load<trials::TrialSetConfig>(Address)->Configurations) {
        pictures.push_back({trial.TypeTag, trial.TrialBanner, trial.TrialBackground});
    }
    return pictures;
}

// Binds the loaded configuration both whole, as GameReferences, and in parts, so that a service
// can ask for just the part it needs.
void BindConfiguration(DiContainer& container, const GameReferences& references) {
    container.RegisterFromInstance<GameReferences>(references);
    container.RegisterFromInstance<run::SecretStarConfig>(references.SecretStarConfig);
    container.RegisterFromInstance<run::QualityConfig>(references.QualityConfig);
    container.RegisterFromInstance<run::AudioConfig>(references.AudioConfig);
    container.RegisterFromInstance<run::CharactersDataConfig>(references.CharactersDataConfig);
    container.RegisterFromInstance<run::IDistrictDataProvider>(
        make_shared<run::DistrictDataProvider>(references.DistrictSetConfig));

    const auto atlases = make_shared<ui::SpriteAtlasScopesProvider>(Logs::Addressables());
    // The sprites provider below is given this same object, so both work with one set of atlas
    // scopes.
    container.RegisterFromInstance<ui::SpriteAtlasScopesProvider>(atlases);
    // Four of the sources are dereferenced and must be loaded. The shop's visuals go in as a plain
    // pointer, so a null one gets through here.
    container.RegisterFromInstance<ui::IUISpritesProvider>(make_shared<ui::UISpritesProvider>(
        references.UISpritesConfig, atlases, Sprite::White(),
        ui::UISpritesProvider::Sources{*references.CharactersDataConfig, *references.BoardsConfig,
                                       *references.PerkReferenceConfig, *references.DistrictSetConfig,
                                       references.ShopProductVisualSetConfig.get(), TrialPictures()}));
    container.RegisterFromInstance<ui::ITopCurrencyBar>(make_shared<ui::MainTopCurrencyBar>());
    // Unlike the trial pictures, this asset is loaded without asking first whether it exists, so
    // the content has to hold it.
    container.RegisterFromInstance<ui::TrialLadderDescription>(make_shared<ui::TrialLadderDescription>(
        *PerGame<Assets>().Load<ui::TrialLadderConfig>("config/TrialLadderConfig"), *references.UISpritesConfig));
}

} // namespace

// The references must be complete by now: several are dereferenced while binding, not at a later
// lookup.
void DefaultContext::InstallBindings(const GameReferences& references) {
    DiContainer& container = Container();
    BindPlayer(container);
    container.RegisterFromInstance<EcsWorld>(make_shared<EcsWorld>());
    container.RegisterFromInstance<IMetaEventBus>(MetaEventBus::Empty());
    container.RegisterFromInstance<run::SharedData>(make_shared<run::SharedData>());
    container.RegisterFromInstance<BuildDetails>(BuildDetails::Default());
    BindEmptyGamedata(container);
    BindOfflineServices(container, references);
    BindEconomy(container, references);
    BindConfiguration(container, references);
}

} // namespace kestrel::startup
