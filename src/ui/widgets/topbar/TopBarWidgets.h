#pragma once

#include "economy/currencies/IPlayerProgressionDataController.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/graphics/UIParticles.h"
#include "ui/widgets/counts/Interpolators.h"

// The parts of the top bar that follow the models of the progression data controller.

namespace kestrel::ui {

/// One currency counter. Its clip moves `NumberInterpolator.Blend`.
class CurrencyAnimator final : public Component {
public:
    void SetupCurrencyBasedOnUIProfileData(const economy::ProgressionModel& model);
    /// Its owner calls this every frame.
    void PerformUpdate();

    KESTREL_FIELDS(_label, _animation, _particles, _numberInterpolator)

private:
    Ref<Label> _label;
    Ref<Animation> _animation;
    Ref<UIParticles> _particles;
    NumberInterpolator _numberInterpolator;
    bool _shouldPerformInterpolation = false;
};

class TopBarWidget final : public Component {
public:
    using Dependencies = Needs<economy::IPlayerProgressionDataController&>;
    explicit TopBarWidget(economy::IPlayerProgressionDataController& playerProgressionDataController)
        : _playerProgressionDataController(playerProgressionDataController) {}
    /// The pattern in a template, which is only copied.
    TopBarWidget() = default;

    struct CurrencyData {
        gamedata::DataTag DataTag;
        Ref<CurrencyAnimator> currencyAnimator;
        KESTREL_FIELDS(DataTag, currencyAnimator)
    };
    struct ProgressionBarContent {
        gamedata::DataTag DataTag;
        Ref<SceneObject> Content;
        KESTREL_FIELDS(DataTag, Content)
    };

    /// Shows or hides the bar or the counter of `tag`; a tag with neither is ignored.
    void SetWidgetVisibility(DataTag tag, bool visibility);
    [[nodiscard]] const CurrencyData* TryGetCurrencyData(DataTag tag) const;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override { _models.Reset(); }

    KESTREL_FIELDS(_currencyData, _progressionBarContent)

private:
    std::vector<CurrencyData> _currencyData;
    std::vector<ProgressionBarContent> _progressionBarContent;
    ServiceRef<economy::IPlayerProgressionDataController> _playerProgressionDataController;
    Subscription _models;
};

/// A bar of experience or season points. Its "AddXPWithParticles" clip moves `NumberInterpolator.Blend`.
class ProgressionBarWidget final : public Component {
public:
    using Dependencies = Needs<economy::IPlayerProgressionDataController&>;
    explicit ProgressionBarWidget(economy::IPlayerProgressionDataController& playerProgressionDataController)
        : _playerProgressionDataController(playerProgressionDataController) {}
    /// The pattern in a template, which is only copied.
    ProgressionBarWidget() = default;

    void UpdateWidget(const economy::ProgressionModel& model);
    void SetProgressBarToMax(const std::string& maxText);
    void SetOverflowImageVisibility(bool visibility);

    void OnEnable() override;
    void Update() override;
    void OnDisable() override { _models.Reset(); }

    KESTREL_FIELDS(_dataTag, _levelLabel, _progressLabel, _additionLabel, _slider, _overflowImage, _numberInterpolator,
                   _animator, _particleSystem)

private:
    /// Returns the share of the bar that is filled.
    float Show(int value);

    DataTag _dataTag;
    Ref<Label> _levelLabel;
    Ref<Label> _progressLabel;
    Ref<Label> _additionLabel;
    Ref<Slider> _slider;
    Ref<Graphic> _overflowImage;
    NumberInterpolator _numberInterpolator;
    Ref<Animator> _animator;
    Ref<UIParticles> _particleSystem;
    bool _shouldPerformInterpolation = false;
    int _maxValue = 0;
    ServiceRef<economy::IPlayerProgressionDataController> _playerProgressionDataController;
    Subscription _models;
};

} // namespace kestrel::ui
