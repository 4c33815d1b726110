#pragma once
// The tab buttons of the missions screen and what its two tabs share.

#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Label.h"

#include <functional>

namespace kestrel::ui {

/// A tab's button: its name, a colour that says whether its tab is shown, and a breadcrumb that tells of news in a
/// tab that is not shown.
class TabButton final : public Component {
public:
    void Initialize(std::string text, std::function<bool()> shouldShowBreadcrumb);
    [[nodiscard]] Signal<>& Clicked() { return _button->Clicked; }
    void SetSelected(bool selected);
    [[nodiscard]] bool Selected() const { return _selected; }
    /// The breadcrumb shows exactly when the tab is not shown and its test says there is news.
    void UpdateBreadcrumb();
    [[nodiscard]] bool IsBreadcrumbShown() const { return _breadcrumb->ActiveSelf(); }

    void Awake() override { _breadcrumb->SetActive(false); }

    KESTREL_FIELDS(_text, _button, _image, _breadcrumb, _normalColor, _selectedColor, _normalTextColor,
                   _selectedTextColor)

private:
    Ref<Label> _text;
    Ref<Button> _button;
    Ref<Graphic> _image;
    Ref<SceneObject> _breadcrumb;
    Color _normalColor = Color::White;
    Color _selectedColor = Color::White;
    Color _normalTextColor = Color::White;
    Color _selectedTextColor = Color::White;
    std::function<bool()> _shouldShowBreadcrumb;
    bool _selected = false;
};

/// A page of the missions screen, shown with its button selected.
class UITab : public Component {
public:
    void Show();
    void Hide();
    void SetTabButton(Ref<TabButton> button) { _button = std::move(button); }
    [[nodiscard]] const Ref<TabButton>& ButtonOfTab() const { return _button; }
    void UpdateBreadcrumb();

private:
    Ref<TabButton> _button;
};

} // namespace kestrel::ui
