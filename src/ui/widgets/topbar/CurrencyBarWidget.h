#pragma once

#include "core/container/DiContainer.h"
#include "engine/animation/Animator.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/graphics/Label.h"
#include "gamedata/DataTag.h"
#include "ui/localization/Localize.h"

namespace kestrel::engine {
class EcsWorld;
} // namespace kestrel::engine
namespace kestrel::profile {
class IPlayerLevelService;
class PlayerProfile;
} // namespace kestrel::profile

namespace kestrel::ui {

/// A row of currency counters and progression bars.
class CurrencyBarWidget final : public Component {
public:
    using Dependencies = Needs<profile::IPlayerLevelService&>;
    explicit CurrencyBarWidget(profile::IPlayerLevelService& levelService) : _levelService(levelService) {}
    /// The pattern in a template, which is only copied.
    CurrencyBarWidget() = default;

    struct CurrencyTuple {
        DataTag CurrencyTag;
        Ref<engine::Label> Label;
        Ref<UIRect> Anchor; ///< Where rewards fly to.
        KESTREL_FIELDS(CurrencyTag, Label, Anchor)
    };

    struct ProgressionTuple {
        DataTag StatTag;
        Ref<SceneObject> Root;
        Ref<Label> LevelLabel;
        Ref<Label> ProgressionLabel;
        Ref<Label> AdditionLabel;
        Ref<engine::Slider> Slider;
        Ref<UIRect> Anchor;
        std::string ProgressTrigger;
        std::string LevelUpTrigger;
        Ref<Graphic> ImageOverflow;
        LocalizationKey MaxProgressionText;
        int CachedLevel = 0; ///< A level that `UpdateCachedLevels` is yet to show; 0 is none.
        KESTREL_FIELDS(StatTag, Root, LevelLabel, ProgressionLabel, AdditionLabel, Slider, Anchor, ProgressTrigger,
                       LevelUpTrigger, ImageOverflow, MaxProgressionText)
    };

    [[nodiscard]] const Ref<engine::Animator>& Animator() const { return _animator; }
    /// Empty when the bar has no such counter.
    [[nodiscard]] Ref<UIRect> GetAnchor(DataTag tag) const;

    /// Shows the wallet, less rewards that are yet to be presented, and the player's experience.
    void UpdateWidget(profile::PlayerProfile& profile);
    void UpdateCurrency(DataTag currency, int value);
    /// `level` counts from 0, and a target of 0 marks the last level.
    void UpdateProgress(DataTag progression, int level, int current, int target, bool cacheLevel,
                        bool triggerAnimations, bool levelUpgrade);
    void UpdateCachedLevels();
    void ShowProgress(DataTag progression, int addition);
    void ShowProgressCurrency(DataTag tag, bool visibility);

    KESTREL_FIELDS(_currencyTuples, _progressionTuples, _animator)
    KESTREL_OPTIONAL(_animator)
    KESTREL_METHODS(&CurrencyBarWidget::UpdateCachedLevels)

private:
    std::vector<CurrencyTuple> _currencyTuples;
    std::vector<ProgressionTuple> _progressionTuples;
    Ref<engine::Animator> _animator;
    ServiceRef<profile::IPlayerLevelService> _levelService;
};

/// Finds the currency bar at the top of the menus, which widgets on the screens beneath it count into. The screens
/// implement it; a widget is below them and cannot name the top bar.
class ITopCurrencyBar {
public:
    virtual ~ITopCurrencyBar() = default;

    /// Null while the top bar is not loaded.
    [[nodiscard]] virtual Ref<CurrencyBarWidget> Find(EcsWorld& ui) const = 0;
};

} // namespace kestrel::ui
