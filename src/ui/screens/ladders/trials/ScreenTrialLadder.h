#pragma once

#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Label.h"
#include "engine/canvas/layout/LayoutGroups.h"
#include "engine/scene/ComponentServices.h"
#include "gamedata/DataTags.h"
#include "run/audio/AudioEmitters.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/screens/ladders/trials/TrialLadderProgressBar.h"
#include "ui/screens/trials/TrialScreenLinks.h"

#include <memory>

namespace kestrel::ui {

class ScreenTrialLadderPresenter;

/// A trial's own ladder: a band per step, the first at the bottom, each with its score mark on the bar beside it and a
/// button with the step's rewards. When a try added to the trial's score since the ladder was last shown, the score
/// counts up from the old total and the bar climbs to the new one, once; steps passed on the way can be claimed.
/// Continue leads to the choice of rider for the next try, and close to what lies beneath.
class ScreenTrialLadder final : public UIScreenOf<ScreenTrialLadder>, public IWithActivationContext {
public:
    static constexpr DataTag Tag = DataTags::Screens::TrialLadder;

    /// What the trials list knows of the trial that it opens.
    struct Context final : UIActivationContext, TrialLadderRequest {};

    using Dependencies = Needs<DiContainer&>;
    explicit ScreenTrialLadder(DiContainer& container);
    /// The pattern in a template, which is only copied.
    ScreenTrialLadder();
    ~ScreenTrialLadder() override;

    void ApplyContext(const UIActivationContext& context) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    [[nodiscard]] ScreenTrialLadderPresenter& Presenter() const { return *_presenter; }
    [[nodiscard]] const std::string& TrialId() const { return _trialId; }
    [[nodiscard]] TrialLadderProgressBar& ProgressBar() { return _progressBar; }
    [[nodiscard]] const Ref<SceneObject>& ContentParent() const { return _contentParent; }
    [[nodiscard]] const Ref<UIRect>& ProgressBarRect() const { return _progressBarRect; }
    [[nodiscard]] const Ref<UIRect>& ScrollViewport() const { return _scrollViewport; }
    [[nodiscard]] const Ref<ScrollView>& Scroller() const { return _scrollView; }
    [[nodiscard]] float LadderPadding() const;
    void SetScoreText(int score);
    /// Plays a sound that the bar or a mark names; nothing but a warning when it names none.
    void PlayAudio(const AssetRef& sound) const;

    KESTREL_FIELDS_AFTER(UIScreen, _progressBar, _progressBarRect, _closeButton, _continueButton, _banner, _background,
                         _trialImage, _gradient, _trialName, _score, _contentParent, _verticalLayout, _scrollViewport,
                         _scrollView, _audioEmitter)

private:
    TrialLadderProgressBar _progressBar;
    Ref<UIRect> _progressBarRect;
    Ref<Button> _closeButton;
    Ref<Button> _continueButton;
    Ref<Image> _banner;
    Ref<Graphic> _background;
    Ref<Image> _trialImage;
    Ref<Image> _gradient;
    Ref<Label> _trialName;
    Ref<Label> _score;
    Ref<SceneObject> _contentParent;
    Ref<VerticalLayout> _verticalLayout;
    Ref<UIRect> _scrollViewport;
    Ref<ScrollView> _scrollView;
    Ref<run::UIAudioEmitter> _audioEmitter;

    std::unique_ptr<ScreenTrialLadderPresenter> _presenter;
    std::string _trialId;
    Subscription _closeClick;
    Subscription _continueClick;
};

} // namespace kestrel::ui
