/*
 * Finds a named world by a linear search in list order, so the first of two equal names wins.
 */
#include "core/ecs/EcsWorlds.h"

#include "engine/base/Exception.h"

namespace kestrel::core {

engine::EcsWorld& EcsWorlds::ByName(std::string_view name) const {
    for (const auto& [worldName, world] : _additionalWorlds) {
        if (worldName == name) {
            return *world;
        }
    }
    throw engine::Exception(fmt::format("No world with name: {}", name));
}

} // namespace kestrel::core
