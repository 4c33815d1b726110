#pragma once

#include "core/container/DiContainer.h"
#include "debug/testlab/ResultsStream.h"
#include "engine/assets/Asset.h"
#include "engine/tasks/Task.h"
#include "startup/GameReferences.h"
#include "startup/bootstrap/BootstrapTree.h"

namespace kestrel::run {
class GameSystemsRunner;
}

namespace kestrel::startup {

struct Services;

/// What a scenario plays with.
struct ScenarioRun {
    core::Log Logger;
    std::shared_ptr<Services> Services;
    DiContainer* Container = nullptr;
    GameReferences References;
    std::shared_ptr<debug::IResultsStream> Results;
    CancellationToken Token;
    /// Told as soon as the game's systems run.
    std::function<void(Ref<run::GameSystemsRunner>)> OnRunning;
};

/// One unattended test of the game: it builds the game's systems with test options, lets them run and ends when
/// they reach `Terminate`.
class Scenario : public Asset {
public:
    /// The game's references that the scenario plays with.
    [[nodiscard]] const AssetRef& GameReferencesConfig() const { return _gameReferencesConfig; }

    /// Fails as the game's systems do; a cancelled token ends the kinds that wait with it by a cancellation.
    virtual Task<> Run(std::shared_ptr<ScenarioRun> run) = 0;
    /// The start-up tree that the scenario needs in place of the short one, if any.
    [[nodiscard]] virtual std::optional<BootstrapNode> GetBootstrapSequence(DiContainer&,
                                                                            const std::shared_ptr<Services>&) const {
        return std::nullopt;
    }

    KESTREL_FIELDS(_gameReferencesConfig)

private:
    AssetRef _gameReferencesConfig;
};

/// The scenarios by name.
class ScenariosConfig final : public Asset {
public:
    struct Mapping {
        std::string Name;
        std::shared_ptr<startup::Scenario> Scenario;
        KESTREL_FIELDS(Name, Scenario)
    };

    /// The first of that name; null when there is none.
    [[nodiscard]] std::shared_ptr<startup::Scenario> GetScenario(std::string_view name) const;

    KESTREL_FIELDS(_mappings)

private:
    std::vector<Mapping> _mappings;
};

} // namespace kestrel::startup
