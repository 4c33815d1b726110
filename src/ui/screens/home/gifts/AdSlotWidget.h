#pragma once

#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Label.h"
#include "engine/scene/ComponentServices.h"
#include "ui/screens/home/gifts/DailyAdRewardsPresenter.h"

namespace kestrel::ui {

class IUISpritesProvider;

/// One gift of the daily gifts: its picture and amount, and one of three faces: ready to be paid for with a video,
/// claimed (faded, with a tick), or offline. A tap on its button raises `ClaimAdSlot` with the slot's index.
class AdSlotWidget final : public Component {
public:
    enum class State { ReadyToClaim, Claimed, Offline };

    using Dependencies = Needs<const IUISpritesProvider&>;
    explicit AdSlotWidget(const IUISpritesProvider& spritesProvider) : _spritesProvider(spritesProvider) {}
    /// The pattern in a template, which is only copied.
    AdSlotWidget() = default;

    Signal<int> ClaimAdSlot;

    void ApplyContext(const AdSlotWidgetContext& context);
    void SetReadyToClaimState();
    void SetClaimedState();
    void SetOfflineState();
    void SetupToken(std::shared_ptr<Sprite> sprite, int amount);
    void SetupCurrency(int amount);

    [[nodiscard]] State CurrentState() const { return _state; }
    [[nodiscard]] int AdSlotIndex() const { return _adSlotIndex; }

    void OnEnable() override;
    void OnDisable() override;

    KESTREL_FIELDS(_claimRewardButton, _claimableBackground, _claimedBackground, _offlineBackground, _watchAdPanel,
                   _claimedPanel, _offlinePanel, _rewardImage, _tokenCounterPanel, _tokenIcon, _tokenAmount,
                   _currencyCounterPanel, _currencyAmount, _readyToClaimColor, _claimedColor)

private:
    void SetState(State state);

    Ref<Button> _claimRewardButton;
    Ref<SceneObject> _claimableBackground;
    Ref<SceneObject> _claimedBackground;
    Ref<SceneObject> _offlineBackground;
    Ref<SceneObject> _watchAdPanel;
    Ref<SceneObject> _claimedPanel;
    Ref<SceneObject> _offlinePanel;
    Ref<Image> _rewardImage;
    Ref<SceneObject> _tokenCounterPanel;
    Ref<Image> _tokenIcon;
    Ref<Label> _tokenAmount;
    Ref<SceneObject> _currencyCounterPanel;
    Ref<Label> _currencyAmount;
    Color _readyToClaimColor = Color(1, 1, 1, 1);
    Color _claimedColor = Color(1, 1, 1, 0.5f);

    ServiceRef<const IUISpritesProvider> _spritesProvider;
    int _adSlotIndex = 0;
    State _state = State::ReadyToClaim;
    Subscription _click;
};

} // namespace kestrel::ui
