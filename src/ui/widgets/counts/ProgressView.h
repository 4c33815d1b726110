#pragma once

#include "engine/canvas/graphics/UIParticles.h"
#include "ui/widgets/counts/Interpolators.h"
#include "ui/widgets/topbar/CurrencyBarWidget.h"

namespace kestrel::core {
class EcsWorlds;
}
namespace kestrel::profile {
class IProfileService;
}

namespace kestrel::ui {

/// The root of the template of particles that fly into a counter.
class RewardParticleReferences final : public Component {
public:
    Ref<UIParticles> Particle;
    Ref<UIRect> Anchor; ///< Where they fly to.
    KESTREL_FIELDS(Particle, Anchor)
};

struct UiFxConfig : Asset {
    Ref<ui::RewardParticleReferences> RewardParticleReferences;
    KESTREL_FIELDS(RewardParticleReferences)
};

/// Counts a run's experience up on the top bar. The screen's clip moves `LevelInterpolator.Blend`, and calls
/// `ShowProgress` and `PlayParticles`.
class ProgressView final : public Component {
public:
    using Dependencies =
        Needs<EcsWorlds&, UiFxConfig&, ITopCurrencyBar&, profile::IProfileService&, profile::IPlayerLevelService&>;
    ProgressView(EcsWorlds& worlds, UiFxConfig& uiFxConfig, ITopCurrencyBar& topBar,
                 profile::IProfileService& profileService, profile::IPlayerLevelService& levelService)
        : _worlds(worlds),
          _profileService(profileService),
          _uiFxConfig(uiFxConfig),
          _topBar(topBar),
          _levelService(levelService) {}
    /// The pattern in a template, which is only copied.
    ProgressView() = default;

    /// Call it before the experience is credited.
    void UpdateInterpolator(int newXP);
    /// The same for experience that has been credited already: counts from what the player had before it.
    void UpdateInterpolatorCredited(int earnedXP);
    void ShowProgress();
    void PlayParticles();

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    KESTREL_FIELDS(_levelInterpolator, _paticleTransform)
    KESTREL_METHODS(&ProgressView::ShowProgress, &ProgressView::PlayParticles)

private:
    void Count(int newXP);
    void FindCurrencyBar();

    ProgressionInterpolator _levelInterpolator;
    Ref<UIRect> _paticleTransform;
    ServiceRef<EcsWorlds> _worlds;
    ServiceRef<profile::IProfileService> _profileService;
    ServiceRef<UiFxConfig> _uiFxConfig;
    ServiceRef<ITopCurrencyBar> _topBar;
    ServiceRef<profile::IPlayerLevelService> _levelService;
    Ref<RewardParticleReferences> _rewardParticle;
    Ref<CurrencyBarWidget> _currencyBarWidget;
    int _progress = 0;
    bool _interpolatorEnabled = false;
    bool _interpolatorFinished = false;
};

} // namespace kestrel::ui
