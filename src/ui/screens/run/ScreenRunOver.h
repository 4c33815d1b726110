#pragma once

#include "core/ecs/SystemPhases.h"
#include "engine/animation/Animator.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/ecs/Ecs.h"
#include "gamedata/DataTag.h"
#include "ui/library/UIScreen.h"
#include "ui/library/UIViewHandle.h"
#include "ui/widgets/counts/Interpolators.h"
#include "ui/widgets/counts/ProgressView.h"

namespace kestrel::run {

class IGameModeService;
struct SharedData;

/// Counts up what the run brought. It is shown at the moment of the final death, before the run is credited.
class ScreenRunOver final : public ui::UIScreen {
public:
    using Dependencies = Needs<SharedData&, IGameModeService&>;
    ScreenRunOver(SharedData& sharedData, IGameModeService& gameModeService)
        : _sharedData(sharedData), _gameModeService(gameModeService) {}
    /// The pattern in a template, which is only copied.
    ScreenRunOver() = default;

    void Init(std::function<void()> onContinue);
    void Start() override { _animator->Advance(0); }
    void OnEnable() override;
    void Update() override { ShowTotals(); }

    KESTREL_FIELDS_AFTER(UIScreen, _animator, _animatorTag, _coins, _score, _xp, _scoreOutline, _continueButton,
                         _progressView)
    KESTREL_OPTIONAL(_scoreOutline)

private:
    /// Points that were still in flight at the death arrive later, so this is repeated.
    void ShowTotals();

    Ref<Animator> _animator;
    DataTag _animatorTag;
    Ref<ui::UIInterpolatedNumber> _coins;
    Ref<ui::UIInterpolatedNumber> _score;
    Ref<ui::UIInterpolatedNumber> _xp;
    Ref<ui::UIInterpolatedNumber> _scoreOutline;
    Ref<Button> _continueButton;
    Ref<ui::ProgressView> _progressView;
    ServiceRef<SharedData> _sharedData;
    ServiceRef<IGameModeService> _gameModeService;
    int _previousHighscore = 0;
};

/// Keeps the run-over screen loaded from the start of a run until clean-up, and shows it on a final death.
class ScreenRunOverSystem final : public IEcsLoadSystem, public IEcsRunSystem, public IEcsDestroySystem {
public:
    ScreenRunOverSystem(ui::UIViewHandle view, ui::UIScreenReference reference)
        : _view(std::move(view)), _reference(std::move(reference)) {}

    Task<> Load(EcsSystems& systems) override;
    void Run(EcsSystems& systems) override;
    void Destroy(EcsSystems& systems) override;

private:
    ui::UIViewHandle _view;
    ui::UIScreenReference _reference;
    EcsShared<SharedData> _shared{this};
    Ref<ScreenRunOver> _screen;
    bool _leaving = false; ///< Without a screen, once the run-over state has asked to go home.
};

} // namespace kestrel::run
