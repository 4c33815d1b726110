// The entry of a test scenario: it finds the scenario, starts the services that it needs, plays it and quits.
#include "core/logging/LogChannels.h"
#include "core/logging/Logs.h"
#include "core/settings/Settings.h"
#include "engine/base/Application.h"
#include "engine/base/Strings.h"
#include "net/content/ContentBundles.h"
#include "run/flow/GameSystems.h"
#include "startup/Bootstrapping.h"
#include "startup/ContentOpening.h"
#include "startup/DefaultContext.h"
#include "startup/Entrypoint.h"
#include "startup/Services.h"
#include "startup/bootstrap/Bootstrapper.h"
#include "startup/testlab/ScenarioLaunch.h"
#include "ui/library/UIView.h"

namespace kestrel::startup {
namespace {

constexpr std::string_view ScenariosAddress = "testlab/Scenarios";

Log TestlabLog() {
    return Log(LogChannels::Engine("testlab", LogLevel::Error | LogLevel::Warning | LogLevel::Info));
}

} // namespace

// Builds the launch in steps that each depend on the one before, and throws at the first that
// fails, so a caller gets a complete launch or none. The number is trimmed before parsing: " 3 "
// gives index 3, while "three" or an empty text throws ArgumentException.
std::shared_ptr<ScenarioLaunch> ScenarioLaunch::Prepare(std::string_view number, const std::filesystem::path& results) {
    const std::optional<int> index = Strings::TryParseInt(Strings::Trim(number));
    if (!index) {
        throw ArgumentException(
            fmt::format("--scenario takes the number of a scenario, from 1, not {}", Strings::Quote(number)));
    }
    const auto launch = std::make_shared<ScenarioLaunch>();
    // The number only picks an entry in the settings. The entry's name is then the key to the
    // scenario itself, so the names in the settings and in the scenarios asset have to agree.
    launch->Entry = debug::Testlab::GetScenarioFromSettings(*Settings::Fetch<debug::TestlabSettings>(), *index);
    launch->Scenario = PerGame<Assets>().Load<ScenariosConfig>(ScenariosAddress)->GetScenario(launch->Entry.Name);
    if (!launch->Scenario) {
        throw KeyNotFoundException("No scenario found matching name: " + launch->Entry.Name);
    }
    launch->Context = std::make_shared<debug::TestlabContextDesktop>(*index, results, TestlabLog());
    return launch;
}

// The callback captures the launch by reference and moves it into the component, so it has to run
// within this call, and only once.
Ref<Entrypoint> Entrypoint::MakeScenarioEntrypoint(std::shared_ptr<ScenarioLaunch> launch) {
    return SceneObject::Create("TestEntryPoint")->AddComponent<Entrypoint>([&](Entrypoint& entry) {
        entry._scenario = std::move(launch);
    });
}

// Wraps ExecuteScenario so that a standard exception becomes a logged failure and an exit status
// instead of leaving the coroutine.
Task<> Entrypoint::RunScenario() {
    const Log logger = TestlabLog();
    const CancellationSource cancellation;
    // Kept in a local so that the subscription lasts as long as this coroutine; quitting then
    // cancels the token that ExecuteScenario was given.
    const Subscription quitting = PerGame<Application>().Quitting.Subscribe([logger, cancellation] {
        logger.Info("Application quitting");
        cancellation.Cancel();
    });
    const ScenarioLaunch& launch = *_scenario;
    logger.Info("Scenario information:");
    logger.Info(fmt::format(" - {}", launch.Context->Scenario()));
    logger.Info(" - " + launch.Entry.Name);
    logger.Info(" - " + launch.Entry.Label);

    _state = EntryPointState::Initializing;
    bool succeeded = false;
    try {
        co_await ExecuteScenario(logger, cancellation.Token());
        succeeded = true;
    } catch (const std::exception& error) {
        logger.Exception(error);
        _failure = error.what();
    }
    // Reached after success and after a caught failure alike, so the context is told of the end
    // before the application is asked to quit.
    launch.Context->Done();
    Application& application = PerGame<Application>();
    application.ExitStatus = succeeded ? 0 : 1;
    application.QuitRequested = true;
}

Task<> Entrypoint::ExecuteScenario(Log logger, CancellationToken token) {
    // This copy shares ownership of the launch, which keeps it alive across the awaits below.
    const std::shared_ptr<ScenarioLaunch> launch = _scenario;
    OpenBundles(PerGame<net::ContentBundles>());
    const GameReferences references =
        co_await GameReferencesConfig::LoadReferences(launch->Scenario->GameReferencesConfig());
    // The bindings take the loaded references, and the context and the bootstrap sequence take the
    // container, so this order has to stay.
    _rootContext = std::make_shared<DefaultContext>();
    _rootContext->InstallBindings(references);
    _context = std::make_shared<Context>(_rootContext->Container());
    ui::UIViews::SetContext(*_context);

    const std::shared_ptr<debug::IResultsStream> held = launch->Context->Results();
    const auto services = std::make_shared<Services>();
    // A scenario may bring its own start sequence; without one the lightweight sequence is used.
    // The sequence and the run below are given the same Services object.
    const std::optional<BootstrapNode> own = launch->Scenario->GetBootstrapSequence(Container(), services);
    const Bootstrapper bootstrapper(Logs::Bootstrap(), nullptr,
                                    std::make_shared<BootstrapLogReporter>(Logs::Bootstrap()));
    co_await bootstrapper.Execute(own ? *own : Bootstrapping::MakeLightweightSequence(Container()), token);

    const auto run = std::make_shared<ScenarioRun>();
    run->Logger = logger;
    run->Services = services;
    run->Container = &Container();
    run->References = references;
    run->Results = launch->Context->Results();
    run->Token = token;
    // The driver and the window reach the systems through the entry as soon as they run.
    run->OnRunning = [this](Ref<run::GameSystemsRunner> runner) {
        _runner = std::move(runner);
        // Set only once a scenario hands over its runner, not when the bootstrap is done.
        _state = EntryPointState::Initialized;
        // The systems refer to the container's services, so they go first when the game ends.
        Runtime::Current().AtShutdown(ShutdownStage::Game, [runner = _runner] {
            // The runner may already be gone by shutdown, hence the test.
            if (runner) {
                runner->Systems.reset();
                DestroyImmediate(runner->Object());
            }
        });
    };
    co_await launch->Scenario->Run(run);
    // Comes after the scenario has finished and before RunScenario calls Done on the context.
    held->Flush();
}

} // namespace kestrel::startup
