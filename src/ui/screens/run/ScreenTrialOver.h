#pragma once

#include "engine/animation/Animator.h"
#include "engine/canvas/controls/Controls.h"
#include "gamedata/DataTag.h"
#include "run/trials/TrialOverContext.h"
#include "ui/library/UIScreen.h"
#include "ui/widgets/counts/Interpolators.h"
#include "ui/widgets/counts/ProgressView.h"

#include <optional>

namespace kestrel::run {

struct SharedData;

/// Counts up what a trial's try earned: coins, score and experience. The trial's end shows it once the run has been
/// credited, and its continue button leaves the run.
class ScreenTrialOver final : public ui::UIScreen, public ui::IWithActivationContext {
public:
    using Context = TrialOverContext;

    using Dependencies = Needs<SharedData&>;
    explicit ScreenTrialOver(SharedData& sharedData) : _sharedData(sharedData) {}
    /// The pattern in a template, which is only copied.
    ScreenTrialOver() = default;

    /// Keeps a `Context`; any other leaves the screen with nothing to count.
    void ApplyContext(const ui::UIActivationContext& context) override;
    void Start() override { _animator->Advance(0); }
    void OnEnable() override;
    void OnDisable() override;

    /// For whoever answers in the player's place.
    [[nodiscard]] Ref<Button> ContinueButton() const { return _continueButton; }

    KESTREL_FIELDS_AFTER(UIScreen, _animator, _animatorTag, _coins, _score, _xp, _scoreOutline, _continueButton,
                         _progressView)
    KESTREL_OPTIONAL(_coins, _score, _scoreOutline, _xp)

private:
    void StartAnimating();
    void Continue();

    Ref<Animator> _animator;
    DataTag _animatorTag;
    Ref<ui::UIInterpolatedNumber> _coins;
    Ref<ui::UIInterpolatedNumber> _score;
    Ref<ui::UIInterpolatedNumber> _xp;
    Ref<ui::UIInterpolatedNumber> _scoreOutline;
    Ref<Button> _continueButton;
    Ref<ui::ProgressView> _progressView;
    ServiceRef<SharedData> _sharedData;
    std::optional<Context> _context;
    Subscription _continueClicked;
};

} // namespace kestrel::run
