#pragma once

#include "core/ecs/SystemPhases.h"
#include "net/assets/AssetGroups.h"
#include "run/flow/GameIntent.h"
#include "run/flow/SharedData.h"
#include "run/looks/GlobalShaderHelper.h"
#include "run/looks/GlobalShaderState.h"

namespace kestrel::engine {
class TypeRegistry;
}

namespace kestrel::run {

/// Loads the table of looks and makes the light, whose shadows fall on the track's colliders.
class GlobalShaderPreloadSystem final : public IEcsLoadSystem, public IEcsDestroySystem {
public:
    explicit GlobalShaderPreloadSystem(AssetRef mapping) : _mapping(std::move(mapping)) {}

    Task<> Load(EcsSystems&) override;
    void Destroy(EcsSystems&) override;

private:
    AssetRef _mapping;
    net::AssetDependencyGroup _assets;
    Ref<SceneObject> _root;
    EcsSingleton<GlobalShaderState> _state{this};
};

/// Runs the blends, and writes the look to the shaders whenever it has changed.
class GlobalShaderSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems&) override;

private:
    EcsShared<SharedData> _shared{this};
    EcsSingleton<GlobalShaderState> _state{this};
    GlobalShaderHelper _looks{this};
    bool _picturesPrefetched = false;
};

/// Switches to the menu's look each time the home screen's run becomes ready.
class HomeGlobalShaderBlendSystem final : public IEcsInitSystem, public IEcsRunSystem, public IEcsDestroySystem {
public:
    struct State {
        bool Fired = false;
    };

    void Init(EcsSystems&) override { _state.Set({}); }
    void Run(EcsSystems&) override;
    void Destroy(EcsSystems&) override { _state.Clear(); }

private:
    EcsSingleton<State> _state{this};
    EcsSingleton<GameIntent> _intent{this};
    GlobalShaderHelper _looks{this};
};

class ConfigureBendSystem final : public IEcsInitSystem {
public:
    explicit ConfigureBendSystem(float bendIntensityValue) : _intensity(bendIntensityValue) {}

    void Init(EcsSystems&) override;

private:
    float _intensity;
};

void RegisterLookTypes(TypeRegistry& types);

} // namespace kestrel::run
