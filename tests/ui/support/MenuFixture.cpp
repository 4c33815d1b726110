/*
 * Builds an offline home menu for tests: the shipped screens and texts over a profile in memory,
 * with services that do nothing in place of runs, timers and mystery boxes. The constructor mounts
 * the content, loads the English texts, fills the container, then configures the layout and
 * prepares the systems, in that order. After that a test moves time with Frames, which steps the
 * runtime and then the systems, and reads the result from the canvas's visible elements. The
 * fixture and its profile service share one profile, so a change made through one is seen by the
 * other.
 */
#include "ui/support/MenuFixture.h"

#include "account/mail/MailboxService.h"
#include "ads/service/DailyAdRewardService.h"
#include "core/logging/Logs.h"
#include "economy/boards/BoardService.h"
#include "economy/boards/BoardsConfig.h"
#include "economy/boxes/MysteryBoxes.h"
#include "economy/currencies/PlayerProgressionDataController.h"
#include "economy/districts/DistrictConfigs.h"
#include "economy/perks/PerkReferenceConfig.h"
#include "economy/rewards/RewardConfigs.h"
#include "economy/rewards/RewardService.h"
#include "economy/riders/RiderRoster.h"
#include "economy/riders/RiderService.h"
#include "economy/season/SeasonPassService.h"
#include "economy/shop/ShopService.h"
#include "economy/shop/v2/ShopVisuals.h"
#include "economy/unlocks/UnlockService.h"
#include "economy/upgrades/UpgradeService.h"
#include "engine/base/Application.h"
#include "engine/input/Input.h"
#include "gamedata/Collection.h"
#include "net/content/RemoteContentService.h"
#include "profile/timers/TimerService.h"
#include "run/character/CharacterConfigs.h"
#include "run/flow/IGameModeService.h"
#include "run/track/themes/Districts.h"
#include "startup/ContentTypes.h"
#include "trials/Trial.h"
#include "ui/library/UILayoutSystems.h"
#include "ui/library/UIScreenTable.h"
#include "ui/library/UITransition.h"
#include "ui/localization/DefaultLocalizationSystem.h"
#include "ui/screens/home/HomeSystems.h"
#include "ui/screens/home/ScreenMain.h"
#include "ui/screens/home/ScreenMainTop.h"
#include "ui/screens/rewards/RewardSequence.h"
#include "ui/sprites/UISpritesProvider.h"
#include "ui/widgets/counts/ProgressView.h"

namespace kestrel::ui {
namespace {

// Requests to enter a mode are dropped and the intents are default values, so nothing that asks
// for a run here gets one.
class IdleGameModes final : public run::IGameModeService {
    run::GameIntent Intent() const override { return {}; }
    void EnterInfiniteGameMode() override {}
    Task<> EnterInfiniteGameModeAsync() override { return {}; }
    void EnterFiniteGameMode(run::FiniteGameModeSettings) override {}
    Task<> EnterFiniteGameModeAsync(run::FiniteGameModeSettings) override { return {}; }
    run::GameIntent PrepareFiniteGameMode(run::FiniteGameModeSettings) override { return {}; }
    void EnterPreparedGameMode(run::GameIntent) override {}
    void EnterTestlabGameMode(run::TestlabGameModeSettings) override {}
    Task<> EnterTestlabGameModeAsync(run::TestlabGameModeSettings) override { return {}; }
};

/// A rider asked for by no run, whose upgrades change nothing else.
class NoRun final : public economy::IUpgradeRunLink {
    DataTag IntendedRider() const override { return DataTag::None; }
    void OnRiderUpgraded() override {}
};

/// No cooldown ever runs.
class NoTimers final : public profile::ITimerService {
    // No timer is found for any id, even after RegisterNewTimer was called with it.
    std::optional<profile::Timer> TryGetTimerFor(int) override { return std::nullopt; }
    profile::TimerInfo RegisterNewTimer(int, TimeSpan) override { return {}; }
    void RemoveTimer(int) override {}
    std::vector<profile::Timer> GetAllTimers() override { return {}; }
    void CleanUpExpiredTimers() override {}
};

class NoNames final : public economy::IRiderNames {
    std::vector<DataTag> RiderTags() const override { return {}; }
    // The tag comes back unchanged although RiderTags is empty, so a lookup is never redirected to
    // a default rider.
    DataTag ValidRiderOrDefault(DataTag rider) const override { return rider; }
    std::string PlainName(DataTag) const override { return {}; }
    std::string LocalizedName(DataTag) const override { return {}; }
};

/// Boxes hold nothing here.
class EmptyBoxes final : public economy::IMysteryBoxRewardProvider {
    std::vector<Reward> GetRewardsFromMysteryBox(const MysteryBox&) override { return {}; }
};

// Shares ownership of the profile held by SharedData, so edits through Menus::Profile() reach the
// services that ask for it here. Loading, saving and Reset do nothing: a test that calls Reset
// still has its earlier values. SharedData has to hold a profile by the time this is built, since
// PlayerProfile() dereferences it.
class ProfileInMemory final : public profile::IProfileService {
public:
    explicit ProfileInMemory(run::SharedData& shared) : _profile(shared.Profile) {}

