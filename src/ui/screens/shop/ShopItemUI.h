#pragma once

#include "core/container/DiContainer.h"
#include "economy/shop/ShopCatalogue.h"
#include "engine/animation/Animator.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Label.h"
#include "engine/canvas/graphics/Panel.h"
#include "engine/scene/ComponentServices.h"

namespace kestrel::net {
class NetworkService;
}
namespace kestrel::profile {
class IProfileService;
class ITimerService;
} // namespace kestrel::profile

namespace kestrel::ui {
class IUISpritesProvider;
}

namespace kestrel::ui::shop {

/// The key of the words that say why a purchase at this price was refused: the coins or the keys that it lacks.
[[nodiscard]] std::string_view NotEnoughToPay(const economy::ShopItem::Cost& cost);

/// One item of the shop: its name and picture, its cost ("1,500" after the coin glyph, free, watch a video, or the
/// next step of a climbing price), a countdown while it cools down, and a look for each state. A tap is handed to the
/// screen, which buys; the cell itself buys nothing.
class ShopItemUI final : public Component {
public:
    enum class State { Item = 0, CurrencyProduct = 1, Free = 2, Disabled = 3, Claimed = 4, Available = 5 };
    BOOST_DESCRIBE_NESTED_ENUM(State, Item, CurrencyProduct, Free, Disabled, Claimed, Available)

    /// The look of one state.
    struct StateAssets {
        State State = State::Item;
        Color Background = Color::White; ///< The fill of the cell's panel.
        bool HasBreadcrumbs = false;
        bool IsButtonEnabled = true;
        float IconOpacity = 1;
        KESTREL_FIELDS(State, Background, HasBreadcrumbs, IsButtonEnabled, IconOpacity)
    };

    /// What the screen makes a cell with.
    struct Context {
        economy::ShopItem Item;
        economy::Category Category;
        bool IsDisabled = false; ///< The item needs an advert and the device is offline.
    };

    static constexpr AnimatorId s_notEnoughKeys = "NotEnoughKeys";
    static constexpr float TimerRefreshDelay = 0.95f;

    using Dependencies = Needs<const Context&, profile::ITimerService&, const net::NetworkService&,
                               profile::IProfileService&, const IUISpritesProvider&>;
    ShopItemUI(const Context& context, profile::ITimerService& timerService, const net::NetworkService& networkService,
               profile::IProfileService& profileService, const IUISpritesProvider& sprites);
    /// The pattern in a template, which is only copied.
    ShopItemUI() = default;

    Signal<const economy::ShopItem&, const economy::Category&, ShopItemUI&> OnButtonClickEvent;
    Signal<DataTag> OnInfoButtonClickEvent;

    void Awake() override;
    void Update() override;
    void OnDestroy() override { _clicks.clear(); }

    void Refresh();
    /// Tells why a tap was refused: the cooldown, or the currency that is short.
    void DisplayErrorText();
    /// A video box that is cooling down goes to the end of its row.
    void SortSiblingIndex();

    [[nodiscard]] const economy::ShopItem& Item() const { return _item; }
    [[nodiscard]] const economy::Category& Category() const { return _category; }
    [[nodiscard]] State CurrentState() const;
    [[nodiscard]] std::string CostText() const { return _costText ? _costText->Text() : std::string(); }

    KESTREL_FIELDS(_itemName, _costText, _errorMessageText, _timerText, _animator, _infoButton, _breadcrumb,
                   _backgroundImage, _itemImage, _button, _states, _disableTextColor)

private:
    void OnTapped();
    void UpdateTimer();
    void ApplyCostText();

    Ref<Label> _itemName;
    Ref<Label> _costText;
    Ref<Label> _errorMessageText;
    Ref<Label> _timerText;
    Ref<Animator> _animator;
    Ref<Button> _infoButton;
    Ref<SceneObject> _breadcrumb;
    Ref<Panel> _backgroundImage;
    Ref<Image> _itemImage;
    Ref<Button> _button;
    std::vector<StateAssets> _states;
    Color _disableTextColor{0.62f, 0.66f, 0.72f, 1};

    ServiceRef<profile::ITimerService> _timerService;
    ServiceRef<const net::NetworkService> _networkService;
    ServiceRef<profile::IProfileService> _profileService;
    ServiceRef<const IUISpritesProvider> _sprites;
    economy::ShopItem _item;
    economy::Category _category;
    bool _isDisabled = false;
    std::size_t _stateIndex = 0;
    bool _hasTimer = false;
    double _lastTimerRefreshedTime = 0;
    std::vector<Subscription> _clicks;
};

} // namespace kestrel::ui::shop
