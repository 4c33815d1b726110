#pragma once

#include "economy/season/SeasonPassModel.h"
#include "engine/base/Signal.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Label.h"
#include "engine/canvas/graphics/Panel.h"

namespace kestrel::ui {

/// What a reward of a season tier shows: its icon, its state, its title, the base currency of its type (which picks
/// the template and the colours) and the track it sits on.
struct SeasonRewardWidgetContext {
    std::shared_ptr<Sprite> Sprite;
    economy::SeasonRewardState State{};
    std::string Title;
    DataTag RewardTypeDataTag;
    economy::SeasonTierRewardType Type{};
};

/// A part of a reward's template that follows the reward's context.
class ISeasonRewardWidgetComponent {
public:
    virtual ~ISeasonRewardWidgetComponent() = default;
    virtual void SetContext(const SeasonRewardWidgetContext& context) = 0;
};

/// One reward of a tier: locked, ready to claim (its button taps), or claimed. The other components of its object
/// that take a context are given each one after it.
class SeasonRewardWidget final : public Component {
public:
    using Context = SeasonRewardWidgetContext;

    Signal<> OnClickEvent;

    void SetContext(const Context& context);
    void SetState(economy::SeasonRewardState state);
    void SetLockedState() { SetState(economy::SeasonRewardState::Locked); }
    void SetAvailableState() { SetState(economy::SeasonRewardState::Available); }
    void SetClaimedState() { SetState(economy::SeasonRewardState::Claimed); }
    void OnClick() { OnClickEvent.Raise(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { _click.Reset(); }

    KESTREL_FIELDS(_icon, _button, _activeBackground, _inactiveBackground, _claimedIcon, _lockedImage, _availableIcon,
                   _premiumLockIcon, _freeLockIcon)

private:
    /// Once, whether or not the widget has woken before its first context.
    void CollectComponents();

    Ref<Image> _icon;
    Ref<Button> _button;
    Ref<SceneObject> _activeBackground;
    Ref<SceneObject> _inactiveBackground;
    Ref<SceneObject> _claimedIcon;
    Ref<Image> _lockedImage;
    Ref<SceneObject> _availableIcon;
    std::shared_ptr<Sprite> _premiumLockIcon;
    std::shared_ptr<Sprite> _freeLockIcon;

    std::vector<Ref<ISeasonRewardWidgetComponent>> _components;
    bool _collected = false;
    Subscription _click;
};

/// The colours of a coin or key reward, chosen by its base currency.
class SeasonCurrencyRewardWidget final : public Component, public ISeasonRewardWidgetComponent {
public:
    struct LayoutPreset {
        Color BackgroundColor = Color::White;
        Color ShineColor = Color::White;
        std::shared_ptr<Sprite> CurrencyIcon; ///< May be unset: the icon is then hidden.
        DataTag CurrencyDataTag;
        KESTREL_FIELDS(BackgroundColor, ShineColor, CurrencyIcon, CurrencyDataTag)
    };

    void SetContext(const SeasonRewardWidgetContext& context) override {
        SetLayout(GetLayoutPreset(context.RewardTypeDataTag));
    }
    /// The first preset of that currency, else the first of all; none when there are none.
    [[nodiscard]] const LayoutPreset* GetLayoutPreset(DataTag dataTag) const;
    void SetLayout(const LayoutPreset* layoutPreset);

    KESTREL_FIELDS(_layoutPresets, _buttonBackgroundImage, _buttonShineImage, _currencyIcon)

private:
    std::vector<LayoutPreset> _layoutPresets;
    Ref<Graphic> _buttonBackgroundImage;
    Ref<Graphic> _buttonShineImage;
    Ref<Image> _currencyIcon;
};

/// The reward's title: an amount, or the name of a rider or board.
class SeasonRewardLabelWidget final : public Component, public ISeasonRewardWidgetComponent {
public:
    void SetContext(const SeasonRewardWidgetContext& context) override { _label->SetText(context.Title); }

    KESTREL_FIELDS(_label)

private:
    Ref<Label> _label;
};

/// The backing of the free or the premium track.
class SeasonRewardTrackWidget final : public Component, public ISeasonRewardWidgetComponent {
public:
    void SetContext(const SeasonRewardWidgetContext& context) override;

    KESTREL_FIELDS(_backgroundImage, _freeRewardBackground, _premiumRewardBackground)

private:
    Ref<Image> _backgroundImage;
    std::shared_ptr<Sprite> _freeRewardBackground;
    std::shared_ptr<Sprite> _premiumRewardBackground;
};

/// The backing of a rider or board won.
class SeasonUnlockRewardWidget final : public Component, public ISeasonRewardWidgetComponent {
public:
    void SetContext(const SeasonRewardWidgetContext& context) override;

    KESTREL_FIELDS(_backgroundImage, _riderUnlockBackground, _boardUnlockBackground)

private:
    Ref<Image> _backgroundImage;
    std::shared_ptr<Sprite> _riderUnlockBackground;
    std::shared_ptr<Sprite> _boardUnlockBackground;
};

} // namespace kestrel::ui
