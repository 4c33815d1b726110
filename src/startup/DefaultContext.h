#pragma once

#include "core/container/DiContainer.h"

namespace kestrel::startup {

struct GameReferences;

/// The root of the application's containers. It holds something that works for every service: storages in memory,
/// empty game data, and null objects for whatever needs the network. Start-up binds the real ones in a child.
class DefaultContext final : public Context {
public:
    /// Once only.
    void InstallBindings(const GameReferences& references);
};

} // namespace kestrel::startup
