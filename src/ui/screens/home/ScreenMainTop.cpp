#include "ui/screens/home/ScreenMainTop.h"

#include "core/features/FeatureFlags.h"
#include "economy/currencies/IPlayerProgressionDataController.h"
#include "economy/rewards/CurrencyPresenter.h"
#include "economy/season/SeasonPassService.h"
#include "economy/unlocks/UnlockService.h"
#include "gamedata/DataTags.h"
#include "profile/PlayerProfile.h"
#include "run/flow/SharedData.h"
#include "run/timeline/TimelineEvents.h"

namespace kestrel::ui {

namespace Screens = DataTags::Screens;

void ScreenMainTop::OnEnable() {
    Refresh();
    _shared->TimelineEvents.Push(
        run::AddTimelineAnimatorEvent{DataTags::Animation::TopBarWidget, _currencyBarWidget->Animator()});
    _walletChanges = _shared->Profile->CurrencyProfile().OnCurrencyUpdatedEvent.Subscribe([this] { Refresh(); });
    _presentationChanges = economy::CurrencyPresenter::OnPresentationChanged().Subscribe([this] { Refresh(); });
}

void ScreenMainTop::OnDisable() {
    _shared->TimelineEvents.Push(run::RemoveTimelineAnimatorEvent{DataTags::Animation::TopBarWidget});
    _walletChanges.Reset();
    _presentationChanges.Reset();
    _seasonShown = false;
}

void ScreenMainTop::Refresh() {
    const UILayoutCommands menu = UILayouts::Get(DataTags::Layouts::MainMenu);
    const auto anyShowing = [&](auto... screens) { return (menu.IsShowing(screens) || ...); };

    // The ladders, the level-up screen and the home screen show the level themselves. Home counts only while it lies
    // right beneath the bar: the trials, say, may be opened over it (after a trial run) or in its place (by the tab),
    // and show the level alike.
    const bool experience = !anyShowing(Screens::ScreenPlayerLadder, Screens::ScoreLadder, Screens::LevelUp) &&
                            !menu.IsShowingRightBeneath(Screens::Main, Screens::MainTop);
    const bool seasonPoints = menu.IsShowing(Screens::Missions) && FeatureFlags::IsEnabled(Feature::SeasonPass) &&
                              _unlockService->IsUnlocked(DataTags::UnlockEntries::SeasonPass) &&
                              _seasonPassService->TryGetModel();

    _currencyBarWidget->UpdateWidget(*_shared->Profile);
    _topBarWidget->SetWidgetVisibility(DataTags::Currencies::XP, experience);
    _topBarWidget->SetWidgetVisibility(DataTags::Currencies::SeasonPoint, seasonPoints);
    // The shop shows the wallet beside its title, where a purchase changes it; a screen opened over the shop (the
    // rider of a won board, say) is not the shop, and has the wallet here.
    const bool wallet = !menu.IsShowingRightBeneath(Screens::ScreenShop, Screens::MainTop);
    for (const DataTag currency : {DataTags::Currencies::Coin, DataTags::Currencies::Key}) {
        _topBarWidget->SetWidgetVisibility(currency, wallet);
    }
    // The season's bar hears of points only as they are added: as it comes into view, it is told where they stand.
    if (seasonPoints && !std::exchange(_seasonShown, true)) {
        _progression->UpdateAllPlayerProgressionData();
    }
    _seasonShown = seasonPoints;
}

Ref<ui::CurrencyBarWidget> MainTopCurrencyBar::Find(EcsWorld& ui) const {
    const auto& topBar = ui.FirstComponentOrFallback<UIScreenInstance<ScreenMainTop>>().Screen;
    return topBar ? topBar->CurrencyBarWidget() : nullptr;
}

} // namespace kestrel::ui
