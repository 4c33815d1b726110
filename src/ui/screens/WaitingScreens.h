#pragma once

#include "engine/animation/Animator.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/graphics/Label.h"
#include "gamedata/DataTags.h"
#include "ui/library/UIScreenTable.h"
#include "ui/library/UITransition.h"

// The screens that are shown while the player waits.

namespace kestrel::ui {

/// The full-screen wipe. Its clips end by calling `OnWipedIn` and `OnWipedOut`; it stays active, and clear, afterwards.
class ScreenTransition final : public UIScreen, public UITransition::ITransitionScreen {
public:
    static constexpr DataTag Tag = ScreenTag("Transition");
    Task<bool> BeginWipeIn() override { return Begin("WipeIn"); }
    Task<bool> BeginWipeOut() override { return Begin("WipeOut"); }
    void OnWipedIn() { Finish(true); }
    void OnWipedOut() { Finish(true); }
    bool IsShown() const override;

    KESTREL_FIELDS_AFTER(UIScreen, _animator)
    KESTREL_METHODS(&ScreenTransition::OnWipedIn, &ScreenTransition::OnWipedOut)

private:
    Task<bool> Begin(std::string_view trigger);
    void Finish(bool reachedEnd);

    Ref<Animator> _animator;
    std::optional<TaskCompletionSource<bool>> _tcs;
};

class ScreenLoadingBar final : public UIScreen {
public:
    static constexpr DataTag Tag = ScreenTag("LoadingBar");
    /// 0..1.
    void SetLoadingBarProgress(float progress);

    void Awake() override { _slider->Interactable = false; }
    void OnEnable() override { SetLoadingBarProgress(0); }

    KESTREL_FIELDS_AFTER(UIScreen, _slider, _loadingText)

private:
    Ref<Slider> _slider;
    Ref<Label> _loadingText;
};

class ScreenSpinner final : public UIScreen {};

/// Stands over the settings while a request about the player's data is under way. As the wipe screen of a
/// transition it comes and goes at once, without animation.
class ScreenWaiting final : public UIScreen, public UITransition::ITransitionScreen {
public:
    static constexpr DataTag Tag = DataTags::Screens::SettingsRequest;
    Task<bool> BeginWipeIn() override {
        SetActive(true);
        return TaskFromResult(true);
    }
    Task<bool> BeginWipeOut() override {
        SetActive(false);
        return TaskFromResult(true);
    }
};

} // namespace kestrel::ui
