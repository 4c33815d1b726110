/*
 * Draws one reward of a tier and reports taps on it. The main widget sets its own icon, lock and
 * state, then hands the same context to the components collected from its object, each of which
 * draws its own part, such as the currency's colours or the track's backing. Taps reach listeners
 * only while the widget is enabled.
 */
#include "ui/screens/season/SeasonRewardWidgets.h"

#include "engine/scene/SceneObject.h"
#include "gamedata/DataTags.h"

namespace kestrel::ui {

using economy::SeasonRewardState;

void SeasonRewardWidget::Awake() {
    CollectComponents();
}

void SeasonRewardWidget::CollectComponents() {
    if (!_collected) {
        _components = Object().GetComponents<ISeasonRewardWidgetComponent>();
        _collected = true;
    }
}

void SeasonRewardWidget::SetContext(const Context& context) {
    _icon->Sprite = context.Sprite;
    // Chosen whatever the state; SetState decides whether the lock is seen.
    _lockedImage->Sprite = context.Type == economy::SeasonTierRewardType::Premium ? _premiumLockIcon : _freeLockIcon;
    SetState(context.State);
    CollectComponents();
    for (const Ref<ISeasonRewardWidgetComponent>& component : _components) {
        component->SetContext(context);
    }
}

void SeasonRewardWidget::SetState(SeasonRewardState state) {
    // A locked reward keeps the active background and differs from an available one by its lock
    // and its dead button; only a claimed one changes to the inactive background.
    _button->Interactable = state == SeasonRewardState::Available;
    _claimedIcon->SetActive(state == SeasonRewardState::Claimed);
    _lockedImage->Object().SetActive(state == SeasonRewardState::Locked);
    _availableIcon->SetActive(state == SeasonRewardState::Available);
    _activeBackground->SetActive(state != SeasonRewardState::Claimed);
    _inactiveBackground->SetActive(state == SeasonRewardState::Claimed);
}

void SeasonRewardWidget::OnEnable() {
    // OnDisable resets this subscription, so enabling the widget again does not make one tap count
    // twice.
    _click = _button->Clicked.Subscribe([this] { OnClick(); });
}

// The pointer leads into the preset list itself, so it holds only as long as that list is
// unchanged.
const SeasonCurrencyRewardWidget::LayoutPreset* SeasonCurrencyRewardWidget::GetLayoutPreset(DataTag dataTag) const {
    const auto found = std::ranges::find(_layoutPresets, dataTag, &LayoutPreset::CurrencyDataTag);
    return found != _layoutPresets.end() ? &*found : _layoutPresets.empty() ? nullptr : &_layoutPresets.front();
}

void SeasonCurrencyRewardWidget::SetLayout(const LayoutPreset* layoutPreset) {
    if (!layoutPreset) {
        return;
    }
    _buttonBackgroundImage->Tint = layoutPreset->BackgroundColor;
    _buttonShineImage->Tint = layoutPreset->ShineColor;
    _currencyIcon->Sprite = layoutPreset->CurrencyIcon;
    _currencyIcon->Object().SetActive(layoutPreset->CurrencyIcon != nullptr);
}

void SeasonRewardTrackWidget::SetContext(const SeasonRewardWidgetContext& context) {
    _backgroundImage->Sprite =
        context.Type == economy::SeasonTierRewardType::Free ? _freeRewardBackground : _premiumRewardBackground;
}

void SeasonUnlockRewardWidget::SetContext(const SeasonRewardWidgetContext& context) {
    // Any other type leaves the backing as it was.
    if (context.RewardTypeDataTag == DataTags::Currencies::BoardUnlock) {
        _backgroundImage->Sprite = _boardUnlockBackground;
    } else if (context.RewardTypeDataTag == DataTags::Currencies::RiderUnlock) {
        _backgroundImage->Sprite = _riderUnlockBackground;
    }
}

} // namespace kestrel::ui
