/*
 * Sets up a game for one test, with its own folders and a recording log hook, and runs its frames
 * when asked.
 */
#include "support/TestRuntime.h"

#include "engine/base/Application.h"
#include "engine/base/FrameLoop.h"

namespace kestrel {

TestRuntime::TestRuntime(const std::filesystem::path& dataFolder) {
    Application& application = PerGame<Application>();
    application.DataFolder = dataFolder.empty() ? _folder.Path() : dataFolder;
    application.CacheFolder = application.DataFolder / "cache";
    application.PackageFolder = BinFolder() / "package";
    // The hook keeps `this`. `_runtime` is the last member and so is destroyed first, while the
    // mutex and both lists still stand.
    PerGame<EngineLog>().AddHook([this](LogType type, std::string_view, std::string_view text) {
        const std::lock_guard lock(_mutex);
        _lines.emplace_back(text);
        // This leans on the order of LogType: whatever ranks from Error upwards counts as an
        // error.
        if (type >= LogType::Error) {
            _errors.emplace_back(text);
        }
    });
}

void TestRuntime::Step(int frames, double seconds) {
    while (frames-- > 0) {
        PerGame<FrameLoop>().RunFrame(seconds);
    }
}

bool TestRuntime::StepUntil(const std::function<bool()>& done, int maxFrames) {
    // A condition that already holds runs no frame. After the last frame it is asked twice, here
    // and in the return, so `done` must bear repeated calls.
    while (!done() && maxFrames-- > 0) {
        Step();
    }
    return done();
}

std::vector<std::string> TestRuntime::Lines() const {
    const std::lock_guard lock(_mutex);
    return _lines;
}

std::vector<std::string> TestRuntime::Errors() const {
    const std::lock_guard lock(_mutex);
    return _errors;
}

} // namespace kestrel
