#pragma once

#include "ui/library/UILayoutComponents.h"
#include "ui/widgets/topbar/CurrencyBarWidget.h"
#include "ui/widgets/topbar/TopBarWidgets.h"

namespace kestrel::run {
struct SharedData;
} // namespace kestrel::run
namespace kestrel::economy {
class ISeasonPassService;
class IUnlockService;
} // namespace kestrel::economy

namespace kestrel::ui {

/// The top bar: the wallet, unless the screen beneath shows its own, and those progression bars that suit the
/// screens showing beneath it.
class ScreenMainTop final : public UIScreenOf<ScreenMainTop>, public IWithRefreshOnLayoutChange {
public:
    using Dependencies = Needs<run::SharedData&, economy::IUnlockService&, economy::ISeasonPassService&,
                               economy::IPlayerProgressionDataController&>;
    ScreenMainTop(run::SharedData& shared, economy::IUnlockService& unlockService,
                  economy::ISeasonPassService& seasonPassService,
                  economy::IPlayerProgressionDataController& progression)
        : _shared(shared),
          _unlockService(unlockService),
          _seasonPassService(seasonPassService),
          _progression(progression) {}
    /// The pattern in a template, which is only copied.
    ScreenMainTop() = default;

    [[nodiscard]] const Ref<ui::CurrencyBarWidget>& CurrencyBarWidget() const { return _currencyBarWidget; }

    void OnEnable() override;
    void OnDisable() override;
    void OnLayoutRefresh() override { Refresh(); }

    KESTREL_FIELDS_AFTER(UIScreen, _currencyBarWidget, _topBarWidget)

private:
    void Refresh();

    Ref<ui::CurrencyBarWidget> _currencyBarWidget;
    Ref<TopBarWidget> _topBarWidget;
    ServiceRef<run::SharedData> _shared;
    ServiceRef<economy::IUnlockService> _unlockService;
    ServiceRef<economy::ISeasonPassService> _seasonPassService;
    ServiceRef<economy::IPlayerProgressionDataController> _progression;
    bool _seasonShown = false;
    Subscription _walletChanges;
    Subscription _presentationChanges;
};

/// The wallet of the top bar, once the top bar is loaded.
class MainTopCurrencyBar final : public ITopCurrencyBar {
public:
    [[nodiscard]] Ref<ui::CurrencyBarWidget> Find(EcsWorld& ui) const override;
};

} // namespace kestrel::ui
