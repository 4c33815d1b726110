/*
 * Overlays one set of scenario settings on another and looks up a scenario by its number.
 */
#include "debug/testlab/TestlabSettings.h"

#include "engine/base/Exception.h"

#include <algorithm>
#include <cctype>

namespace kestrel::debug {

void TestlabSettings::MergeSettings(const TestlabSettings& other) {
    if (other.DefaultEditorScenarioIndex != 0) {
        DefaultEditorScenarioIndex = other.DefaultEditorScenarioIndex;
    }
    // An empty scene also counts as blank here. The unsigned char matters because isspace is
    // undefined for negative values.
    if (!std::ranges::all_of(other.MainScene, [](unsigned char c) { return std::isspace(c) != 0; })) {
        MainScene = other.MainScene;
    }
    if (!other.Scenarios.empty()) {
        // The list is replaced as a whole; scenarios of the two lists are not combined.
        Scenarios = other.Scenarios;
    }
}

const TestlabScenario& Testlab::GetScenarioFromSettings(const TestlabSettings& settings, int scenarioIndex) {
    if (scenarioIndex < 1) {
        throw ArgumentOutOfRangeException("Scenario index has to be bigger than 0");
    }
    if (scenarioIndex > std::ssize(settings.Scenarios)) {
        throw ArgumentOutOfRangeException("The Scenario index is out of range");
    }
    // With three scenarios, 1 to 3 pass the checks and become indices 0 to 2. The reference points
    // into the settings, so they must outlive it.
    return settings.Scenarios[static_cast<std::size_t>(scenarioIndex - 1)];
}

} // namespace kestrel::debug
