#include "ui/screens/run/ScreenPause.h"

#include "gamedata/DataTags.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileService.h"
#include "run/flow/IGameModeService.h"
#include "run/flow/RunEvents.h"
#include "run/flow/SharedData.h"
#include "run/player/MovementComponents.h"
#include "ui/library/UISystem.h"
#include "ui/library/UIView.h"
#include "ui/screens/run/RiderLadderHelper.h"

namespace kestrel::run {

void ScreenPause::Init(std::function<void()> onFinish, std::function<void()> onResume, std::function<bool()> falling) {
    _falling = std::move(falling);
    _finishGame->Clicked.Add([this, onFinish] {
        onFinish();
        _sharedData->Events.Push(EndRunEvent());
    });
    _resumeGame->Clicked.Add([this, onResume] {
        _countDownWidget->Resume(onResume);
        _resumeAnimator->SetTrigger("Play");
        _sharedData->Events.Push(GameUnpausedEvent());
    });
}

void ScreenPause::OnEnable() {
    _stoppedTheTime = !(_falling && _falling());
    if (!_stoppedTheTime) {
        return;
    }
    _resumeAnimator->SetTrigger("Reset");
    _sharedData->Time.Paused = true;
    ui::UILayouts::Get(DataTags::Layouts::InRun).Hide(DataTags::Screens::Revive);
    _countDownWidget->Cancel();
    _shownScore.reset();
    if (_gameModeService->Intent().Mode != GameMode::TrialRun &&
        _sharedData->Profile->ProgressionProfile().Runs() > 0) {
        ShowScore();
    } else {
        _highScoreWidget->Hide();
    }
}

void ScreenPause::Update() {
    // Points that were in flight when the game stopped go on landing, and the card keeps up with the display behind.
    if (_shownScore) {
        ShowScore();
    }
}

void ScreenPause::ShowScore() {
    const RunData& run = _sharedData->Run;
    const std::pair shown{run.Score.Value(), run.Multiplier};
    if (std::exchange(_shownScore, shown) != shown) {
        _highScoreWidget->SetScore(run.Score, run.Multiplier,
                                   RiderLadderHelper::GetNextHighScoreStep(*_sharedData, *_ladders));
    }
}

Task<> ScreenPauseSystem::Load(EcsSystems&) {
    // Without it the run plays on and cannot be paused.
    _screen = co_await ui::UIViews::Get(_view).TryLoad<ScreenPause>(_reference);
    if (!_screen) {
        co_return;
    }
    _screen->Init([this] { EndGame(); }, [this] { Resume(); },
                  [this] { return _movement.IsDying(World().FirstEntityWithComponent<Player>()); });
    World().FirstComponentOrThrow<ui::UIComponent>().DatatagToScreen[DataTags::Screens::PauseScreen] = _screen;
}

void ScreenPauseSystem::Run(EcsSystems&) {
    if (!_screen || !_screen->Active()) {
        return;
    }
    // Up as the rider falls, because he crashed in the frame in which it came, it goes as though nobody had asked:
    // left up, or leaving the time stopped, it would hold the run and the revive that follows for good.
    if (_movement.IsDying(World().FirstEntityWithComponent<Player>())) {
        if (_screen->StoppedTheTime()) {
            Resume();
            _shared->Events.Push(GameUnpausedEvent());
        } else {
            _screen->SetActive(false);
            _shared->Events.Push(GamePauseWithdrawnEvent());
        }
        return;
    }
    // What the frame in which the pause was asked for took, and what lands while the game stands still, is the
    // run's: the snapshot keeps up with what the display shows.
    KeepSnapshot();
    _profileService.WriteIfDirty();
}

void ScreenPauseSystem::KeepSnapshot() {
    const RunData& run = _shared->Run;
    const std::array<double, 5> now{run.Time, static_cast<double>(run.Score), static_cast<double>(run.Coins),
                                    static_cast<double>(run.Keys), static_cast<double>(run.XP)};
    if (std::exchange(_kept, now) != now) {
        _shared->Profile->ProgressionProfile().UpdateFromRun(run, false);
    }
}

void ScreenPauseSystem::Refocus(bool isPause) {
    _kept.reset();
    KeepSnapshot();
    _profileService.WriteIfDirty();
    if (!_screen || _movement.IsDying(World().FirstEntityWithComponent<Player>())) {
        return;
    }
    if (isPause) {
        // Shown afresh, so that a countdown under way does not resume a game that nobody is looking at.
        _screen->SetActive(false);
    } else if (_screen->Active()) {
        // The card is up already, and a tap on Resume that came before the notice has started its countdown.
        return;
    }
    _screen->SetActive(true);
    _shared->Events.Push(GamePausedEvent());
}

void ScreenPauseSystem::Destroy(EcsSystems&) {
    if (!_screen) {
        return;
    }
    for (const Entity entity : World().Filter<ui::UIComponent>()) {
        World().Get<ui::UIComponent>(entity).DatatagToScreen.erase(DataTags::Screens::PauseScreen);
    }
    ui::UIViews::Unload(std::exchange(_screen, {}));
}

void ScreenPauseSystem::Resume() {
    _kept.reset();
    if (_screen) {
        _screen->SetActive(false);
    }
    _shared->Time.Paused = false;
}

void ScreenPauseSystem::EndGame() {
    Resume();
    _shared->Time.Scale = 1;
    _movement.QuitRun(World().FirstEntityWithComponent<Player>(), {}, false, DeathReason::Terminated);
}

} // namespace kestrel::run
