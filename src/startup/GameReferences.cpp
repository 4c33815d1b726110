#include "startup/GameReferences.h"

#include "engine/assets/Assets.h"

namespace kestrel::startup {

void GameReferencesConfig::OnLoaded() {
    auto require = [](std::string_view name, const auto& reference) {
        if (!reference) {
            throw ContentException(fmt::format("references.{} is not set", name));
        }
    };
    References.Describe(require);
}

Task<GameReferences> GameReferencesConfig::LoadReferences(AssetRef reference) {
    const AssetHandle handle = PerGame<Assets>().LoadAsync<GameReferencesConfig>(reference.Address);
    co_await handle.Done();
    if (!handle.Succeeded()) {
        std::rethrow_exception(handle.Error());
    }
    // Bound into the container for the whole game: a bundle over any of their files waits for the next start.
    PerGame<Assets>().Keep(*handle.Result());
    co_return handle.Result<GameReferencesConfig>()->References;
}

} // namespace kestrel::startup
