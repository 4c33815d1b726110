/*
 * Enters the types of the menus into the type registry, in one function that runs straight
 * through. Add takes a list of types and registers them under their class names, without the
 * namespace, while AddAs is given the name. Widgets and other parts that stand apart from a single
 * screen come first, then the screens, some with their own parts on the same line. The function
 * keeps no state; all its work goes into the registry passed to it.
 */
#include "ui/screens/UITypes.h"

#include "account/deletion/IDataDeleter.h"
#include "ads/service/DailyAdRewardService.h"
#include "ads/service/IAdService.h"
#include "core/build/BuildDetails.h"
#include "core/ecs/EcsWorlds.h"
#include "economy/boards/BoardService.h"
#include "economy/boxes/MysteryBoxes.h"
#include "economy/currencies/IPlayerProgressionDataController.h"
#include "economy/rewards/RewardConfigs.h"
#include "economy/rewards/RewardService.h"
#include "economy/riders/RiderRoster.h"
#include "economy/riders/RiderService.h"
#include "economy/season/SeasonPassService.h"
#include "economy/shop/ShopService.h"
#include "economy/shop/v2/ShopV2Service.h"
#include "economy/unlocks/UnlockService.h"
#include "economy/upgrades/UpgradeService.h"
#include "engine/assets/TypeRegistry.h"
#include "gamedata/records/Ladders.h"
#include "gamedata/records/Riders.h"
#include "missions/daily/IDailyMissionsService.h"
#include "missions/mainline/IMainlineMissionsService.h"
#include "net/connection/INetworkService.h"
#include "net/connection/MetaEnvironment.h"
#include "net/content/RemoteContentService.h"
#include "profile/ProfileService.h"
#include "profile/level/PlayerLevelService.h"
#include "profile/timers/TimerService.h"
#include "run/character/CharacterConfigs.h"
#include "run/flow/IGameModeService.h"
#include "run/flow/SharedData.h"
#include "run/quality/Quality.h"
#include "run/track/themes/Districts.h"
#include "trials/ITrialsService.h"
#include "ui/library/UITransition.h"
#include "ui/screens/ScreenDialogue.h"
#include "ui/screens/WaitingScreens.h"
#include "ui/screens/home/ScreenLevelUp.h"
#include "ui/screens/home/ScreenMain.h"
#include "ui/screens/home/ScreenMainNavigation.h"
#include "ui/screens/home/ScreenMainTop.h"
#include "ui/screens/home/boards/ScreenBoardSelection.h"
#include "ui/screens/home/gifts/ScreenDailyAdRewards.h"
#include "ui/screens/home/mail/MailboxButtonWidget.h"
#include "ui/screens/home/mail/ScreenMailbox.h"
#include "ui/screens/home/riders/ScreenRiderDetails.h"
#include "ui/screens/home/riders/ScreenRiderSelection.h"
#include "ui/screens/home/riders/ScreenRiderUnlockReward.h"
#include "ui/screens/ladders/LadderScrollView.h"
#include "ui/screens/ladders/LadderWidgets.h"
#include "ui/screens/ladders/RiderPortraitElementMinimal.h"
#include "ui/screens/ladders/ScreenPlayerLadder.h"
#include "ui/screens/ladders/ScreenScoreLadder.h"
#include "ui/screens/ladders/trials/ScreenTrialLadder.h"
#include "ui/screens/ladders/trials/TrialLadderDescription.h"
#include "ui/screens/ladders/trials/TrialLadderWidgets.h"
#include "ui/screens/ladders/trials/TrialWidgets.h"
#include "ui/screens/missions/ScreenMainlineMissionSetReward.h"
#include "ui/screens/missions/ScreenMissions.h"
#include "ui/screens/preview/BoardPreviewStage.h"
#include "ui/screens/preview/CharacterPreviewStage.h"
#include "ui/screens/rewards/MysteryRewardWidgets.h"
#include "ui/screens/rewards/RewardSequence.h"
#include "ui/screens/rewards/ScreenBoardUnlockReward.h"
#include "ui/screens/rewards/ScreenDistrictUnlockReward.h"
#include "ui/screens/rewards/ScreenMysteryBoxContent.h"
#include "ui/screens/rewards/ScreenMysteryBoxReward.h"
#include "ui/screens/rewards/ScreenReward.h"
#include "ui/screens/season/ScreenSeasonPass.h"
#include "ui/screens/settings/ScreenSettings.h"
#include "ui/screens/shop/ScreenShop.h"
#include "ui/screens/shopv2/ScreenShop.h"
#include "ui/screens/startup/ConsentScreens.h"
#include "ui/screens/startup/ScreenBootstrap.h"
#include "ui/screens/trials/ScreenTrialRiderSelection.h"
#include "ui/screens/trials/ScreenTrials.h"
#include "ui/screens/upgrades/UpgradePanelWidget.h"
#include "ui/sprites/UISpritesConfig.h"
#include "ui/sprites/UISpritesProvider.h"
#include "ui/widgets/BreadCrumbWidget.h"
#include "ui/widgets/RewardWidgets.h"
#include "ui/widgets/UnlockWidgets.h"
#include "ui/widgets/controls/ButtonWidgets.h"
#include "ui/widgets/controls/Dropdown.h"
#include "ui/widgets/controls/Tabs.h"
#include "ui/widgets/controls/TextField.h"
#include "ui/widgets/controls/Toast.h"
#include "ui/widgets/counts/CountDownWidget.h"
#include "ui/widgets/counts/PlayerLevelXPWidget.h"
#include "ui/widgets/counts/ProgressView.h"
#include "ui/widgets/counts/TimerWidget.h"
#include "ui/widgets/lists/DataList.h"
#include "ui/widgets/lists/ScrollSnap.h"
#include "ui/widgets/previews/DistrictPreviewStage.h"
#include "ui/widgets/previews/ModelPreview.h"

