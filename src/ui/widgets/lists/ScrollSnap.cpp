/*
 * Places a list's content from its height, child count and viewport height.
 */
#include "ui/widgets/lists/ScrollSnap.h"

#include "engine/scene/SceneObject.h"

namespace kestrel::ui {

void ScrollSnap::Snap(int elementIndex) {
    UIRect& content = *_scrollRect->Content;
    const int count = content.Object().ChildCount();
    if (count == 0) {
        return;
    }
    const float row = content.Size().y / static_cast<float>(count);
    // With 10 rows of 100 in a viewport of 300, index 9 gives -200 and index 0 gives 700.
    const float y = row * static_cast<float>(count - 1 - elementIndex) - (_scrollRect->Viewport().Size().y - row);
    content.SetAnchoredPosition({content.AnchoredPosition().x, y});
}

} // namespace kestrel::ui
