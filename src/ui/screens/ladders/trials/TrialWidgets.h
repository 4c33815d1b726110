#pragma once

#include "engine/animation/Animator.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Label.h"
#include "engine/canvas/graphics/Panel.h"
#include "gamedata/DataTag.h"
#include "ui/library/UIScreen.h"
#include "ui/widgets/counts/TimerWidget.h"

#include <functional>

namespace kestrel::ui {

using gamedata::DataTag;

/// One trial in the list of trials: its name, description, best result, riders and the time it has left. A tap
/// selects it; the countdown asks its owner for the time again when it runs out.
class TrialWidget final : public Component {
public:
    struct Context {
        std::string Id, Name, Description, Progress;
        bool WasSeen = false;
        bool IsUnlocked = false;
        std::shared_ptr<Sprite> BannerSprite;
        std::shared_ptr<Sprite> BackgroundSprite;
        std::vector<std::shared_ptr<Sprite>> RiderSprites;
        Color BackgroundColor = Color::White;
        Color GradientColor = Color::White;
        std::function<void(const std::string&)> SelectTrialAction;
        std::function<void(const std::string&)> RefreshTrialTimerAction;
    };

    /// Another context replaces the one before, its actions included.
    void Apply(const Context& context);
    void SetTimer(TimeSpan timeSpan);
    void SetOffline();
    [[nodiscard]] bool ShowsBreadcrumb() const { return _breadcrumb && _breadcrumb->ActiveSelf(); }

    KESTREL_FIELDS(_nameText, _descriptionText, _scoreText, _timerWidget, _graphicsAnimator, _button, _banner,
                   _backgroundPanel, _trialImage, _gradient, _lockedGraphics, _riderImages, _breadcrumb)
    KESTREL_OPTIONAL(_graphicsAnimator)

private:
    Ref<Label> _nameText;
    Ref<Label> _descriptionText;
    Ref<Label> _scoreText;
    Ref<TimerWidget> _timerWidget;
    Ref<engine::Animator> _graphicsAnimator;
    Ref<Button> _button;
    Ref<Image> _banner;
    Ref<Panel> _backgroundPanel;
    Ref<Image> _trialImage;
    Ref<Graphic> _gradient;
    Ref<SceneObject> _lockedGraphics;
    std::vector<Ref<Image>> _riderImages;
    Ref<SceneObject> _breadcrumb;

    std::string _trialId;
    std::function<void(const std::string&)> _onTrialSelect;
    std::function<void(const std::string&)> _onTimerRefresh;
    Subscription _click;
    Subscription _refresh;
};

/// One rider that a trial may be run with: chosen, had, or spent once its ticket is used and its advert watched.
class TrialRiderSelectionWidget final : public Component {
public:
    struct WidgetContext {
        DataTag Id;
        std::string Name;
        bool Unlocked = false;
        bool Selected = false;
        bool Spent = false;
        std::shared_ptr<Sprite> RiderIcon;
        std::function<void(DataTag)> SelectRiderAction;
        bool HasWatchedAd = false;
    };

    void SetContext(const WidgetContext& context);
    void UpdateAnimatorParameters(bool selected, bool unlocked, bool spent, bool hasWatchedAd);

    KESTREL_FIELDS(_nameText, _animator, _button, _riderImage)

private:
    Ref<Label> _nameText;
    Ref<engine::Animator> _animator;
    Ref<Button> _button;
    Ref<Image> _riderImage;
    WidgetContext _context;
    Subscription _click;
};

/// What a trial is, over the menus; its close button hides it.
class ScreenTrialInfo final : public UIScreen {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnClose();

    KESTREL_FIELDS_AFTER(UIScreen, _closeButton)

private:
    Ref<Button> _closeButton;
    Subscription _close;
};

} // namespace kestrel::ui
