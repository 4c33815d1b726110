#include "startup/Game.h"

#include "analytics/AnalyticsManager.h"
#include "analytics/crash/FirebaseApplication.h"
#include "core/container/DiContainer.h"
#include "engine/base/Clock.h"
#include "engine/base/ClockSeed.h"
#include "engine/base/Exception.h"
#include "engine/base/FrameLoop.h"
#include "engine/base/Random.h"
#include "engine/base/Strings.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/http/HttpClient.h"
#include "net/connection/NetworkConnectionListener.h"
#include "standins/StandIns.h"
#include "standins/server/StandInServer.h"
#include "standins/server/StandInServices.h"
#include "startup/ContentTypes.h"
#include "startup/ControlSounds.h"
#include "startup/testlab/ScenarioLaunch.h"
#include "ui/library/UIScreen.h"
#include "ui/library/UITransition.h"
#include "ui/library/UIView.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>

namespace kestrel::startup {

void GameOptions::DeclareScenario(CLI::App& command) {
    CLI::Option* scenario =
        command.add_option("--scenario", Scenario, "Plays the test scenario of this number, from 1, and quits")
            ->type_name("N")
            ->check([](const std::string& text) {
                const std::optional<int> number = Strings::TryParseInt(Strings::Trim(text));
                return number && *number >= 1
                           ? std::string()
                           : fmt::format("takes the number of a scenario, from 1, not {}", Strings::Quote(text));
            });
    // Without a scenario there would be nothing to write, and the game would start as if the file had been written.
    command.add_option("--results", Results, "Where a test scenario writes its measurements")
        ->type_name("FILE")
        ->needs(scenario)
        ->check([](const std::string& text) { return PathChecks::FileToWrite(text, "results"); });
    command.add_flag("--debug", Debug, "Adds the debug menu (F1), its overlays and keys");
}

Game::TemporaryFolder::~TemporaryFolder() {
    if (!_path.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
}

const std::filesystem::path& Game::TemporaryFolder::Make() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-scenario-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw IOException(fmt::format("cannot make a data folder for the scenario: {}", std::strerror(errno)));
    }
    _path = pattern;
    return _path;
}

HostOptions Game::WithDataFolder(const GameOptions& options) {
    HostOptions host = options;
    // A scenario never touches a player's progress.
    if (options.Scenario && host.DataFolder.empty()) {
        host.DataFolder = _scenarioFolder.Make();
    }
    return host;
}

Game::Game(const GameOptions& options, const std::function<void(Game&)>& prepare) : _host(WithDataFolder(options)) {
    PerGame<Application>().Deterministic = options.Driven;
    if (options.Driven) {
        Clock::Current().FollowFrames(options.Clock.value_or(DateTime::UtcNow()));
    }
    PerGame<Random>() = Random(options.Seed ? static_cast<unsigned>(*options.Seed) : std::random_device()());
    PerGame<ClockSeed>().Fixed = options.Seed;

    RegisterContentTypes();
    PlayControlSounds();
    standins::InstallStandInSdks();
    ConnectServices(options.Services);
    if (prepare) {
        prepare(*this);
    }
    // These two run before any container exists, so that the start-up itself is reported.
    analytics::FirebaseApplication::Init();
    analytics::AnalyticsManager::Init();
    if (options.Scenario) {
        _entry = Entrypoint::MakeScenarioEntrypoint(ScenarioLaunch::Prepare(*options.Scenario, options.Results));
        return;
    }
    // Without its screen the start goes on unseen.
    const AssetRef bootstrapScreen{"ui/screens/Bootstrap"};
    Ref<SceneObject> bootstrap;
    try {
        bootstrap = LoadTemplate(bootstrapScreen.Address);
        if (!bootstrap->GetComponent<ui::UIScreen>()) {
            bootstrap = {};
            throw ContentException("The loaded template has no screen of the requested type: " +
                                   bootstrapScreen.Address);
        }
    } catch (const std::exception&) {
        ui::UIView::ReportFailedLoad(ui::Views::Default, bootstrapScreen, std::current_exception());
    }
    // The first frame in a window shows this screen: its pictures are decoded while the window opens. A driven game
    // may never draw, and would keep them decoded for nothing.
    if (bootstrap && !options.Driven) {
        PrefetchSprites(*bootstrap);
    }
    _entry = Entrypoint::MakeEntrypoint({"config/GameReferencesConfig"}, bootstrap, options.Debug, !options.Driven);
}

void Game::OpenLibraries(const GameOptions& options) {
    if (options.Services.starts_with("builtin")) {
        try {
            standins::StandInServer::OpenModule();
        } catch (const IOException&) {
            // Starting the services reports it.
        }
    }
}

bool Game::IsComingUp() const {
    constexpr int HurriedFrames = 300;
    if (PerGame<FrameTime>().Frame >= HurriedFrames) {
        return false;
    }
    if (_entry->State() != EntryPointState::Initialized) {
        return _entry->State() != EntryPointState::Error;
    }
    return _entry->Container().Get<ui::UITransition>().State() != ui::UITransition::TransitionState::Hidden;
}

void Game::ConnectServices(const std::string& services) {
    std::optional<Uri> server;
    if (services == "builtin" || services == "builtin-without-date") {
        _builtinServices = &standins::StartBuiltinServices();
        server = _builtinServices->Server.Address();
        if (services == "builtin-without-date") {
            // Online, but without the server's time.
            _builtinServices->Server.Intercept(
                [](const standins::ServiceRequest& request, standins::ServiceResponse& response) {
                    response.OmitDate = request.Path == "/ping";
                });
        }
    } else if (services != "none") {
        server = Uri::TryParse(services);
        if (!server) {
            throw ArgumentException("--services takes builtin, builtin-without-date, none or the address of a server");
        }
        PerGame<HttpClient>().RedirectServices(*server);
    }
    // On a phone its own code reports the kind of connection. Here the game has the one to its services: loopback to
    // the built-in ones or a local server, else the computer's network, of a kind that it does not tell. Without
    // services nothing is reported.
    if (server) {
        PerGame<net::NetworkConnectionListener>().OnReceivedNetworkStatus(
            server->IsLoopback() ? net::NetworkStatus::ConnectedToLoopback : net::NetworkStatus::ConnectedToOther);
    }
}

} // namespace kestrel::startup
