#pragma once

#include "engine/base/Signal.h"
#include "engine/canvas/controls/Pointer.h"
#include "engine/canvas/graphics/Label.h"

namespace kestrel::ui {

class UILabelChangeColor final : public Component {
public:
    /// An index without a colour is ignored.
    void ChangeColor(int index);

    KESTREL_FIELDS(_text, _colors)
    KESTREL_METHODS(&UILabelChangeColor::ChangeColor)

private:
    Ref<Label> _text;
    std::vector<Color> _colors;
    int _currentIndex = -1;
};

/// Reports taps on the links in the label on its object.
class UILabelLink final : public Component, public IPointerHandler {
public:
    struct Link {
        std::string ID;
        std::string Text;
    };

    Signal<const Link&> onLinkClicked;

    void OnPointerClick(const PointerEvent& event) override;
};

} // namespace kestrel::ui
