#pragma once

#include "engine/canvas/controls/ScrollView.h"

namespace kestrel::ui {

/// Scrolls a vertical list of equally high rows, which are counted from the bottom.
class ScrollSnap final : public Component {
public:
    void Snap(int elementIndex);

    KESTREL_FIELDS(_scrollRect)

private:
    Ref<ScrollView> _scrollRect;
};

} // namespace kestrel::ui
