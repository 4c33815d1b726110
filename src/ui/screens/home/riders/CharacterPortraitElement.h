#pragma once

#include "engine/animation/Animator.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Label.h"
#include "engine/canvas/graphics/Panel.h"
#include "ui/widgets/BreadCrumbWidget.h"

#include <functional>

namespace kestrel::ui {

/// One rider's cell in the grid of riders: picture, name, level, multiplier, tokens towards the next level, and
/// whether it is locked, available and chosen.
class CharacterPortraitElement final : public Component {
public:
    struct CharacterPortraitInfo {
        std::string RiderName;
        float Multiplier = 0;
        int Level = 0;
        int TokenCost = 0;
        int TokenAmount = 0;
        bool Selected = false;
        bool Locked = false;
        bool Available = false;
        bool ReachedMaxLevel = false;
        std::function<void()> OnSelected;
        std::shared_ptr<Sprite> Sprite;
    };

    void Init(const CharacterPortraitInfo& info);
    void UpdateWith(const CharacterPortraitInfo& info);
    /// Keeps the picture that is there when there is no sprite.
    void SetPortraitImage(const std::shared_ptr<Sprite>& sprite);
    [[nodiscard]] const Ref<BreadCrumbWidget>& BreadCrumb() const { return _breadCrumbWidget; }

    KESTREL_FIELDS(_animator, _image, _buttonImage, _lock, _name, _lockedColor, _unavailableColor, _level, _levelRoot,
                   _multiplier, _tokenCostText, _button, _selected, _unlockColor, _grayscaleColor, _slider,
                   _canvasGroup, _unavailableAlpha, _breadCrumbWidget)
    /// It does without an animator, and takes the breadcrumb on its object when it is given none.
    KESTREL_OPTIONAL(_animator, _breadCrumbWidget)

private:
    Ref<Animator> _animator;
    Ref<Image> _image;
    Ref<Panel> _buttonImage;
    Ref<Image> _lock;
    Ref<Label> _name;
    Color _lockedColor = Color::White;
    Color _unavailableColor = Color::White;
    Ref<Label> _level;
    Ref<SceneObject> _levelRoot;
    Ref<Label> _multiplier;
    Ref<Label> _tokenCostText;
    Ref<Button> _button;
    Ref<SceneObject> _selected;
    Color _unlockColor = Color::White;    ///< The button's tint for a rider that can be played.
    Color _grayscaleColor = Color::White; ///< And for one that cannot, drawn in grey.
    Ref<Slider> _slider;
    Ref<CanvasGroup> _canvasGroup;
    float _unavailableAlpha = 0.5f;
    Ref<BreadCrumbWidget> _breadCrumbWidget;
    Subscription _click;
};

/// "2,500 / 10,000": tokens held and needed, grouped in the culture's way.
[[nodiscard]] std::string TokenProgressText(int amount, int cost);
/// How full the token bar is: a cost of 0 always fills it.
[[nodiscard]] float TokenProgress(int amount, int cost);

} // namespace kestrel::ui
