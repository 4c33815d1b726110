#pragma once

#include "engine/canvas/graphics/Label.h"

namespace kestrel::ui::shopv2 {

/// A titled row of the second shop; its products are made below `Content`.
class ShopSectionWidget final : public Component {
public:
    struct ShopSectionWidgetContext {
        std::string HeaderText;
    };

    [[nodiscard]] const Ref<SceneObject>& Content() const { return _content; }
    void ApplyContext(const ShopSectionWidgetContext& context) { _header->SetText(context.HeaderText); }

    KESTREL_FIELDS(_header, _content)

private:
    Ref<Label> _header;
    Ref<SceneObject> _content;
};

} // namespace kestrel::ui::shopv2
