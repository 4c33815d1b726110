/*
 * Turns run state and menu actions into analytics events. The start and end systems post once, in
 * Init; the others read the frame's events in Run and post tutorial steps, revive offers with
 * their answers, and menu milestones. Game and run numbers are derived from counters that do not
 * yet include the current game. Repeats are held back by a marker component on tutorial entities
 * and by flags in the profile's analytics data. The pause system stands apart and only speaks to
 * the social SDK.
 */
#include "run/analytics/AnalyticsSystems.h"

#include "analytics/VendorSdks.h"
#include "analytics/events/GameEvents.h"
#include "economy/boards/BoardService.h"
#include "gamedata/DataTags.h"
#include "profile/PlayerProfile.h"
#include "run/boards/BoardComponents.h"
#include "run/character/CharacterConfigs.h"
#include "run/flow/RunEvents.h"
#include "run/revive/ReviveHelper.h"

namespace kestrel::run {

using namespace analytics;

namespace {

void PostStep(const std::string& type, const std::string& subtype = {}, int stepNo = 0, int steps = 0) {
    AnalyticsPostEventHelper::PostAppStepEvent(
        AppStepParameters().SetType(type).SetSubType(subtype).SetStepNo(stepNo).SetSteps(steps).SetTotalMs(0));
}

// std::exchange sets the flag and hands back its old value, so only the first call for a flag
// posts. The flag must be a reference into the profile's data; a local copy would let the step go
// out again.
void PostMilestoneOnce(bool& reported, const std::string& type) {
    if (!std::exchange(reported, true)) {
        PostStep(type);
    }
}

EventText NameOfRider(const CharactersDataConfig& characters, DataTag rider) {
    const CharacterMetaInfo* character = characters.GetCharacterMetaByTag(rider);
    // A tag without a character gives no text, so the event still goes out, only without a name.
    return character ? EventText(character->Name) : std::nullopt;
}

OrderedMap<std::string, int> PlainCounts(const OrderedMap<std::string, Count>& counts) {
    OrderedMap<std::string, int> plain;
    for (const auto& [name, count] : counts) {
        plain[name] = count;
    }
    return plain;
}

/// A half goes to the even neighbour.
int WholeSeconds(float seconds) {
    // By that rule 2.5 becomes 2 and 3.5 becomes 4.
    return RoundToInt(seconds);
}

} // namespace

// Adds one to the games the profile has counted: with 4 runs on record, the one being played is
// number 5. Trial runs and infinite runs have counters of their own, and other modes give 0. The
// sum saturates, so a counter at the limit does not wrap round to a negative number.
int RunAnalyticsHelper::GetGameNumber(const GameIntent& intent, profile::PlayerProfile& profile) {
    if (intent.Mode == GameMode::TrialRun) {
        return SaturatingSum(profile.ProgressionProfile().TrialRuns(), 1);
    }
    return intent.Mode == GameMode::InfiniteRun ? SaturatingSum(profile.ProgressionProfile().Runs(), 1) : 0;
}

// In an infinite run this counts the stretches between revives: 1 before the first revive, 3 after
// the second. In the other modes it equals the game number.
int RunAnalyticsHelper::GetRunNumber(const GameIntent& intent, const SharedData& shared) {
    return intent.Mode == GameMode::InfiniteRun ? (shared.Run.ReviveTotal() + 1).Value()
                                                : GetGameNumber(intent, *shared.Profile);
}

std::vector<std::string> RunAnalyticsHelper::GetActiveFeatures(const GameIntent& intent) {
    if (intent.Mode != GameMode::TrialRun) {
        return {};
    }
    // The order matters to a reader of the event: the feature's name first, then the identifier of
    // the trial.
    return {"trials", intent.Trials.NameIdentifier};
}

// The run number is a fixed 1, as no revive can have happened before the start. The rider comes
// from the intent here, while the finish event reads it from the run data.
void StartRunAnalyticsSystem::Init(EcsSystems&) {
    const GameIntent& intent = _intent.Get();
    const profile::BoardProfile board = _boards.GetSelectedBoardProfile();
    AnalyticsPostEventHelper::PostGameStartEvent(
        GameStartParameters()
            .SetLocation("")
            .SetActiveFeatures(RunAnalyticsHelper::GetActiveFeatures(intent))
            .SetGameNo(RunAnalyticsHelper::GetGameNumber(intent, *_shared->Profile))
            .SetRunNo(1)
            .SetCharacter(NameOfRider(_characters, intent.Rider))
            .SetCharacterLvl(_shared->Profile->RidersProfile().GetRiderLevel(intent.Rider))
            .SetBoard(_boards.GetBoardOrDefaultName(board.Id))
            .SetBoardLvl(board.Level));
}

void InRunAnalyticsSystem::Init(EcsSystems&) {
    const int finishedRuns = _shared->Profile->ProgressionProfile().Runs();
    // Runs counts the runs already finished, so 0 means that the first is starting now and 1 the
    // second. From the third run on nothing is posted.
    if (finishedRuns == 0) {
        PostStep("core_navigation_tutorial", "first_run_started", 1, 10);
    } else if (finishedRuns == 1) {
        PostStep("second_run_started");
    }
}

void InRunAnalyticsSystem::Run(EcsSystems&) {
    PostOnboardingSteps();
    PostReviveEvents();
}

void InRunAnalyticsSystem::PostOnboardingSteps() {
    for (const Entity entity : _steps) {
        if (const auto& step = World().Get<FTUEAnalyticsComponent>(entity); !step.Type.empty()) {
            // The marker takes the entity out of the _steps filter, so the step is not posted
            // again on the next frame. A step with an empty type gets no marker; it is looked at
            // every frame and goes out once its type is filled in.
            World().Add<ProcessedComponent>(entity);
            PostStep(step.Type, step.SubType, step.StepNo, step.Steps);
        }
    }
    // Passes only for the first activation: none on the profile and exactly one in this run. That
    // stays true on later frames too, so it is the Activated event below that picks the frame in
    // which the step is posted.
    if (_shared->Profile->ProgressionProfile().BoardActivatedTimes() != 0 || _shared->Run.BoardActivatedTimes != 1) {
        return;
    }
    for (const BoardStateChangeEvent change : _shared->Events.All<BoardStateChangeEvent>()) {
        if (change.Reason == BoardStateChangeReason::Activated) {
            PostStep("hoverboard_onboarding", "first_time_board_activated", 2, 2);
        }
    }
}

void InRunAnalyticsSystem::PostReviveEvents() const {
    const int gameNo = SaturatingSum(_shared->Profile->ProgressionProfile().Runs(), 1);
    // Follows the same count as GetRunNumber: 1 without a revive, and one more for each revive.
    const int runNo = _shared->Run.ReviveTotal() + 1;
    // Looks at the last death of the frame only, and a death that cannot be revived makes no
    // offer. The offer and the answer are checked independently, so one frame can post both, the
    // offer first.
    if (const auto death = _shared->Events.Last<DeathEvent>(); death && death->IsRevivable()) {
        AnalyticsPostEventHelper::PostReviveReqEvent(ReviveReqParameters()
                                                         .SetGameNo(gameNo)
                                                         .SetRunNo(runNo)
                                                         .SetItemName("keys")
                                                         .SetPrice(_revive->Price)
                                                         .SetAdAvailable(death->CanReviveWithAd)
                                                         .SetLocation(std::nullopt)
                                                         .SetItmOffered(std::nullopt)
                                                         .SetRevTimeout(0));
    }
    const auto answer = _shared->Events.Last<ReviveEvent>();
    if (!answer) {
        return;
    }
    // Means something only for an accepted revive. The response sends "keys" or "ads" when the
    // player was revived and "none" otherwise, whatever this holds.
    const char* payment = answer->RevivedWithKeys ? "keys" : "ads";
    AnalyticsPostEventHelper::PostReviveRespEvent(ReviveRespParameters()
                                                      .SetGameNo(gameNo)
                                                      .SetRunNo(runNo)
                                                      .SetRevived(answer->Revived)
                                                      .SetItemName("keys")
                                                      .SetPrice(answer->Price)
                                                      .SetRevChoice(answer->Revived ? payment : "none")
                                                      .SetLocation(std::nullopt)
                                                      .SetItmOffered(std::nullopt)
                                                      .SetAdAvailable(false));
    // The game goes on only after an accepted revive, so a refusal ends with the response event.
    if (answer->Revived) {
        AnalyticsPostEventHelper::PostGameContinueEvent(GameContinueParameters()
                                                            .SetGameNo(gameNo)
                                                            .SetRunNo(runNo)
                                                            .SetLocation(std::nullopt)
                                                            .SetActiveFeatures(std::nullopt));
    }
}

// Both numbers are the profile's counter plus one. Had the fifth run been credited already, it
// would be reported here as the sixth. Rider and level are those of the run data, not of the
// intent.
void EndRunAnalyticsSystem::Init(EcsSystems&) {
    const GameIntent& intent = _intent.Get();
    const RunData& run = _shared->Run;
    AnalyticsPostEventHelper::PostRunFinishEvent(
        RunFinishParameters()
            .SetItmCollected(PlainCounts(run.AnalyticsPickedUpItems))
            .SetHoverboardHits(run.HoverboardHits)
            .SetHoverboardTime(WholeSeconds(run.HoverboardTime))
            .SetChunkId(_generator.ActiveChunkName())
            .SetPosition(run.DistanceRan)
            .SetCharacter(NameOfRider(_characters, run.Rider))
            .SetCharacterLvl(_shared->Profile->RidersProfile().GetRiderLevel(run.Rider))
            .SetScore(run.Score)
            .SetRunNo(RunAnalyticsHelper::GetRunNumber(intent, *_shared))
            .SetGameNo(RunAnalyticsHelper::GetGameNumber(intent, *_shared->Profile))
            .SetRunSpeed(run.Speed)
            .SetItmUsed(EventCounts(std::in_place))
            .SetStumbles(0)
            .SetEndReason("")
            .SetActiveFeatures(RunAnalyticsHelper::GetActiveFeatures(intent))
            .SetLocation("")
            .SetRunTime(WholeSeconds(run.RunTime)));
}

void UIAnalyticsSystem::Run(EcsSystems&) {
    CheckScreens();
    profile::AnalyticsData& milestones = _shared->Profile->AnalyticsProfile().Analytics();
    // One event is enough to know that it happened; several claims in a frame still make one
    // milestone, because the flag lets only the first through.
    if (_shared->Events.Last<RewardClaimed>()) {
        PostMilestoneOnce(milestones.AnyRewardClaimed, "first_reward_claimed");
    }
    if (_shared->Events.Last<RiderUpgraded>()) {
        PostMilestoneOnce(milestones.AnyRiderUpgraded, "first_time_rider_upgraded");
    }
}

// Init calls this as well as Run, so a screen event that is already there when the system starts
// is seen. Should both read the same event, the flags keep the milestone from going out twice.
// Screens other than these two are passed over.
void UIAnalyticsSystem::CheckScreens() const {
    profile::AnalyticsData& milestones = _shared->Profile->AnalyticsProfile().Analytics();
    for (const UIScreenShownEvent shown : _shared->Events.All<UIScreenShownEvent>()) {
        if (shown.Screen == DataTags::Screens::Main) {
            PostMilestoneOnce(milestones.HomeScreenSeen, "home_screen_first_time");
        } else if (shown.Screen == DataTags::Screens::RiderDetail) {
            PostMilestoneOnce(milestones.RiderDetailsSeen, "first_time_rider_details");
        }
    }
}

void FacebookPauseSystem::Refocus(bool isPause) {
    ISocialSdk* sdk = PerGame<VendorSdks>().Social.get();
    // Only the return to the game counts, and a game without a social SDK has nothing to report
    // to.
    if (isPause || !sdk) {
        return;
    }
    if (sdk->IsInitialized()) {
        sdk->ActivateApp();
    } else {
        // On the first return the activation has to wait for the end of the initialization, so it
        // is handed over as the callback. The callback holds a plain pointer, so the SDK object
        // must still exist when it is called.
        sdk->Initialize([sdk] { sdk->ActivateApp(); });
    }
}

} // namespace kestrel::run
