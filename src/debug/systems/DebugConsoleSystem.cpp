/*
 * Hangs a function that lists the build's details on the game's console bridge, takes it off at
 * the end, and in between copies the bridge's visibility into the shared record on every run.
 */
#include "debug/systems/DebugConsoleSystem.h"

namespace kestrel::debug {

void DebugConsoleSystem::PreInit(EcsSystems&) {
    TouchConsoleBridge::Instance().GameInfoProvider = MakeGameInfoProvider(_buildDetails);
}

void DebugConsoleSystem::Run(EcsSystems&) {
    _shared->Console.IsVisible = TouchConsoleBridge::Instance().IsConsoleVisible();
}

void DebugConsoleSystem::Destroy(EcsSystems&) {
    TouchConsoleBridge::Instance().GameInfoProvider = nullptr;
}

TouchConsoleBridge::InfoProvider DebugConsoleSystem::MakeGameInfoProvider(const core::BuildDetails& buildDetails) {
    // The details are captured by copy, so the function does not depend on the argument or the
    // system staying alive. A missing detail becomes an empty text, which keeps all six keys in
    // the list.
    return [details = buildDetails] {
        const auto text = [](const std::optional<std::string>& value) { return value.value_or(""); };
        // "identifer" is the key that consoles already read.
        return std::vector<std::pair<std::string, std::string>>{
            {"build.version", text(details.Version)},
            {"build.branch", text(details.Branch)},
            {"build.number", text(details.Number)},
            {"build.identifer", text(details.Identifier)},
            {"build.build_environment", text(details.BuildEnvironment)},
            {"build.client_environment", text(details.ClientEnvironment)},
        };
    };
}

} // namespace kestrel::debug
