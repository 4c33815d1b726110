#pragma once

#include "core/ecs/SystemPhases.h"
#include "engine/ecs/Ecs.h"
#include "run/player/MovementHelper.h"
#include "ui/library/UIScreen.h"
#include "ui/library/UIViewHandle.h"
#include "ui/screens/run/HudWidgets.h"
#include "ui/widgets/counts/CountDownWidget.h"

#include <array>
#include <optional>

namespace kestrel::gamedata {
struct LadderCollection;
}

namespace kestrel::profile {
class IProfileService;
}

namespace kestrel::run {

class IGameModeService;

/// Stops the game's time by being shown.
class ScreenPause final : public ui::UIScreen {
public:
    using Dependencies = Needs<SharedData&, LadderCollection&, IGameModeService&>;
    ScreenPause(SharedData& sharedData, LadderCollection& ladders, IGameModeService& gameModeService)
        : _sharedData(sharedData), _ladders(ladders), _gameModeService(gameModeService) {}
    /// The pattern in a template, which is only copied.
    ScreenPause() = default;

    /// `onResume` is called when the countdown has run out. While `falling` holds, being shown does nothing: a pause
    /// asked for in the frame of a crash comes up as the rider falls, and must neither stop the time nor hide the
    /// revive that follows.
    void Init(std::function<void()> onFinish, std::function<void()> onResume, std::function<bool()> falling);
    void OnEnable() override;
    void Update() override;
    /// Whether being shown stopped the time, as it does unless the rider was falling by then.
    [[nodiscard]] bool StoppedTheTime() const { return _stoppedTheTime; }

    KESTREL_FIELDS_AFTER(UIScreen, _finishGame, _resumeGame, _resumeAnimator, _countDownWidget, _highScoreWidget)

private:
    /// Shows the run's score on the card when it differs from what the card shows.
    void ShowScore();

    Ref<Button> _finishGame;
    Ref<Button> _resumeGame;
    Ref<Animator> _resumeAnimator;
    Ref<ui::CountDownWidget> _countDownWidget;
    Ref<HighScoreWidget> _highScoreWidget;
    ServiceRef<SharedData> _sharedData;
    ServiceRef<LadderCollection> _ladders;
    ServiceRef<IGameModeService> _gameModeService;
    std::optional<std::pair<int, float>> _shownScore; ///< Empty while the card shows no score.
    std::function<bool()> _falling;
    bool _stoppedTheTime = false;
};

/// Keeps the pause screen loaded for a run, shows it when the focus changes, and saves while it is up.
class ScreenPauseSystem final : public IEcsLoadSystem,
                                public IEcsRunSystem,
                                public IEcsRefocusSystem,
                                public IEcsDestroySystem {
public:
    ScreenPauseSystem(ui::UIViewHandle view, ui::UIScreenReference reference, profile::IProfileService& profileService)
        : _view(std::move(view)), _reference(std::move(reference)), _profileService(profileService) {}

    Task<> Load(EcsSystems& systems) override;
    void Run(EcsSystems& systems) override;
    void Refocus(bool isPause) override;
    void Destroy(EcsSystems& systems) override;

private:
    void Resume();
    void EndGame();
    /// The run as a kill now would leave it for the next start; written only when it has changed.
    void KeepSnapshot();

    ui::UIViewHandle _view;
    ui::UIScreenReference _reference;
    profile::IProfileService& _profileService;
    EcsShared<SharedData> _shared{this};
    MovementHelper _movement{this};
    Ref<ScreenPause> _screen;
    std::optional<std::array<double, 5>> _kept; ///< The run's time, score, coins, keys and experience last kept.
};

} // namespace kestrel::run