namespace kestrel::ui {

// The localization types are not in this list, since RegisterLocalizationTypes adds them. Moving a
// type from one call to another leaves the registered set the same, but renaming a class also
// changes the name it is registered under, unless AddAs fixes that name.
void RegisterMenuTypes(TypeRegistry& types) {
    types.Add<UISpritesConfig, UiFxConfig>();

    // The types are template arguments, so a new one needs its header above, and a misspelt one
    // stops the build instead of surfacing at run time.
    types.Add<NumberInterpolatorWidget, UIInterpolatedNumber, UILinearBlendApplier, UIInterpolatedPosition>();
    types.Add<UIButtonState, UIAsyncButton, SlideToggleWidget, UILabelChangeColor, UILabelLink>();
    types.Add<UIConditionText, UIConditionToggler, CountDownWidget, TimerWidget, PlayerLevelXPWidget, ScrollSnap>();
    types.Add<CurrencyBarWidget, CurrencyAnimator, TopBarWidget, ProgressionBarWidget, ProgressView>();
    types.Add<RewardParticleReferences, RewardWidget, TokenRewardWidget, GlobalBonusRewardWidget,
              DistrictPreviewStage>();
    // SaveNoticeSystem looks for this Toast on the instance of its template and throws a
    // ContentException when it finds none.
    types.Add<DataList, Tabs, Dropdown, TextField, ModelPreview, Toast>();
    types.Add<BreadCrumbWidget, CharacterPortraitElement>();
    types.Add<CharacterPreviewStage, BoardPreviewStage>();
    // These ladder parts have a call of their own, while ScreenScoreLadder and ScreenPlayerLadder
    // are entered among the screens below.
    types.Add<ScoreTierReward, LadderRewardWidget, LadderRewardsContentWidget, RiderPortraitElementMinimal,
              LadderScrollView>();
    // The same split holds for the trials: their widgets are entered here, and ScreenTrials,
    // ScreenTrialRiderSelection and ScreenTrialLadder further down.
    types.Add<TrialLadderConfig, TrialLadderBackgroundWidget, TrialLadderButtonWidget, TrialLadderButtonContentWidget,
              TrialLadderProgressBarWidget, TrialLadderProgressBarStepWidget, TrialWidget, TrialRiderSelectionWidget>();
    // The upgrade parts have no screen line below, so this call is the whole of their
    // registration.
    types.Add<UpgradePanelWidget, UpgradeButtonWidget, UpgradePanelBackgroundState, PerksPanelWidget, PerkWidget,
              UpgradeTimelineDirector, UpgradeTooltipWidget, UpgradeBarWidget, UpgradeStepWidget>();

    // One line a screen.
    types.Add<ScreenMain>();
    types.Add<ScreenMainTop>();
    types.Add<ScreenMainNavigation>();
    types.Add<ScreenRiderSelection>();
    types.Add<ScreenLevelUp>();
    types.Add<ScreenRiderDetails>();
    // A widget that goes with one screen is entered on that screen's line, as here, which keeps
    // the two together when either is changed.
    types.Add<ScreenBoardSelection, BoardSelectionWidget>();
    types.Add<ScreenRiderUnlockReward>();
    types.Add<ScreenReward>();
    types.Add<ScreenMysteryBoxReward>();
    types.Add<ScreenMysteryBoxContent, MysteryRewardSetWidget, MysteryRewardWidget, MysteryRewardPortraitWidget>();
    types.Add<ScreenBoardUnlockReward>();
    types.Add<ScreenScoreLadder>();
    types.Add<ScreenPlayerLadder>();
    // No header above is named after this class; like ScreenDeleteData, which ScreenDialogue.h
    // declares, it comes in through a header with another name.
    types.Add<ScreenTrialInfo>();
    types.Add<ScreenTrials>();
    types.Add<ScreenTrialRiderSelection>();
    types.Add<ScreenTrialLadder>();
    types.Add<ScreenDistrictUnlockReward>();
    types.Add<ScreenDailyAdRewards, AdSlotWidget>();
    types.Add<ScreenSettings>();
    // The tabs of this screen are types of their own, distinct from the general Tabs control
    // entered earlier, so both entries are needed.
    types.Add<ScreenMissions, TabButton, TabDailyMissions, TabMainlineMissions, DailyMissionWidget,
              DailyMissionRewardWidget, MainlineMissionSetWidget, MainlineMissionWidget, MainlineMissionRewardsWidget,
              MissionRewardWidget>();
    types.Add<ScreenMainlineMissionSetReward>();
    types.Add<ScreenSeasonPass, SeasonTierWidget, SeasonPassProgressBarWidget, SeasonPassHomeWidget>();
    // Continues the season entries of the call before. The split is only for reading, since Add
    // takes as many types as it is given.
    types.Add<SeasonRewardWidget, SeasonCurrencyRewardWidget, SeasonRewardLabelWidget, SeasonRewardTrackWidget,
              SeasonUnlockRewardWidget>();
    types.Add<ScreenMailbox, MailboxWidget, MailOverviewWidget, MailDetailsWidget, MailboxButtonWidget>();
    // The namespace is spelt out because shopv2 has a ScreenShop too. This one keeps the plain
    // name "ScreenShop".
    types.Add<shop::ScreenShop, shop::ShopCategoryUI, shop::ShopItemUI>();
    // Entered for itself although ScreenDeleteData derives from it. The derived screen has its own
    // entry because it adds a toggle field and, unlike this one, requires the continue button.
    types.Add<ScreenDialogue>();
    types.Add<ScreenDeleteData>();
    types.Add<ScreenBootstrap>();
    types.Add<ScreenTransition>();
    // DownloadContentFlow tries to load this screen to show its progress, and carries on without
    // it if that gives nothing.
    types.Add<ScreenLoadingBar>();
    types.Add<ScreenSpinner>();
    types.Add<ScreenWaiting>();
    types.Add<ScreenConsentAge>();
    types.Add<ScreenConsentData>();
    types.Add<ScreenConsentPersonalizedAds>();
    // These two helpers are not screens; they are kept beside the three consent screens.
    types.Add<UIConsentAgeHelper, UIConsentGDPRHelper>();
    // Named for its tag: the first shop's screen has the same class name.
    types.AddAs<shopv2::ScreenShop>("ScreenShopV2");
    // Plain Add is enough here, since no other type in this function shares these two class names.
    types.Add<shopv2::ShopSectionWidget, shopv2::ShopProductWidget>();
}

} // namespace kestrel::ui
