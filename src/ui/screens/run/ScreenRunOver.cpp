/*
 * Shows a finished run's totals and takes the player on from there. The system loads the screen,
 * gives it a continue callback and registers it under its tag; a death that cannot be revived then
 * activates it. OnEnable notes the highscore to beat, and Update repeats ShowTotals against it.
 * Both ways out, the button and the system's own path when no screen was loaded, wait for the
 * run-over state and push the same Transition event.
 */
#include "ui/screens/run/ScreenRunOver.h"

#include "gamedata/DataTags.h"
#include "profile/PlayerProfile.h"
#include "run/flow/IGameModeService.h"
#include "run/flow/RunEvents.h"
#include "run/flow/SharedData.h"
#include "run/timeline/TimelineEvents.h"
#include "ui/library/UISystem.h"
#include "ui/library/UIView.h"

namespace kestrel::run {

void ScreenRunOver::Init(std::function<void()> onContinue) {
    _continueButton->Clicked.Add([this, onContinue] {
        // The run is credited as this state begins; leaving sooner would lose it.
        if (_sharedData->State.Current == GameState::RunOver) {
            _continueButton->Interactable = false;
            onContinue();
        }
    });
    _sharedData->TimelineEvents.Push(AddTimelineAnimatorEvent{_animatorTag, _animator});
}

void ScreenRunOver::OnEnable() {
    _animator->SetTrigger("Reset");
    // Read once per showing, so that crediting the run while the screen is up does not move the
    // mark. With 500 stored and a score of 620, every later ShowTotals still compares 620 with
    // 500.
    _previousHighscore = _sharedData->Profile->ProgressionProfile().CurrentCharacterHighscore();
    _progressView->UpdateInterpolator(_sharedData->Run.XP);
    ShowTotals();
}

void ScreenRunOver::ShowTotals() {
    const RunData& run = _sharedData->Run;
    _coins->End = run.Coins;
    _score->End = run.Score;
    _xp->End = run.XP;
    if (_scoreOutline) {
        _scoreOutline->End = run.Score;
    }
    // Having no XP is tested first, so such a run is not announced as a highscore whatever its
    // score. Matching the old highscore is not enough either: 500 against 500 fails the comparison
    // below.
    if (run.XP <= 0) {
        _animator->SetBool("NoXP", true);
        _animator->SetBool("HasHighScore", false);
    } else if (run.Score > _previousHighscore && _gameModeService->Intent().Mode == GameMode::InfiniteRun) {
        _animator->SetBool("NoXP", false);
        _animator->SetBool("HasHighScore", true);
    }
}

Task<> ScreenRunOverSystem::Load(EcsSystems&) {
    // A flag left set by an earlier run would keep Run from asking to go home again.
    _leaving = false;
    _screen = co_await ui::UIViews::Get(_view).TryLoad<ScreenRunOver>(_reference);
    if (!_screen) {
        co_return;
    }
    _screen->Init([this] { _shared->Events.Push(StateChangeEvent{GameState::Transition}); });
    World().FirstComponentOrThrow<ui::UIComponent>().DatatagToScreen[DataTags::Screens::RunOver] = _screen;
}

void ScreenRunOverSystem::Run(EcsSystems&) {
    // The exchange stands last in the condition, so the flag is set only when the state and the
    // mode already fit. It then keeps the event from being pushed again in each further frame of
    // the run-over state.
    if (!_screen) {
        // Nobody can tap to go on: once the run is credited, as the run-over state begins, the game goes home.
        // A trial's try ends on its own screen.
        if (_shared->State.Current == GameState::RunOver && _shared->Run.GameMode != GameMode::TrialRun &&
            !std::exchange(_leaving, true)) {
            _shared->Events.Push(StateChangeEvent{GameState::Transition});
        }
        return;
    }
    if (const auto death = _shared->Events.Last<DeathEvent>(); death && !death->IsRevivable()) {
        ui::UILayouts::Get(DataTags::Layouts::MainMenu).Show(DataTags::Screens::MainTop);
        _screen->SetActive(true);
    }
}

void ScreenRunOverSystem::Destroy(EcsSystems&) {
    for (const Entity entity : World().Filter<ui::UIComponent>()) {
        World().Get<ui::UIComponent>(entity).DatatagToScreen.erase(DataTags::Screens::RunOver);
    }
    // The exchange leaves `_screen` empty, so nothing here goes on using the unloaded screen.
    ui::UIViews::Unload(std::exchange(_screen, {}));
}

} // namespace kestrel::run
