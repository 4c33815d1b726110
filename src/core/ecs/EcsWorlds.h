#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrel::engine {
class EcsWorld;
}

namespace kestrel::core {

/// The default world and the named ones. Copies share the worlds.
class EcsWorlds {
public:
    using Named = std::vector<std::pair<std::string, std::shared_ptr<engine::EcsWorld>>>;

    explicit EcsWorlds(std::shared_ptr<engine::EcsWorld> defaultWorld, Named additionalWorlds = {})
        : _defaultWorld(std::move(defaultWorld)), _additionalWorlds(std::move(additionalWorlds)) {}

    [[nodiscard]] engine::EcsWorld& Default() const { return *_defaultWorld; }
    [[nodiscard]] const Named& AdditionalWorlds() const { return _additionalWorlds; }
    /// Searches the named worlds only, and throws for an unknown name.
    [[nodiscard]] engine::EcsWorld& ByName(std::string_view name) const;

private:
    std::shared_ptr<engine::EcsWorld> _defaultWorld;
    Named _additionalWorlds;
};

} // namespace kestrel::core
