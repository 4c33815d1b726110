#pragma once

#include "engine/animation/Animator.h"
#include "ui/screens/season/SeasonRewardWidgets.h"

namespace kestrel::ui {

/// One tier of the season: its number, its rail, and its premium and free rewards, each made from the template for
/// its kind of reward. A tap on a reward raises `OnClaimRewardEvent` with the tier and the track.
class SeasonTierWidget final : public Component {
public:
    struct Context {
        SeasonRewardWidgetContext premiumRewardContext;
        SeasonRewardWidgetContext freeRewardContext;
        int TierIndex = 0; ///< From 0.
        economy::SeasonTierState State{};
        bool HasPremium = false;
    };

    Signal<int, economy::SeasonTierRewardType> OnClaimRewardEvent;

    void ApplyContext(const Context& context);
    void Clear();

    [[nodiscard]] const Ref<SeasonRewardWidget>& GetRewardTemplate(DataTag rewardType) const;
    [[nodiscard]] const std::shared_ptr<Sprite>& GetTierSprite(economy::SeasonTierState state) const;
    [[nodiscard]] static float GetSliderValue(economy::SeasonTierState state);
    [[nodiscard]] static AnimatorId GetAnimatorTrigger(economy::SeasonTierState state);

    KESTREL_FIELDS(premiumRewardContent, freeRewardContent, _tierLevelLabel, _tierImage, _tierSlider, _lockedTierSprite,
                   _currentTierSprite, _unlockedTierSprite, _currencyRewardTemplate, _mysteryBoxRewardTemplate,
                   _riderUnlockRewardTemplate, _boardUnlockRewardTemplate, _animator)

    Ref<SceneObject> premiumRewardContent;
    Ref<SceneObject> freeRewardContent;

private:
    void InstantiateReward(const SeasonRewardWidgetContext& rewardContext, const Ref<SceneObject>& parent,
                           economy::SeasonTierRewardType type);
    void SetAnimatorTrigger(const Context& context);

    Ref<Label> _tierLevelLabel;
    Ref<Image> _tierImage;
    Ref<Slider> _tierSlider;
    std::shared_ptr<Sprite> _lockedTierSprite;
    std::shared_ptr<Sprite> _currentTierSprite;
    std::shared_ptr<Sprite> _unlockedTierSprite;
    Ref<SeasonRewardWidget> _currencyRewardTemplate;
    Ref<SeasonRewardWidget> _mysteryBoxRewardTemplate;
    Ref<SeasonRewardWidget> _riderUnlockRewardTemplate;
    Ref<SeasonRewardWidget> _boardUnlockRewardTemplate;
    Ref<Animator> _animator; ///< May be unset.

    int _index = 0;
    std::vector<Ref<SeasonRewardWidget>> _rewardWidgetInstances;
};

/// The bar toward the next tier, with the points as text and the number of the tier that it leads to.
class SeasonPassProgressBarWidget final : public Component {
public:
    struct Context {
        float ProgressNormalized = 0;
        std::string Text;
        std::string TierLabel;
    };

    void ApplyContext(const Context& context);

    KESTREL_FIELDS(_progressBar, _progressBarLabel, _nextTierLevelLabel)

private:
    Ref<Slider> _progressBar;
    Ref<Label> _progressBarLabel;
    Ref<Label> _nextTierLevelLabel;
};

} // namespace kestrel::ui
