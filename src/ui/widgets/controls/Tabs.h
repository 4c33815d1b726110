#pragma once

#include "engine/canvas/controls/Controls.h"

namespace kestrel::ui {

/// Pages of which one is shown at a time, chosen by a row of tab buttons, with a row of dots below that marks the page
/// shown among all of them. Buttons, pages and dots go by their order.
class Tabs final : public Component {
public:
    Signal<int> Changed;

    std::vector<Ref<Button>> Buttons;
    std::vector<Ref<SceneObject>> Pages;
    Ref<SceneObject> Dots; ///< Gets one copy of `Dot` for each page.
    Ref<SceneObject> Dot;  ///< The template of a dot; a `Panel` on it takes the colours.
    Color ChosenColor = Color::White;
    Color OtherColor = Color::Black;
    float ChosenDotScale = 1.35f;

    [[nodiscard]] int Selected() const { return _selected; }
    /// Shows the page, clamped to those there are; raises `Changed` when another page is shown.
    void Select(int page);
    [[nodiscard]] int PageCount() const { return static_cast<int>(Pages.size()); }

    void Awake() override;

    KESTREL_FIELDS(_selected, Buttons, Pages, Dots, Dot, ChosenColor, OtherColor, ChosenDotScale)

private:
    void Show();

    int _selected = 0;
    std::vector<Ref<SceneObject>> _dots;
};

} // namespace kestrel::ui
