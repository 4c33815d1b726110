#pragma once

#include "debug/testlab/TestlabContext.h"
#include "debug/testlab/TestlabSettings.h"
#include "startup/testlab/Scenario.h"

namespace kestrel::startup {

/// A test scenario that the command line asked for, found and ready to play.
struct ScenarioLaunch {
    std::shared_ptr<debug::ITestlabContext> Context;
    debug::TestlabScenario Entry;
    std::shared_ptr<startup::Scenario> Scenario;

    /// The scenario of that number in the test-lab settings, with its results file created or emptied. Throws an
    /// Exception whose message is one line for whoever started the test: for a number that is not one of the list, a
    /// name that the scenario configuration lacks, or a file that cannot be written.
    [[nodiscard]] static std::shared_ptr<ScenarioLaunch> Prepare(std::string_view number,
                                                                 const std::filesystem::path& results);
};

} // namespace kestrel::startup
