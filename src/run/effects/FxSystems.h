#pragma once

#include "core/ecs/SystemPhases.h"
#include "core/pools/Pool.h"
#include "engine/assets/Assets.h"
#include "engine/ecs/Ecs.h"
#include "run/effects/FxConfig.h"
#include "run/effects/VfxComponent.h"

namespace kestrel::run {

struct SharedData;

/// Plays and stops the effects that were pushed onto characters during the frame.
class FxEventListenerSystem final : public IEcsLoadSystem, public IEcsRunSystem, public IEcsDestroySystem {
public:
    FxEventListenerSystem(Log log, std::shared_ptr<FxConfig> config);

    /// Loads the themes, and makes one instance of each of their visuals ahead of its first use.
    Task<> Load(EcsSystems& systems) override;
    void Run(EcsSystems& systems) override;
    void Destroy(EcsSystems& systems) override;

private:
    void PrewarmVfx(const VfxThemeConfig::VfxThemedReference& reference);
    void FindTheme(Entity entity, VfxComponent& character);
    void FxPlayEvent(VfxComponent& character, const FxEventObject& effect);
    /// False when the character lacks the attach point.
    bool SpawnVisual(VfxComponent& character, const FxEventObject& effect,
                     const VfxThemeConfig::VfxThemedReference& reference);
    static void FxStopEvent(VfxComponent& character, const FxEventObject& effect);

    Log _log;
    std::shared_ptr<FxConfig> _config;
    Pool _pool;
    std::vector<AssetHandle> _themeConfigs;
    EcsShared<SharedData> _shared{this};
    EcsFilter<VfxComponent, EventComponent<FxEvent>> _filter{this};
};

/// Gives the rider the effects of the frame's coins, board charges and board crashes.
class VfxPlayerSystem final : public IEcsRunSystem {
public:
    explicit VfxPlayerSystem(std::shared_ptr<FxConfig> fxConfig) : _config(std::move(fxConfig)) {}
    void Run(EcsSystems& systems) override;

private:
    std::shared_ptr<FxConfig> _config;
};

} // namespace kestrel::run