    profile::PlayerProfile& PlayerProfile() const override { return *_profile; }
    Task<profile::ProfileInitialization> LoadOrInitialize(CancellationToken) override { return {}; }
    Task<> WriteAsync(CancellationToken) override { return {}; }
    void Write() override {}
    void WriteIfDirty() override {}
    void Reset() override {}
    Task<> Reset(CancellationToken) override { return {}; }

private:
    std::shared_ptr<profile::PlayerProfile> _profile;
};

/// What the ladders need: the shipped configurations, offline, with no boxes.
/// The pictures of the shipped trial types.
std::vector<UISpritesProvider::TrialPictures> TrialPictures() {
    // The order of the configuration is kept, and with it the order in which the provider lists
    // the trials.
    std::vector<UISpritesProvider::TrialPictures> pictures;
    for (const trials::TrialConfig& trial :
         PerGame<Assets>().Load<trials::TrialSetConfig>("config/TrialSetConfig")->Configurations) {
        pictures.push_back({trial.TypeTag, trial.TrialBanner, trial.TrialBackground});
    }
    return pictures;
}

// Takes the fixture's own profile and network rather than making new ones, so a test that sets
// Online on _network changes what these services see. The district configuration is loaded once
// and handed to the district provider, the remote content models and the sprites, which keeps the
// three in agreement.
void BindLadders(DiContainer& container, const std::shared_ptr<profile::PlayerProfile>& profile,
                 const std::shared_ptr<net::INetworkService>& network) {
    Assets& assets = PerGame<Assets>();
    container.RegisterFromInstance<profile::PlayerProfile>(profile);
    const auto districts = assets.Load<economy::DistrictSetConfig>("config/DistrictSetConfig");
    container.RegisterFromInstance<economy::ICurrencyConfig>(
        assets.Load<economy::CurrencyConfig>("config/CurrencyConfig"));
    container.RegisterFromInstance<economy::IRiderLadderRewardConfig>(
        assets.Load<economy::RiderLadderRewardConfig>("config/RiderLadderRewardConfig"));
    container.Register<economy::IRewardService>().To<economy::RewardService>().AsSingle();
    container.RegisterFromInstance<run::IDistrictDataProvider>(std::make_shared<run::DistrictDataProvider>(districts));
    container.RegisterFromInstance<net::INetworkService>(network);
    container.RegisterFromInstance<net::IRemoteContentService>(std::make_shared<net::RemoteContentService>(
        Logs::Addressables(), net::RemoveContentModelsProvider::CreateModels(*districts)));
    // The collection is empty, so there is no box to find, and the reward provider below would
    // give nothing for one.
    container.RegisterFromInstance<MysteryBoxCollection>(MysteryBoxCollection());
    container.Register<economy::IMysteryBoxProvider>().To<economy::MysteryBoxProvider>().AsSingle();
    container.RegisterFromInstance<economy::IMysteryBoxRewardProvider>(std::make_shared<EmptyBoxes>());
    container.Register<RewardSequence>().To<RewardSequence>().AsSingle();
    // One object is both registered and given to the sprite provider. Loading an atlas through
    // Menus::Atlases() therefore makes its sprites available to IUISpritesProvider; with two
    // objects the provider would not see the load.
    const auto atlases = std::make_shared<SpriteAtlasScopesProvider>(Logs::Addressables());
    container.RegisterFromInstance<SpriteAtlasScopesProvider>(atlases);
    // The sprites use the shipped riders and boards, while the container's own
    // CharactersDataConfig and the board service's BoardsConfig are default-constructed.
    container.RegisterFromInstance<IUISpritesProvider>(std::make_shared<UISpritesProvider>(
        assets.Load<UISpritesConfig>("config/UISpritesConfig"), atlases, Sprite::White(),
        UISpritesProvider::Sources{
            *assets.Load<run::CharactersDataConfig>("config/CharactersDataConfig"),
            *assets.Load<economy::BoardsConfig>("config/BoardsConfig"),
            *assets.Load<economy::PerkReferenceConfig>("config/PerkReferenceConfig"), *districts,
            assets.Load<economy::shopv2::ShopProductVisualSetConfig>("config/ShopProductVisualSetConfig").get(),
            TrialPictures()}));
}

} // namespace

// By the time this body starts the fixture's own members exist, but those of a derived class do
// not, so an `extend` passed up by one must not touch them.
Menus::Menus(const std::function<void()>& extend) {
    // Registered before anything is loaded, since the loads below ask for types such as UiFxConfig
    // and UIScreenTable.
    startup::RegisterContentTypes();
    Assets& assets = PerGame<Assets>();
    assets.Files.Mount(PerGame<Application>().PackageFolder / "content");
    // The default constructor passes nullptr, which makes an empty function; calling one would
    // throw std::bad_function_call.
    if (extend) {
        extend();
    }
    Localization::Initialize(DefaultLocalizationSystem::LoadFromSettings(Logs::Localization(), true));
    const Task<> english = Localization::LoadAsync(Culture("en"));
    // Stepping the runtime lets the load finish, so the screens configured further down find their
    // texts in place.
    _runtime.StepUntil([&] { return english.IsDone(); });

    LevelProgression levels;
    levels.LevelSteps = {{100}, {200}, {300}, {400}};

    DiContainer& container = _context.Container();
    container.RegisterFromInstance<run::SharedData>(_shared);
    container.RegisterFromInstance<EcsWorld>(_world);
    container.RegisterFromInstance<EcsWorlds>(EcsWorlds(_world, {{"ui", _ui}}));
    container.RegisterFromInstance<LevelProgression>(levels);
    RiderCollection riders;
    // The one rider carries the profile's default tag and is already unlocked, so the collection
    // and a profile left at its defaults name the same rider.
    riders.Riders = {Rider{.DataTag = profile::ProfileDefaults::Rider, .Unlocked = true, .Available = true}};
    container.RegisterFromInstance<RiderCollection>(riders);
    container.RegisterFromInstance<LadderCollection>(LadderCollection());
    container.RegisterFromInstance<PlayerLadder>(PlayerLadder());
    container.RegisterFromInstance<UiFxConfig>(assets.Load<UiFxConfig>("config/UiFxConfig"));
    container.Register<run::CharactersDataConfig>().To<run::CharactersDataConfig>().AsSingle();
    container.Register<run::IGameModeService>().To<IdleGameModes>().AsSingle();
    container.RegisterFromInstance<ITopCurrencyBar>(std::make_shared<MainTopCurrencyBar>());
    container.Register<IMetaEventBus>().To<MetaEventBus>().AsSingle();
    // ProfileInMemory asks for run::SharedData, which resolves to the _shared registered above;
    // this is what makes the service and Profile() use one object.
    container.Register<profile::IProfileService>().To<ProfileInMemory, run::SharedData&>().AsSingle();
    container.Register<profile::IPlayerLevelService>()
        .To<profile::PlayerLevelService, profile::IProfileService&, LevelProgression, IMetaEventBus&>()
        .AsSingle();
    container.Register<economy::UnlocksCollectionConfig>().To<economy::UnlocksCollectionConfig>().AsSingle();
    container.Register<economy::IUnlockService>().To<economy::UnlockService>().AsSingle();
    container.Register<economy::ISeasonPassService>().To<economy::NullSeasonPassService>().AsSingle();
    container.Register<ads::IDailyAdRewardService>().To<ads::NullDailyAdRewardService>().AsSingle();
    container.Register<account::IMailboxService>().To<account::NullMailboxService>().AsSingle();
    container.Register<economy::IPlayerProgressionDataController>()
        .To<economy::PlayerProgressionDataController>()
        .AsSingle();
    // One rider and only the default board: nothing is new.
    BoardCollection boards;
    boards.DefaultBoard.DataTag = DataTags::Boards::Default;
    // Built by hand, not by the container, so it needs the event bus at once: IMetaEventBus has to
    // be registered before this line.
    container.RegisterFromInstance<economy::IBoardService>(
        std::make_shared<economy::BoardService>(std::make_shared<economy::BoardsConfig>(), boards, *_shared->Profile,
                                                container.Get<IMetaEventBus>(), true, false));
    container.RegisterFromInstance<economy::IRiderService>(std::make_shared<economy::EmptyRiderService>());
    container.RegisterFromInstance<economy::IRiderNames>(std::make_shared<NoNames>());
    container.RegisterFromInstance<economy::IUpgradeRunLink>(std::make_shared<NoRun>());
    container.RegisterFromInstance<PerksCollection>(PerksCollection());
    container.Register<economy::IUpgradeService>().To<economy::UpgradeService>().AsSingle();
    container.RegisterFromInstance<economy::IShopService>(std::make_shared<economy::PlaceholderShopService>());
    container.RegisterFromInstance<profile::ITimerService>(std::make_shared<NoTimers>());
    BindLadders(container, _shared->Profile, _network);
    // The views get the context after the bindings and before the layout is configured, so a
    // screen made from here on can resolve what it asks for.
    UIViews::SetContext(_context);

    const auto screens = assets.Load<UIScreenTable>("ui/Layouts");
    UILayouts::Configure(*_ui, screens->Configuration(DataTags::Layouts::MainMenu));
    _menu = UILayouts::Get(DataTags::Layouts::MainMenu);
    // The interface's world is added before the first system, and Inject and Prepare come after
    // the last Add, so that they cover all three systems.
    _systems.AddWorld(*_ui, "ui").Add(std::make_shared<UILayoutSystem>(Logs::UI()));
    // LevelUpSystem is made by the container, so its dependencies have to be bound by now; the
    // home screen system gets its transition by hand, with an empty screen reference.
    _systems
        .Add(std::make_shared<UIShowHomeScreenSystem>(
            std::make_shared<UITransition>(Logs::UI(), Views::Transition, Ref<UIScreen>())))
        .Add(container.Instantiate<LevelUpSystem>());
    // The systems are prepared here but not yet run: a test calls Frames before it looks for what
    // they do each frame.
    _systems.Inject().Prepare();
}

// The same object that the container's IUISpritesProvider searches.
SpriteAtlasScopesProvider& Menus::Atlases() const {
    return _context.Container().Get<SpriteAtlasScopesProvider>();
}

// The runtime goes first in each frame, so the systems follow the input and loads of that same
// frame. A count of zero or less does nothing. With the default of 1/60 s, Frames(180) covers 3
// seconds.
void Menus::Frames(int count, double seconds) {
    while (count-- > 0) {
        _runtime.Step(1, seconds);
        _systems.Run();
    }
}

// The texts come in the canvas's order, with repeats and empty ones left in.
std::vector<std::string> Menus::Texts() {
    std::vector<std::string> texts;
    for (const VisibleElement& element : PerGame<CanvasSystem>().ListVisible()) {
        texts.push_back(element.Text);
    }
    return texts;
}

// Names need not be unique: the first match in the canvas's order wins, and nullopt means that
// nothing visible has the name.
std::optional<VisibleElement> Menus::Control(std::string_view name) {
    for (const VisibleElement& element : PerGame<CanvasSystem>().ListVisible()) {
        if (element.Name == name) {
            return element;
        }
    }
    return std::nullopt;
}

void Menus::Tap(std::string_view controlName) {
    const std::optional<VisibleElement> control = Control(controlName);
    // A fatal failure leaves Tap but not the calling test, which goes on without the tap having
    // been made.
    ASSERT_TRUE(control) << controlName << " is not visible";
    const Vec2 center = control->Bounds.Center();
    // Bounds and input count y from opposite edges, hence the flip: on a screen 1,000 high, a
    // centre at y 300 is tapped at 700. ScriptTap returns the number of frames that its script
    // takes, and one more gives the screens time to respond.
    Frames(PerGame<Input>().ScriptTap({center.x, static_cast<float>(PerGame<Application>().ScreenSize.y) - center.y}) +
           1);
}

// Throws if the interface's world holds no instance of the main top screen.
Ref<CurrencyBarWidget> Menus::TopCurrencyBar() const {
    return _ui->FirstComponentOrThrow<UIScreenInstance<ScreenMainTop>>().Screen->CurrencyBarWidget();
}

// The reference is to the live screen's object, and like TopCurrencyBar this throws when the
// screen is not there.
SceneObject& Menus::HomeScreen() const {
    return _ui->FirstComponentOrThrow<UIScreenInstance<ScreenMain>>().Screen->Object();
}

} // namespace kestrel::ui
