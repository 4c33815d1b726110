#pragma once

#include "economy/shop/v2/ShopV2Models.h"
#include "engine/base/TimeSpan.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Label.h"
#include "ui/widgets/counts/TimerWidget.h"

#include <functional>

namespace kestrel::ui::shopv2 {

/// One product of the second shop: its icon, amount and cost, and while it waits for its refresh, a countdown. Its
/// two looks, `Available` and `Claimed`, are content; the claimed one decides whether a tap still reaches the shop.
class ShopProductWidget final : public Component {
public:
    enum class State { Claimed, Available };
    BOOST_DESCRIBE_NESTED_ENUM(State, Claimed, Available)

    struct StateLayoutAssets {
        ShopProductWidget::State State = State::Available;
        std::shared_ptr<engine::Sprite> Background;
        std::shared_ptr<engine::Sprite> CostBackground;
        bool HasBreadcrumbs = false;
        bool IsButtonEnabled = true;
        bool IsCostVisible = true;
        float IconOpacity = 1;
        KESTREL_FIELDS(State, Background, CostBackground, HasBreadcrumbs, IsButtonEnabled, IsCostVisible, IconOpacity)
    };

    using ClickAction = std::function<void(int productId, const Ref<ShopProductWidget>& widget)>;

    struct ShopProductWidgetContext {
        int Amount = 0;
        int ProductInfoId = 0;
        ClickAction OnShopProductClicked;
        economy::shopv2::CostInfoModel CostInfo;
        std::string DisplayedCost;
        bool ProductHasTimer = false;
        bool HasActiveTimer = false;
        int TimerId = 0;
        TimeSpan CurrentTimeSpan;
        int RefreshHour = 0;
        std::shared_ptr<engine::Sprite> Icon;
        bool IsOnline = false;
    };

    static constexpr std::string_view OfflineCost = "<sprite name=\"offline\">";

    /// Raised by the countdown's refresh, with the timer's key, for the shop to answer with `UpdateTimerWidget`.
    Signal<int, const Ref<ShopProductWidget>&> OnRefreshTimer;

    void ApplyContext(const ShopProductWidgetContext& context);
    void SetOfflineState();
    void SetOnlineState();
    /// Shows the countdown at `span` and the claimed look, and counts the timer as running from then on.
    void UpdateTimerWidget(TimeSpan span);
    void RefreshProductTimer();
    void UpdateVisualState(State state);
    void UpdateCostText(std::string_view cost);

    [[nodiscard]] State CurrentState() const { return _currentState; }
    [[nodiscard]] bool HasActiveTimer() const { return _hasActiveTimer; }
    [[nodiscard]] int TimerKey() const { return _timerHashId; }
    [[nodiscard]] int ProductId() const { return _productInfoId; }
    [[nodiscard]] TimeSpan CurrentTimeSpan() const { return _currentTimeSpan; }
    [[nodiscard]] std::string_view CostText() const { return _costText->Text(); }

    void OnEnable() override;
    void OnDisable() override;

    KESTREL_FIELDS(_amountText, _costText, _button, _backgroundImage, _itemImage, _costBackground, _timerWidget,
                   _stateLayouts)

private:
    [[nodiscard]] StateLayoutAssets LayoutOf(State state) const;

    Ref<Label> _amountText;
    Ref<Label> _costText;
    Ref<Button> _button;
    Ref<Image> _backgroundImage;
    Ref<Image> _itemImage;
    Ref<Image> _costBackground;
    Ref<TimerWidget> _timerWidget;
    std::vector<StateLayoutAssets> _stateLayouts;

    State _currentState = State::Available;
    TimeSpan _currentTimeSpan;
    ClickAction _onClick;
    std::string _displayedCost;
    int _timerHashId = 0;
    int _productInfoId = 0;
    bool _hasActiveTimer = false;
    Subscription _refresh;
    Subscription _click;
};

} // namespace kestrel::ui::shopv2
