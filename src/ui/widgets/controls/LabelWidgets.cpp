/*
 * Tints a label with one of its listed colours by index, and turns a tap on a link in a label into
 * a signal with the link's id and text.
 */
#include "ui/widgets/controls/LabelWidgets.h"

#include "engine/scene/SceneObject.h"

namespace kestrel::ui {

void UILabelChangeColor::ChangeColor(int index) {
    if (index >= 0 && index < std::ssize(_colors)) {
        _currentIndex = index;
        _text->Tint = _colors[static_cast<size_t>(index)];
    }
}

void UILabelLink::OnPointerClick(const PointerEvent& event) {
    if (const std::optional<TextLink> link = Object().GetComponent<Label>()->LinkAt(event.Position)) {
        onLinkClicked.Raise({link->Id, link->Text});
    }
}

} // namespace kestrel::ui
