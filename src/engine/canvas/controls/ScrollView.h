#pragma once

#include "engine/base/Signal.h"
#include "engine/canvas/controls/Pointer.h"
#include "engine/canvas/layout/UIRect.h"

namespace kestrel::engine {

/// Moves its content by dragging or the wheel, with inertia and elastic ends. The viewport is the content's parent;
/// give it a `Mask`. To scroll from code, set the content's anchored position.
class ScrollView : public Component, public IDragHandler {
public:
    Ref<UIRect> Content;
    bool Horizontal = false;
    bool Vertical = true;
    Vec2 Velocity{0}; ///< Canvas units a second.
    Signal<> Scrolled;

    [[nodiscard]] UIRect& Viewport() const;
    /// A finger is moving the content.
    [[nodiscard]] bool IsDragging() const { return _dragging; }
    void SetHorizontalNormalizedPosition(float position) { SetNormalized(0, position); }
    void SetVerticalNormalizedPosition(float position) { SetNormalized(1, position); }
    /// Scrolls the least that shows the whole of `row`, something within the content, and never past the content's
    /// ends. A row larger than the view shows its top, or its left.
    void BringIntoView(const UIRect& row);

    [[nodiscard]] bool AcceptsDrag(Vec2 movement) const override;
    void OnPotentialDrag(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void OnWheel(float notches) override;
    void LateUpdate() override;
    void OnDisable() override;

    KESTREL_FIELDS(Content, Horizontal, Vertical)

private:
    /// The anchored positions that leave no gap beside the content.
    [[nodiscard]] Box2 Limits() const;
    [[nodiscard]] bool Scrolls(int axis) const { return axis == 0 ? Horizontal : Vertical; }
    void SetNormalized(int axis, float position);
    void MoveTo(Vec2 position);

    bool _dragging = false;
    Vec2 _dragFrom{0};
    Vec2 _contentFrom{0};
    Vec2 _previous{0};
};

} // namespace kestrel::engine
