#pragma once

#include "core/build/BuildDetails.h"
#include "core/container/DiContainer.h"
#include "engine/base/Runtime.h"
#include "engine/ecs/Ecs.h"
#include "run/flow/SharedData.h"

namespace kestrel::debug {

/// Where an on-device console would plug in: it is given the build's details, and tells the game whether it covers
/// the screen, so that home does not start a run beneath it. This build has no console, so it is never visible.
class TouchConsoleBridge {
public:
    using InfoProvider = std::function<std::vector<std::pair<std::string, std::string>>()>;

    /// The current game's bridge.
    [[nodiscard]] static TouchConsoleBridge& Instance() { return PerGame<TouchConsoleBridge>(); }

    InfoProvider GameInfoProvider;
    [[nodiscard]] bool IsConsoleVisible() const { return false; }
};

/// Hands the console the build's details, and copies its visibility into the shared record every frame.
class DebugConsoleSystem final : public IEcsPreInitSystem, public IEcsRunSystem, public IEcsDestroySystem {
public:
    using Dependencies = Needs<const core::BuildDetails&>;
    explicit DebugConsoleSystem(const core::BuildDetails& buildDetails) : _buildDetails(buildDetails) {}

    void PreInit(EcsSystems&) override;
    void Run(EcsSystems&) override;
    void Destroy(EcsSystems&) override;

    /// Each call gives a new list of the six "build." pairs.
    [[nodiscard]] static TouchConsoleBridge::InfoProvider MakeGameInfoProvider(const core::BuildDetails& buildDetails);

private:
    core::BuildDetails _buildDetails;
    EcsShared<run::SharedData> _shared{this};
};

} // namespace kestrel::debug
