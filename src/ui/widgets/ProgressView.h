#pragma once

#include "engine/canvas/graphics/UIParticles.h"
#include "ui/widgets/CurrencyBarWidget.h"
#include "ui/widgets/Interpolators.h"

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
class ProgressView final : public Component, public IInjectable {
public:
    /// Call it before the experience is credited.
    void UpdateInterpolator(int newXP);
    void ShowProgress();
    void PlayParticles();

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void InjectMembers(Injector& injector) override;

    KESTREL_FIELDS(_levelInterpolator, _paticleTransform)
    KESTREL_METHODS(&ProgressView::ShowProgress, &ProgressView::PlayParticles)

private:
    void Count(int newXP);
    void FindCurrencyBar();

    ProgressionInterpolator _levelInterpolator;
    Ref<UIRect> _paticleTransform;
    EcsWorlds* _worlds = nullptr;
    profile::IProfileService* _profileService = nullptr;
    UiFxConfig* _uiFxConfig = nullptr;
    ITopCurrencyBar* _topBar = nullptr;
    profile::IPlayerLevelService* _levelService = nullptr;
    Ref<RewardParticleReferences> _rewardParticle;
    Ref<CurrencyBarWidget> _currencyBarWidget;
    int _progress = 0;
    bool _interpolatorEnabled = false;
    bool _interpolatorFinished = false;
};

} // namespace kestrel::ui
