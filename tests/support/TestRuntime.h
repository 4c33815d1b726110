#pragma once

#include "engine/base/EngineLog.h"
#include "engine/base/Runtime.h"
#include "support/TestFolders.h"

namespace kestrel {

/// An empty game for one test: its own data folder, frames on demand, and a record of the log.
/// Declare it before whatever uses it.
class TestRuntime {
public:
    /// `dataFolder` lets a second game find the files of the first.
    explicit TestRuntime(const std::filesystem::path& dataFolder = {});

    void Step(int frames = 1, double seconds = 1.0 / 60);
    /// Steps until `done`; false if that takes more than `maxFrames`.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600);

    /// The texts of all lines, and of the error and exception lines only.
    [[nodiscard]] std::vector<std::string> Lines() const;
    [[nodiscard]] std::vector<std::string> Errors() const;

private:
    TempFolder _folder;
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
    std::vector<std::string> _errors;
    Runtime _runtime;
};

} // namespace kestrel
