/*
 * Keeps a list of items, the row objects made for them and the index of the choice. Both Select
 * and SelectWithoutNotify turn an index outside the items into -1 before the caption follows it; a
 * tap on a row goes through Select and then closes the list.
 */
#include "ui/widgets/controls/Dropdown.h"

#include "engine/base/Runtime.h"
#include "engine/canvas/CanvasSystem.h"

namespace kestrel::ui {

void Dropdown::Awake() {
    Clicked.Add([this] { SetOpen(!IsOpen()); });
    SetOpen(false);
}

void Dropdown::SetItems(std::vector<std::string> items) {
    _items = std::move(items);
    for (const Ref<SceneObject>& row : _rows) {
        Destroy(row);
    }
    _rows.clear();
    // Without a container or a template no rows are made, but the items can still be chosen
    // through Select.
    for (int item = 0; Options && Option && item < std::ssize(_items); ++item) {
        const Ref<SceneObject> row = Instantiate(Option, Options);
        row->SetActive(true);
        if (const Ref<Label> label = row->GetComponentInChildren<Label>()) {
            label->SetText(_items[item]);
        }
        if (const Ref<Button> button = row->GetComponentInChildren<Button>()) {
            button->Clicked.Add([this, item] {
                Select(item);
                SetOpen(false);
            });
        }
        _rows.push_back(row);
    }
    // The choice is kept by index, not by text: with 2 chosen, a new list of two items resets it
    // to -1. Changed is not raised for this.
    _selected = _selected < std::ssize(_items) ? _selected : -1;
    ShowChoice();
}

void Dropdown::Select(int item) {
    item = item >= 0 && item < std::ssize(_items) ? item : -1;
    if (std::exchange(_selected, item) != item) {
        ShowChoice();
        Changed.Raise(item);
    }
}

void Dropdown::SelectWithoutNotify(int item) {
    _selected = item >= 0 && item < std::ssize(_items) ? item : -1;
    ShowChoice();
}

void Dropdown::SetOpen(bool open) {
    if (List) {
        List->SetActive(open);
    }
}

void Dropdown::OnDeselect() {
    // Choosing an item selects the item's button first; the item's own click closes the list then.
    const Ref<SceneObject> selected = PerGame<CanvasSystem>().Selected();
    if (!List || !selected || !selected->IsWithin(*List)) {
        SetOpen(false);
    }
}

void Dropdown::OnDisable() {
    Button::OnDisable();
    SetOpen(false);
}

void Dropdown::ShowChoice() {
    if (Caption) {
        Caption->SetText(_selected < 0 ? "" : _items[_selected]);
    }
}

} // namespace kestrel::ui
