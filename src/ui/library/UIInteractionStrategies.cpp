/*
 * Maps each step of a scenario to an object that issues commands to the layouts. Most steps show
 * one main menu screen, and share a class that loads it on initialization, shows it on execution,
 * and hides and unloads it on termination. The others act on many screens at once, or do nothing.
 * The calls only queue commands on the screens, which UILayoutSystem carries out when it next
 * runs, so their effect is not visible at once.
 */
#include "ui/library/UIInteractionStrategies.h"

#include "core/logging/Logs.h"
#include "gamedata/DataTags.h"
#include "ui/library/UILayouts.h"

namespace kestrel::ui {
namespace {

// Looked up again for each call, so a strategy may be created before the layout is configured.
// Until then Get logs a warning and the commands have no effect.
UILayoutCommands MainMenu() {
    return UILayouts::Get(DataTags::Layouts::MainMenu);
}

class UnloadAllStrategy final : public IUiInteractionStrategy {
    void Execute() const override {
        // Covers every layout tag, configured or not; one without a layout costs a warning.
        // Screens still loading are passed over, because Unload acts only on loaded ones.
        for (const DataTag layout : DataTags::Layouts::Tags) {
            UILayouts::Get(layout).UnloadAll();
        }
    }
};

class HideAllStrategy final : public IUiInteractionStrategy {
    void Execute() const override {
        using namespace DataTags::Screens;
        // Only these screens are hidden. A tag that the main menu does not hold does no harm,
        // since Hide first checks that the screen is showing.
        for (const DataTag screen : {MainTop,
                                     OfflinePopup,
                                     PauseScreen,
                                     DistrictUnlockReward,
                                     Main,
                                     MainNavigation,
                                     MysteryBoxContents,
                                     MysteryBoxRewards,
                                     Popup,
                                     ScoreLadder,
                                     ScreenReward,
                                     ScreenShop,
                                     ScreenShopV2,
                                     DataTags::Screens::Settings,
                                     SettingsRequest,
                                     Spinner,
                                     RiderDetail,
                                     RiderSelection,
                                     RiderUnlockReward,
                                     Mailbox}) {
            MainMenu().Hide(screen);
        }
    }
};

class ShowStrategy final : public IUiInteractionStrategy {
public:
    explicit ShowStrategy(DataTag screen) : _screen(screen) {}

    // Starts the load early, so that the screen can be ready by the time Execute asks for it.
    void InitializeStrategy() const override { MainMenu().Load(_screen); }
    // Show starts the load itself if need be, so this works without InitializeStrategy too.
    void Execute() const override { MainMenu().Show(_screen); }
    void TerminateStrategy() const override {
        MainMenu().Hide(_screen);
        // With both commands pending, the layout system unloads first and discards the
        // deactivation, so the screen does not pass through Deactivate.
        MainMenu().Unload(_screen);
    }

private:
    DataTag _screen;
};

} // namespace

std::unique_ptr<IUiInteractionStrategy> UIInteractionStrategyHelper::GetInteractWithUIStrategy(StepType key) {
    switch (key) {
    case StepType::None:
        // The base class has empty methods, so callers can run this step like any other without a
        // null check.
        return std::make_unique<IUiInteractionStrategy>();
    case StepType::UnloadAll:
        return std::make_unique<UnloadAllStrategy>();
    case StepType::HideAll:
        return std::make_unique<HideAllStrategy>();
    case StepType::ShowMainMenu:
        return std::make_unique<ShowStrategy>(DataTags::Screens::Main);
    case StepType::ShowShop:
        return std::make_unique<ShowStrategy>(DataTags::Screens::ScreenShop);
    case StepType::ShowRiderLadder:
        return std::make_unique<ShowStrategy>(DataTags::Screens::ScoreLadder);
    case StepType::ShowRiderSelection:
        return std::make_unique<ShowStrategy>(DataTags::Screens::RiderSelection);
    case StepType::ShowNavBar:
        return std::make_unique<ShowStrategy>(DataTags::Screens::MainNavigation);
    }
    // Reached only by a value outside the enumeration, such as a number cast to StepType.
    Logs::UI().Error("Unsupported strategy detected. Returning null");
    return nullptr;
}

} // namespace kestrel::ui
