#pragma once

#include "engine/base/Fields.h"

#include <string>
#include <vector>

namespace kestrel::debug {

/// One scenario of the list: `Name` is the key under which the scenario configuration holds it.
struct TestlabScenario {
    std::string Label; ///< A title for people.
    std::string Name;
    KESTREL_FIELDS(Label, Name)

    bool operator==(const TestlabScenario&) const = default;
};

/// The scenarios that a test run can be asked for, numbered from 1 in the order of the list.
struct TestlabSettings {
    static constexpr std::string_view SettingsId = "com.vorn.build.testlab";

    std::string MainScene;              ///< Not read by the game.
    int DefaultEditorScenarioIndex = 0; ///< Not read by the game.
    std::vector<TestlabScenario> Scenarios;
    KESTREL_FIELDS(MainScene, DefaultEditorScenarioIndex, Scenarios)

    /// Takes each value of `other` that it gives: a number other than 0, a scene that is not blank, a list that is
    /// not empty.
    void MergeSettings(const TestlabSettings& other);
};

namespace Testlab {
/// The scenario of that number, counted from 1. Throws ArgumentOutOfRangeException, whose message is one line for
/// whoever started the test, for a number outside the list.
[[nodiscard]] const TestlabScenario& GetScenarioFromSettings(const TestlabSettings& settings, int scenarioIndex);
} // namespace Testlab

} // namespace kestrel::debug
