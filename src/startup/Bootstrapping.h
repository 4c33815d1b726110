#pragma once

#include "core/container/DiContainer.h"
#include "startup/bootstrap/BootstrapTree.h"

namespace kestrel::startup {

struct GameReferences;
struct Services;

/// The game's start-up, as trees of steps.
struct Bootstrapping {
    [[nodiscard]] static BootstrapNode MakeDefaultSequence(DiContainer& container,
                                                           const std::shared_ptr<Services>& services,
                                                           const GameReferences& references, bool enableDebugging);
    /// Only as far as the game data, without the network.
    [[nodiscard]] static BootstrapNode MakeLightweightSequence(DiContainer& container);
};

} // namespace kestrel::startup
