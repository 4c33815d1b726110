/*
 * Carries a tab's shown or hidden state to its button, which recolours itself and rechecks its
 * breadcrumb on every change of selection.
 */
#include "ui/screens/missions/MissionTabs.h"

namespace kestrel::ui {

void TabButton::Initialize(std::string text, std::function<bool()> shouldShowBreadcrumb) {
    _text->SetText(text);
    _shouldShowBreadcrumb = std::move(shouldShowBreadcrumb);
}

void TabButton::SetSelected(bool selected) {
    _selected = selected;
    _image->Tint = selected ? _selectedColor : _normalColor;
    _text->Tint = selected ? _selectedTextColor : _normalTextColor;
    UpdateBreadcrumb();
}

void TabButton::UpdateBreadcrumb() {
    // The selection and the stored function are checked first, so a shown tab never runs its news
    // test and a button not yet initialized has no empty function called.
    _breadcrumb->SetActive(!_selected && _shouldShowBreadcrumb && _shouldShowBreadcrumb());
}

void UITab::Show() {
    Object().SetActive(true);
    if (_button) {
        _button->SetSelected(true);
    }
}

void UITab::Hide() {
    Object().SetActive(false);
    if (_button) {
        _button->SetSelected(false);
    }
}

void UITab::UpdateBreadcrumb() {
    if (_button) {
        _button->UpdateBreadcrumb();
    }
}

} // namespace kestrel::ui
