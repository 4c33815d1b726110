/*
 * Sets out the screens of the main menu and of a run as ordered tables of layers, pairing each
 * screen's tag with its template from UIReferencesConfig. GetLayout picks a table by its tag and
 * then drops the screens that have no template. The order of the layers, and of the screens within
 * them, matters: UILayouts::Configure turns both positions into weights, and
 * UILayoutSystem::Refresh combines these into the height that decides which screen covers which.
 */
#include "ui/library/Layouts.h"

#include "gamedata/DataTags.h"

namespace kestrel::ui {
namespace {

namespace Screens = DataTags::Screens;
using Layers = std::vector<UILayouts::Configuration::Layer>;

// Weight of a layout's first layer. Configure gives each further layer one more, so the main
// menu's eight layers run from 100 for background to 107 for popup.
constexpr int LayoutWeight = 100;
// Becomes the layer's Blockable flag: an active screen in such a layer makes lighter ones count as
// covered in IsShownAndVisible.
constexpr bool Blocks = true;
// Screens of such a layer can be active above another screen without making it count as covered.
constexpr bool Overlays = false;

// Layers go from back to front, so moving one changes what it covers.
Layers MainMenuLayers(const UIReferencesConfig& references) {
    return {
        {"background",
         Blocks,
         {{Screens::Main, references.MainScreen},
          {Screens::ScreenShop, references.ShopScreen},
          {Screens::ScreenShopV2, references.ShopV2Screen},
          {Screens::RiderSelection, references.RiderCollectionScreen},
          {Screens::Missions, references.MissionsScreen},
          {Screens::Trials, references.TrialsScreen}}},
        {"navigation", Overlays, {{Screens::MainNavigation, references.MainNavigationScreen}}},
        {"foreground",
         Blocks,
         {{Screens::RiderDetail, references.CharacterDetailsScreen},
          {Screens::ScoreLadder, references.ScoreLadderScreen},
          {Screens::ScreenPlayerLadder, references.PlayerLadderScreen},
          {Screens::MysteryBoxContents, references.MysteryBoxContentScreen},
          {Screens::BoardSelection, references.BoardSelectionScreen},
          {Screens::TrialLadder, references.TrialLadderScreen},
          {Screens::TrialRiderSelection, references.TrialRiderSelection},
          {Screens::SeasonPass, references.SeasonPassScreen}}},
        {"top", Overlays, {{Screens::MainTop, references.MainTopScreen}}},
        {"rewards",
         Blocks,
         {{Screens::LevelUp, references.LevelUpScreen},
          {Screens::ScreenReward, references.RewardScreen},
          {Screens::MysteryBoxRewards, references.MysteryBoxReward},
          {Screens::DistrictUnlockReward, references.DistrictUnlockRewardScreen},
          {Screens::RiderUnlockReward, references.RiderUnlockRewardScreen},
          {Screens::MainlineMissionSetReward, references.MainlineMissionSetReward},
          {Screens::BoardUnlockReward, references.BoardUnlockRewardScreen},
          {Screens::DailyAdRewards, references.DailyAdRewards}}},
        {"settings",
         Blocks,
         {{Screens::Settings, references.SettingsScreen}, {Screens::SettingsRequest, references.RequestScreen}}},
        {"mailbox", Blocks, {{Screens::Mailbox, references.MailboxScreen}}},
        {"popup",
         Blocks,
         {{Screens::OfflinePopup, references.PopupScreen},
          {Screens::Spinner, references.SpinnerScreen},
          {Screens::TrialInfo, references.TrialInfoScreen},
          {Screens::SeasonPassPopup, references.SeasonPassPopupScreen}}},
    };
}

// Shares PopupScreen and SpinnerScreen with the main menu, but lists the popup under Popup instead
// of OfflinePopup.
Layers InRunLayers(const UIReferencesConfig& references) {
    return {
        {"mission_notifications", Blocks, {{Screens::MissionNotifications, references.MissionNotificationScreen}}},
        {"end_run",
         Blocks,
         {{Screens::Revive, references.ReviveScreen}, {Screens::TrialOver, references.TrialOverScreen}}},
        {"foreground",
         Blocks,
         {{Screens::Popup, references.PopupScreen}, {Screens::Spinner, references.SpinnerScreen}}},
    };
}

} // namespace

UILayouts::Configuration Layouts::GetLayout(DataTag layout, const UIReferencesConfig& references) {
    UILayouts::Configuration config;
    if (layout == DataTags::Layouts::MainMenu) {
        config = {layout, "main", LayoutWeight, MainMenuLayers(references)};
    } else if (layout == DataTags::Layouts::InRun) {
        config = {layout, "in_game", LayoutWeight, InRunLayers(references)};
    }
    // Dropping these before Configure numbers the screens leaves no gaps: without a ShopScreen,
    // ScreenShopV2 gets index 1 in its layer, not 2. A layer that loses all its screens stays, so
    // the weights of later layers do not shift.
    for (UILayouts::Configuration::Layer& layer : config.Layers) {
        std::erase_if(layer.Screens, [](const auto& screen) { return !screen.Reference; });
    }
    return config;
}

} // namespace kestrel::ui
