/*
 * Gathers the screen templates in one asset and declares the function that turns them into a
 * layout. GetLayout reads the templates and files each under a screen tag, whose name can differ
 * from the field's. A template left empty takes its screen out of the layout, so later calls that
 * name this screen do not find it there. Some templates belong to neither layout.
 */
#pragma once

#include "engine/assets/Asset.h"
#include "gamedata/DataTag.h"
#include "ui/library/UILayouts.h"

namespace kestrel::ui {

/// The template of every screen. One that the game does not have is left empty.
struct UIReferencesConfig : Asset {
    // GetLayout puts none of the three consent templates in a layout.
    UIScreenReference ConsentAgeScreen;
    UIScreenReference ConsentDataScreen;
    UIScreenReference ConsentAdsScreen;
    UIScreenReference MainNavigationScreen;
    UIScreenReference MainTopScreen;
    UIScreenReference MainScreen;
    UIScreenReference SettingsScreen;
    // Used by neither layout, and the same holds for RunOverScreen.
    UIScreenReference RunScreen;
    UIScreenReference RunOverScreen;
    UIScreenReference ScoreLadderScreen;
    // Filed under the tag RiderDetail.
    UIScreenReference CharacterDetailsScreen;
    UIScreenReference TransitionScreen;
    UIScreenReference RewardScreen;
    UIScreenReference RiderUnlockRewardScreen;
    // Filed under the tag RiderSelection; the trials' own selection is TrialRiderSelection.
    UIScreenReference RiderCollectionScreen;
    UIScreenReference MysteryBoxReward;
    UIScreenReference MysteryBoxContentScreen;
    UIScreenReference ShopScreen;
    UIScreenReference ShopV2Screen;
    // Filed under the tag SettingsRequest, in the same layer as SettingsScreen.
    UIScreenReference RequestScreen;
    UIScreenReference ReviveScreen;
    // Used by neither layout, like TransitionScreen and LoadingScreen.
    UIScreenReference PauseScreen;
    UIScreenReference DistrictUnlockRewardScreen;
    // Serves both layouts: as OfflinePopup in the main menu and as Popup in a run.
    UIScreenReference PopupScreen;
    UIScreenReference LoadingScreen;
    // Serves both layouts under the same tag, Spinner.
    UIScreenReference SpinnerScreen;
    UIScreenReference PlayerLadderScreen;
    UIScreenReference MissionsScreen;
    UIScreenReference MissionNotificationScreen;
    UIScreenReference LevelUpScreen;
    UIScreenReference MainlineMissionSetReward;
    UIScreenReference BoardSelectionScreen;
    UIScreenReference BoardUnlockRewardScreen;
    UIScreenReference TrialsScreen;
    UIScreenReference TrialOverScreen;
    UIScreenReference TrialLadderScreen;
    UIScreenReference TrialRiderSelection;
    UIScreenReference TrialInfoScreen;
    UIScreenReference DailyAdRewards;
    UIScreenReference MailboxScreen;
    UIScreenReference SeasonPassScreen;
    UIScreenReference SeasonPassPopupScreen;

    // Repeats the fields above in the order of their declaration. A new template has to be added
    // here as well as above, and to a table in Layouts.cpp if a layout is to show it.
    KESTREL_FIELDS(ConsentAgeScreen, ConsentDataScreen, ConsentAdsScreen, MainNavigationScreen, MainTopScreen,
                   MainScreen, SettingsScreen, RunScreen, RunOverScreen, ScoreLadderScreen, CharacterDetailsScreen,
                   TransitionScreen, RewardScreen, RiderUnlockRewardScreen, RiderCollectionScreen, MysteryBoxReward,
                   MysteryBoxContentScreen, ShopScreen, ShopV2Screen, RequestScreen, ReviveScreen, PauseScreen,
                   DistrictUnlockRewardScreen, PopupScreen, LoadingScreen, SpinnerScreen, PlayerLadderScreen,
                   MissionsScreen, MissionNotificationScreen, LevelUpScreen, MainlineMissionSetReward,
                   BoardSelectionScreen, BoardUnlockRewardScreen, TrialsScreen, TrialOverScreen, TrialLadderScreen,
                   TrialRiderSelection, TrialInfoScreen, DailyAdRewards, MailboxScreen, SeasonPassScreen,
                   SeasonPassPopupScreen)
};

namespace Layouts {
/// The game's two layouts, without the screens whose reference is empty. Any other tag gives an empty configuration.
[[nodiscard]] UILayouts::Configuration GetLayout(DataTag layout, const UIReferencesConfig& references);
} // namespace Layouts

} // namespace kestrel::ui
