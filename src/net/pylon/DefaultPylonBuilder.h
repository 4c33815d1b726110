#pragma once

#include "net/pylon/DefaultPylonService.h"
#include "net/pylon/DefaultPylonSettings.h"

namespace kestrel::net {

enum class GamedataSources { Packaged = 1, Remote = 2, All = 3 };

enum class GamedataStorage {
    Persistent,
    Ephemeral, ///< In a new folder of the cache for every client built.
    None,      ///< Manifests and game data are not kept at all.
};

/// What the layers above the network lend to the client.
struct PylonHooks {
    DefaultGamedataManager::PullCallback OnFilePulled;
    GamedataCheck Check;
};

struct DefaultPylonBuilder {
    /// Without `baseDataPath` the files go under the game's data folder.
    [[nodiscard]] static std::shared_ptr<DefaultPylonService>
    FromSettings(const DefaultPylonSettings& settings, Log logger, std::shared_ptr<IHttpRequester> requester,
                 std::optional<std::string> baseDataPath, GamedataSources sources, GamedataStorage storage,
                 PylonHooks hooks = {});
};

} // namespace kestrel::net
