/*
 * Dresses a rider portrait from an info record. Init sets the picture and passes on to UpdateWith,
 * which can be repeated for later changes and leaves the picture alone.
 */
#include "ui/screens/ladders/RiderPortraitElementMinimal.h"

namespace kestrel::ui {

void RiderPortraitElementMinimal::Init(const RiderPortraitInfo& info) {
    SetPortraitImage(info.Sprite);
    UpdateWith(info);
}

void RiderPortraitElementMinimal::SetPortraitImage(const std::shared_ptr<Sprite>& sprite) {
    if (sprite) {
        _image->Sprite = sprite;
    }
}

void RiderPortraitElementMinimal::UpdateWith(const RiderPortraitInfo& info) {
    // Dropping the old subscription first keeps repeated updates from stacking handlers, and
    // leaves an unavailable portrait with none.
    _click = {};
    if (_animator) {
        _animator->SetEnabled(info.Available);
    }
    if (!info.Locked && info.Available) {
        _image->Grayscale = false;
        _buttonImage->Grayscale = false;
        _image->Tint = Color::White;
        _selected->SetActive(info.Selected);
        _buttonImage->Fill = info.Selected ? _selectedColor : _unlockedColor;
        if (_breadCrumbWidget) {
            _breadCrumbWidget->UpdateBreadCrumb();
        }
    } else {
        _image->Tint = _image->Tint.WithAlpha(_lockedAlpha);
        _image->Grayscale = true;
        _buttonImage->Grayscale = true;
        _buttonImage->Fill = _lockedColor;
        _selected->SetActive(false);
        if (_breadCrumbWidget) {
            _breadCrumbWidget->UpdateBreadCrumb();
        }
    }
    // Taps depend on Available alone, so a portrait that is locked but available looks grey and
    // still answers.
    _button->Interactable = info.Available;
    if (info.Available && info.OnSelected) {
        _click = _button->Clicked.Subscribe(info.OnSelected);
    }
}

} // namespace kestrel::ui
