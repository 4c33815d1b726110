#pragma once

#include "core/ecs/SystemPhases.h"
#include "net/assets/AssetGroups.h"

namespace kestrel::net {

/// Loads sprite atlases into a scope before its game state begins.
class AssetScopeLoadAtlasesSystem final : public IEcsLoadSystem {
public:
    AssetScopeLoadAtlasesSystem(std::shared_ptr<AssetScope> scope, std::vector<AssetRef> atlases)
        : _scope(std::move(scope)), _atlases(std::move(atlases)) {}

    Task<> Load(EcsSystems&) override { return _scope->Load(_atlases); }

private:
    std::shared_ptr<AssetScope> _scope;
    std::vector<AssetRef> _atlases;
};

/// Empties a scope when its game state ends.
class AssetScopeDropSystem final : public IEcsDestroySystem {
public:
    explicit AssetScopeDropSystem(std::shared_ptr<AssetScope> scope) : _scope(std::move(scope)) {}

    void Destroy(EcsSystems&) override { _scope->Drop(); }

private:
    std::shared_ptr<AssetScope> _scope;
};

} // namespace kestrel::net
