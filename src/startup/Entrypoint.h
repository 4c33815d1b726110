#pragma once

#include "core/logging/Log.h"
#include "engine/base/Signal.h"
#include "engine/scene/SceneObject.h"
#include "engine/tasks/Task.h"

namespace kestrel::core {
class Context;
class DiContainer;
class IBootstrapWatcher;
} // namespace kestrel::core
namespace kestrel::engine {
class Sprite;
}
namespace kestrel::run {
class GameSystems;
class GameSystemsRunner;
} // namespace kestrel::run
namespace kestrel::ui {
class UIScreen;
}

namespace kestrel::startup {

class DefaultContext;
class LastGoodStart;
struct GameReferences;
struct ScenarioLaunch;

enum class EntryPointState { None = 0, Initializing = 1, Initialized = 2, Error = 10 };
BOOST_DESCRIBE_ENUM(EntryPointState, None, Initializing, Initialized, Error)

/// Takes the game from nothing to running systems, behind the bootstrap screen. A failure is logged and ends in
/// `Error`; nothing is tried again.
class Entrypoint final : public Component {
public:
    /// With `enableDebugging` the debug tools are composed into the start-up and the game's systems. With
    /// `drawn` the pictures of the screens that follow the bootstrap screen are decoded ahead of their showing.
    /// `screenTemplate` is the bootstrap screen's loaded template: empty where it could not be read, as its reader has
    /// reported. Without the screen the start goes on unseen.
    static Ref<Entrypoint> MakeEntrypoint(AssetRef gameReferences, Ref<SceneObject> screenTemplate,
                                          bool enableDebugging = false, bool drawn = false);
    /// Plays one test scenario in place of the game, and asks to quit when it ends: with status 0 when it ended as
    /// it should, 1 on any failure.
    static Ref<Entrypoint> MakeScenarioEntrypoint(std::shared_ptr<ScenarioLaunch> launch);

    [[nodiscard]] EntryPointState State() const { return _state; }
    /// Why the state is `Error`.
    [[nodiscard]] const std::string& Failure() const { return _failure; }
    /// The container of the running game; throws before the start.
    [[nodiscard]] DiContainer& Container() const;
    /// Null until the state is `Initialized`.
    [[nodiscard]] run::GameSystems* Systems() const;

    void Start() override { (_scenario ? RunScenario() : Run()).Forget(); }
    void OnDestroy() override { _state = EntryPointState::None; }

private:
    Task<> Run();
    Task<> StartGame(std::shared_ptr<IBootstrapWatcher> watcher, CancellationToken token);
    Task<> RunScenario();
    /// From the wipe's start: gives home a head start, and drops what home has not drawn once the wipe has lifted.
    Task<> PrefetchBehindTheWipe(GameReferences references, std::vector<std::shared_ptr<Sprite>> sprites);
    Task<> ExecuteScenario(Log logger, CancellationToken token);
    /// At the end of each frame until home is up, or the start has failed or run out of time.
    void WatchForHome();
    [[nodiscard]] bool IsHomeUp() const;

    Ref<SceneObject> _bootstrapScreenTemplate;
    AssetRef _gameReferences;
    EntryPointState _state = EntryPointState::None;
    std::string _failure;
    std::shared_ptr<DefaultContext> _rootContext;
    std::shared_ptr<Context> _context;
    Ref<run::GameSystemsRunner> _runner;
    std::shared_ptr<LastGoodStart> _lastGood;
    Subscription _homeWatch;
    std::shared_ptr<ScenarioLaunch> _scenario;
    bool _enableDebugging = false;
    bool _drawn = false;
};

} // namespace kestrel::startup
