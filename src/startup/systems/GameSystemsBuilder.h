#pragma once

#include "core/container/DiContainer.h"
#include "core/logging/Logs.h"
#include "debug/testlab/MetricTestlabWriter.h"
#include "debug/testlab/TestingMetricsSystem.h"
#include "run/flow/GameSystems.h"
#include "run/flow/IGameModeService.h"

namespace kestrel::startup {

struct GameReferences;
struct Services;

/// Extra systems. They are added with all their phases, after the builder's own of the same group.
class AdditiveSystems {
public:
    std::vector<EcsSystemPtr> Early;
    std::vector<EcsSystemPtr> Late;

    AdditiveSystems& AddToGameSystem(run::GameState state, EcsSystemPtr system) {
        _byState[state].push_back(std::move(system));
        return *this;
    }
    [[nodiscard]] std::vector<EcsSystemPtr> GetGameSystemsFor(run::GameState state) const {
        const auto found = _byState.find(state);
        return found == _byState.end() ? std::vector<EcsSystemPtr>() : found->second;
    }

private:
    std::map<run::GameState, std::vector<EcsSystemPtr>> _byState;
};

/// Decides which systems exist, in which state, with which configuration and in which order.
struct GameSystemsBuilder {
    Log Logger = Logs::Game();
    bool EnableDebugging = false;
    /// Shows the simple frame counter from the first frame, also without the rest of the debug tools.
    bool EnableFpsCounter = false;
    /// Without it the game goes from home to a run by itself.
    bool EnableMainMenu = true;
    bool EnablePlayerDeath = true;
    bool EnableInput = true;
    /// Leaves out the measurement that may lower the quality.
    bool EnableAutomatedTesting = false;
    startup::AdditiveSystems AdditiveSystems;
    std::optional<TimeSpan> TerminateRunAfterTime;
    std::optional<CancellationToken> TerminateRunOnCancel;
    /// With automated testing: what the measurement and the overlay call the test, where the samples go, how much is
    /// measured, and the state whose systems measure and end the test (a run, or home for a walk through the menus).
    std::optional<std::string> TestingLabel;
    std::shared_ptr<debug::MetricTestlabWriter> TestingResults;
    debug::TestingMetrics CollectMetrics = debug::TestingMetrics::None;
    run::GameState TestingState = run::GameState::Run;
    /// With automated testing, a test-lab run takes the place of the endless one.
    std::optional<run::TestlabGameModeSettings> TestlabSettings;

    /// Binds the services of the run into the container, which must outlive the systems.
    [[nodiscard]] std::shared_ptr<run::GameSystems>
    Build(DiContainer& container, const std::shared_ptr<Services>& services, const GameReferences& references) const;
};

} // namespace kestrel::startup
