#pragma once

#include "engine/animation/Animator.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Panel.h"
#include "ui/widgets/BreadCrumbWidget.h"

#include <functional>

namespace kestrel::ui {

/// A small round rider portrait of the score ladder's row: chosen, had, or locked and grey.
class RiderPortraitElementMinimal final : public Component {
public:
    struct RiderPortraitInfo {
        bool Selected = false;
        bool Locked = false;
        bool Available = false; ///< Only an available portrait takes taps.
        std::function<void()> OnSelected;
        std::shared_ptr<Sprite> Sprite;
    };

    void Init(const RiderPortraitInfo& info);
    void UpdateWith(const RiderPortraitInfo& info);
    /// Keeps the picture that is there when there is no sprite.
    void SetPortraitImage(const std::shared_ptr<Sprite>& sprite);
    [[nodiscard]] const Ref<BreadCrumbWidget>& BreadCrumb() const { return _breadCrumbWidget; }
    [[nodiscard]] bool IsSelected() const { return _selected && _selected->ActiveSelf(); }
    [[nodiscard]] bool IsLocked() const { return _image && _image->Grayscale; }

    KESTREL_FIELDS(_animator, _image, _buttonImage, _button, _selected, _unlockedColor, _selectedColor, _lockedColor,
                   _lockedAlpha, _breadCrumbWidget)

private:
    Ref<engine::Animator> _animator;
    Ref<Image> _image;
    Ref<Panel> _buttonImage;
    Ref<Button> _button;
    Ref<SceneObject> _selected;
    Color _unlockedColor = Color::White;
    Color _selectedColor = Color::White;
    Color _lockedColor = Color::White;
    float _lockedAlpha = 0.5f;
    Ref<BreadCrumbWidget> _breadCrumbWidget;
    Subscription _click;
};

} // namespace kestrel::ui
