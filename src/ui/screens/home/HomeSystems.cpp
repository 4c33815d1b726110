/*
 * Puts up the home screens in the main menu layout and turns a tap on the main one into a single
 * event that starts a run. Two further systems lay the score ladder or the level-up screen over
 * home, judging by the last run's score or a pending level. They meet in that layout and do not
 * call one another.
 */
#include "ui/screens/home/HomeSystems.h"

#include "economy/unlocks/UnlockService.h"
#include "gamedata/DataTags.h"
#include "gamedata/Queries.h"
#include "profile/PlayerProfile.h"
#include "profile/level/PlayerLevelService.h"
#include "run/flow/RunEvents.h"
#include "run/player/MovementComponents.h"
#include "ui/library/UIPlainNotice.h"
#include "ui/library/UITransition.h"
#include "ui/screens/home/ScreenMain.h"

namespace kestrel::ui {
namespace {

namespace Screens = DataTags::Screens;

UILayoutCommands MainMenu() {
    return UILayouts::Get(DataTags::Layouts::MainMenu);
}

} // namespace

namespace {

/// Home is where every run starts: without it, the player is told why nothing can be played.
struct HomeContext final : UIActivationContext {
    void CannotShow() const override { UIPlainNotice::Show(UIPlainNotice::DamagedFiles); }
};

} // namespace

void UIShowHomeScreenSystem::Init(EcsSystems&) {
    _hasStartedRun = false;
    MainMenu().Show(Screens::Main, std::make_shared<HomeContext>());
    // Before the first run the main screen stands alone, without navigation or top bar.
    if (_shared->Profile->ProgressionProfile().Runs() > 0) {
        MainMenu().Show(Screens::MainNavigation);
        MainMenu().Show(Screens::MainTop);
    }
}

void UIShowHomeScreenSystem::Run(EcsSystems&) {
    // One subscription is kept: a later activation overwrites it with that of the newly activated
    // screen.
    for (const Entity entity : _ui->Filter<UIScreenInstance<ScreenMain>, UIScreenActivated>()) {
        const ScreenMain& screen = *_ui->Get<UIScreenInstance<ScreenMain>>(entity).Screen;
        _taps = screen.onTapToStartTouched().Subscribe([this] { StartRun(); });
    }
}

void UIShowHomeScreenSystem::StartRun() {
    // Behind a wipe the next run is still being prepared, and whoever raised the wipe brings home back once it has
    // cleared: a run that started meanwhile would have home's screens put over it.
    if (_hasStartedRun || World().Filter<run::Player>().Empty() ||
        _transition->State() != UITransition::TransitionState::Hidden) {
        return;
    }
    if (!_shared->Console.IsVisible && !_shared->Time.Paused && _intent.Get().Ready()) {
        // Set before the push and cleared in Init, so a second tap pushes no second event.
        _hasStartedRun = true;
        _shared->Events.Push(run::StateChangeEvent{run::GameState::HomeToRun});
    }
}

void UIShowLadderOnNewHighscoreSystem::Init(EcsSystems&) {
    const run::RunData& lastRun = _shared->Run;
    if (lastRun.GameMode != run::GameMode::InfiniteRun || lastRun.Score <= lastRun.LastMaxScore) {
        return;
    }
    // With an old best of 100 and a score of 250, a step at 250 counts and one at 100 does not.
    const bool passedStep = std::ranges::any_of(
        LadderCollectionHelper::GetLadderOrDefault(_ladders, _intent.Get().Rider).RiderLadderSteps,
        [&](const LadderStep& step) { return step.Score > lastRun.LastMaxScore && step.Score <= lastRun.Score; });
    if (passedStep && economy::UnlocksCollectionHelper::IsUnlocked(*_unlocks, DataTags::UnlockEntries::CharacterLadder,
                                                                   *_shared->Profile)) {
        MainMenu().Show(Screens::ScoreLadder);
    }
}

void LevelUpSystem::Run(EcsSystems&) {
    constexpr int HomeScreens[] = {Screens::Main, Screens::MainNavigation, Screens::MainTop};
    // A waiting activation command means that a screen is on its way, so the level-up is left to a
    // later pass.
    if (_levelService.HasPendingLevelUp() && _ui->Filter<UIScreenActivationCommand>().Empty() &&
        MainMenu().IsOnlyShowing(HomeScreens)) {
        MainMenu().Show(Screens::LevelUp);
    }
}

} // namespace kestrel::ui
