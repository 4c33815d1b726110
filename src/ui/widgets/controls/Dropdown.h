#pragma once

#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/graphics/Label.h"

namespace kestrel::ui {

/// A button that shows the chosen item and, when pressed, opens a list of all the items to choose from. The list
/// closes when an item is chosen, when the button is pressed again, or when anything else is touched. It is drawn
/// where it lies among its siblings, so give the dropdown a place after what its list covers.
class Dropdown final : public Button {
public:
    /// Another item was chosen, by a touch or by `Select`.
    Signal<int> Changed;

    Ref<Label> Caption;
    Ref<SceneObject> List;    ///< Shown while open.
    Ref<SceneObject> Options; ///< Where the items go, below `List`.
    Ref<SceneObject> Option;  ///< The template of an item: a button with a label.

    /// Makes a row for each item and keeps the choice where it still exists.
    void SetItems(std::vector<std::string> items);
    [[nodiscard]] const std::vector<std::string>& Items() const { return _items; }
    /// -1 while nothing is chosen.
    [[nodiscard]] int Selected() const { return _selected; }
    void Select(int item);
    /// As `Select`, without raising `Changed`.
    void SelectWithoutNotify(int item);

    [[nodiscard]] bool IsOpen() const { return List && List->ActiveSelf(); }
    void SetOpen(bool open);

    [[nodiscard]] std::string_view Kind() const override { return "dropdown"; }
    void Awake() override;
    void OnDeselect() override;
    void OnDisable() override;

    KESTREL_FIELDS_AFTER(Button, Caption, List, Options, Option)

private:
    void ShowChoice();

    std::vector<std::string> _items;
    std::vector<Ref<SceneObject>> _rows;
    int _selected = -1;
};

} // namespace kestrel::ui
