#include "startup/Entrypoint.h"
#include "startup/ContentOpening.h"

#include "core/logging/Logs.h"
#include "economy/districts/DistrictConfigs.h"
#include "engine/base/Application.h"
#include "engine/base/FrameLoop.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/render/Texture.h"
#include "engine/tasks/TaskScheduler.h"
#include "gamedata/DataTags.h"
#include "net/content/ContentBundles.h"
#include "run/flow/GameSystems.h"
#include "run/track/themes/ThemeConfig.h"
#include "startup/Bootstrapping.h"
#include "startup/DefaultContext.h"
#include "startup/GameReferences.h"
#include "startup/LastGoodStart.h"
#include "startup/PackageIdentity.h"
#include "startup/Services.h"
#include "startup/bootstrap/Bootstrapper.h"
#include "startup/systems/GameSystemsBuilder.h"
#include "ui/library/UIScreenTable.h"
#include "ui/library/UITransition.h"
#include "ui/library/UIView.h"
#include "ui/screens/WaitingScreens.h"
#include "ui/screens/home/ScreenMain.h"

#include <malloc.h>

namespace kestrel::startup {

Ref<Entrypoint> Entrypoint::MakeEntrypoint(AssetRef gameReferences, Ref<SceneObject> screenTemplate,
                                           bool enableDebugging, bool drawn) {
    return SceneObject::Create("EntryPoint")->AddComponent<Entrypoint>([&](Entrypoint& entry) {
        entry._enableDebugging = enableDebugging;
        entry._drawn = drawn;
        entry._gameReferences = std::move(gameReferences);
        entry._bootstrapScreenTemplate = std::move(screenTemplate);
    });
}

DiContainer& Entrypoint::Container() const {
    if (!_context) {
        throw InvalidOperationException("The game has not started");
    }
    return _context->Container();
}

run::GameSystems* Entrypoint::Systems() const {
    return _runner ? _runner->Systems.get() : nullptr;
}

Task<> Entrypoint::Run() {
    _state = EntryPointState::Initializing;
    _rootContext = std::make_shared<DefaultContext>();
    _context = std::make_shared<Context>(_rootContext->Container());
    const CancellationSource cancellation;
    Ref<ui::UIScreen> screen;
    _lastGood = std::make_shared<LastGoodStart>(PerGame<Application>().DataFolder, GameIdentity(), Logs::Bootstrap());
    // Last in the frame, once its state has settled: home is trusted in the very frame in which it is up.
    _homeWatch = PerGame<FrameLoop>().On(FramePhase::Destroy, [this] { WatchForHome(); });
    try {
        ui::UIViews::SetContext(*_context);
        if (_bootstrapScreenTemplate) {
            screen = ui::UIViews::Get(ui::Views::Default).TryLoad(_bootstrapScreenTemplate);
        }
        if (screen) {
            screen->SetActive(true);
        }
        // The watcher keeps the screen's memory, as steps that outlive a failure still report to it.
        const Ref<IBootstrapWatcher> watcher =
            screen ? screen->Object().GetComponent<IBootstrapWatcher>() : Ref<IBootstrapWatcher>();
        co_await StartGame(
            watcher ? std::shared_ptr<IBootstrapWatcher>(watcher.Owner()->shared_from_this(), watcher.Get()) : nullptr,
            cancellation.Token());
        _state = EntryPointState::Initialized;
    } catch (const std::exception& error) {
        Logs::Bootstrap().Exception(error);
        cancellation.Cancel();
        _failure = error.what();
        _state = EntryPointState::Error;
        _lastGood->Fail(error);
    }
    if (screen) {
        ui::UIViews::Unload(screen);
    }
}

namespace {

/// The share of a frame at 60 a second that the start-up's steps may take, leaving the rest to drawing its screen.
constexpr double StartUpTurn = 0.008;

/// While it lives, every start-up step that is ready goes on in the frame's turn, not one wait a frame.
class LongerTurns {
public:
    LongerTurns() : _scheduler(PerGame<TaskScheduler>()) { _scheduler.AllowLongerTurns(StartUpTurn); }
    ~LongerTurns() { _scheduler.AllowLongerTurns(std::nullopt); }
    LongerTurns(const LongerTurns&) = delete;
    LongerTurns& operator=(const LongerTurns&) = delete;

private:
    TaskScheduler& _scheduler;
};

/// Starts decoding, on threads of their own, the pictures of these screens, whose templates it loads; gives the sprites
/// whose pictures are decoded. Those that are `held` serve every size that they are drawn at until they are let go.
std::vector<std::shared_ptr<Sprite>> PrefetchScreens(const ui::UIScreenTable& screens, std::span<const DataTag> tags,
                                                     bool held = false) {
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (const DataTag screen : tags) {
        try {
            std::ranges::move(
                PrefetchSprites(*PerGame<Assets>().Load<Template>(screens.Template(screen).Address)->Root, false, held),
                std::back_inserter(sprites));
        } catch (const std::exception&) {
            // Only a head start: the screen's own load reports what is wrong with it.
        }
    }
    return sprites;
}

} // namespace

Task<> Entrypoint::StartGame(std::shared_ptr<IBootstrapWatcher> watcher, CancellationToken token) {
    auto longerTurns = std::make_unique<LongerTurns>();
    const auto services = std::make_shared<Services>();
    services->LastGood = _lastGood;
    const Bootstrapper bootstrapper(Logs::Bootstrap(), std::move(watcher),
                                    std::make_shared<BootstrapLogReporter>(Logs::Bootstrap()));

    OpenBundles(PerGame<net::ContentBundles>(), _lastGood.get());
    const GameReferences references = co_await GameReferencesConfig::LoadReferences(_gameReferences);
    _rootContext->InstallBindings(references);
    BootstrapNode tree = Bootstrapping::MakeDefaultSequence(Container(), services, references, _enableDebugging);
    // The forced download of a district waits for the player's answer, and then for as long as the download takes.
    _lastGood->Watch(tree, {"remote-content-load"});
    co_await bootstrapper.Execute(std::move(tree), token);
    longerTurns.reset();
    // The wipe that covers the bootstrap screen comes first: its template is loaded once the start-up's steps are
    // done, and its pictures decoded on threads of their own, so that the frames that first show it need not do
    // either; earlier, the threads would slow the steps' work. They are held until it has lifted: the curtain's
    // feathered edges are drawn at several sizes as it drops, and each would otherwise decode their file again.
    std::vector<std::shared_ptr<Sprite>> prefetched;
    if (_drawn) {
        prefetched = PrefetchScreens(*references.UIScreens, std::array{ui::ScreenTransition::Tag}, true);
    }

    GameSystemsBuilder builder;
    builder.EnableDebugging = _enableDebugging;
    const std::shared_ptr<run::GameSystems> systems = builder.Build(Container(), services, references);
    if (_drawn) {
        PrefetchBehindTheWipe(references, std::move(prefetched)).Forget();
    }
    co_await systems->Initialize(run::GameState::None);
    _runner = run::GameSystemsRunner::Run(systems, Logs::Game());

    // The systems refer to the container's services, so they go first when the game ends.
    Runtime::Current().AtShutdown(ShutdownStage::Game, [runner = _runner] {
        if (runner) {
            runner->Systems.reset();
            DestroyImmediate(runner->Object());
        }
    });
}

void Entrypoint::WatchForHome() {
    if (_lastGood->Settled()) {
        return;
    }
    if (IsHomeUp()) {
        _lastGood->Reach();
        // What this start's wait cut short is proven beside play, and laid by the next start.
        PerGame<net::ContentBundles>().ProveBesidePlay();
    } else {
        _lastGood->Tick();
    }
}

bool Entrypoint::IsHomeUp() const {
    // Home takes the tap to play: its own screen is shown, and the wipe has cleared off it.
    if (_state != EntryPointState::Initialized ||
        Container().Get<ui::UITransition>().State() != ui::UITransition::TransitionState::Hidden) {
        return false;
    }
    return std::ranges::any_of(ui::UIViews::ShownScreens(), [](const Ref<ui::UIScreen>& screen) {
        return static_cast<bool>(screen.As<ui::ScreenMain>());
    });
}

Task<> Entrypoint::PrefetchBehindTheWipe(GameReferences references, std::vector<std::shared_ptr<Sprite>> sprites) {
    // Home is made once the wipe covers the bootstrap screen, and its making waits for whatever it loads. While the
    // wipe drops, which takes its time whatever the frames do, the frames have little else to do: they load what home
    // shows and the least specific layer of the districts' themes, which every district's track is built on, and
    // decode home's pictures on threads of their own, one piece a frame so that the drop stays smooth.
    const ui::UITransition& wipe = Container().Get<ui::UITransition>();
    while (wipe.State() == ui::UITransition::TransitionState::Hidden) {
        if (_state == EntryPointState::Error) {
            co_return;
        }
        co_await NextFrame();
    }
    for (const DataTag screen :
         {DataTags::Screens::Main, DataTags::Screens::MainTop, DataTags::Screens::MainNavigation}) {
        std::ranges::move(PrefetchScreens(*references.UIScreens, std::array{screen}), std::back_inserter(sprites));
        co_await NextFrame();
    }
    std::vector<std::string> themes;
    for (const auto& district : references.DistrictSetConfig->Districts) {
        if (!district || !district->ThemeStack || district->ThemeStack->References.empty()) {
            continue;
        }
        // The stack lists the most specific layer first.
        const std::string& layer = district->ThemeStack->References.back().Address;
        if (std::ranges::find(themes, layer) == themes.end()) {
            themes.push_back(layer);
        }
    }
    for (const std::string& theme : themes) {
        try {
            std::ignore = PerGame<Assets>().Load<run::ThemeConfig>(theme);
        } catch (const std::exception&) {
            // Only a head start: the track's own load reports what is wrong with it.
        }
        co_await NextFrame();
    }

    // Once the wipe has lifted, home has been drawn: a picture that it has not taken by then, such as one whose image
    // shows another sprite, is not shown, and would otherwise keep its pixels for as long as the game runs.
    while (wipe.State() != ui::UITransition::TransitionState::Hidden) {
        co_await NextFrame();
    }
    for (const std::shared_ptr<Sprite>& sprite : sprites) {
        sprite->Picture().DropPrefetched();
    }
#ifdef M_TRIM_THRESHOLD
    // The pictures were decoded on threads of their own, and the allocator keeps the pages that those threads freed
    // in pools of theirs unless it is told to give them back.
    malloc_trim(0);
#endif
}

} // namespace kestrel::startup
