/*
 * Joins the renderers' output into one text and keeps its box in a corner of the parent. Render
 * rebuilds the text and then scales the box to its new height, while SetPlacement pins the corner
 * from which that scaling works. The chosen corner is remembered and applied again whenever the
 * screen is enabled.
 */
#include "debug/systems/overlays/ScreenDebugStats.h"

#include "engine/canvas/layout/UIRect.h"

#include <algorithm>

namespace kestrel::debug {

void StatPlacement::Apply(Kind kind, UIRect* rect) {
    if (!rect) {
        return;
    }
    Vec2 corner;
    switch (kind) {
    case Kind::UpperLeft:
        corner = {0, 1};
        break;
    case Kind::LowerLeft:
        corner = {0, 0};
        break;
    default:
        return;
    }
    // Both anchors share one point, so the box does not stretch with its parent.
    rect->SetAnchors(corner, corner);
    rect->SetPivot(corner);
}

void ScreenDebugStats::SetPlacement(StatPlacement::Kind kind) {
    _placement = kind;
    if (!_background) {
        return;
    }
    UIRect& rect = UIRect::Of(_background->Object());
    StatPlacement::Apply(kind, &rect);
    if (kind == StatPlacement::Kind::UpperLeft) {
        // Y grows upwards, so the margin is negated to move the box down from the upper edge.
        rect.SetAnchoredPosition({_upperMargin.x, -_upperMargin.y});
    } else if (kind == StatPlacement::Kind::LowerLeft) {
        rect.SetAnchoredPosition(_lowerMargin);
    }
}

ScreenDebugStats& ScreenDebugStats::Initialize(std::vector<StatRenderer> renderers) {
    _renderers = std::move(renderers);
    return *this;
}

void ScreenDebugStats::Render(EcsWorld& world, const run::SharedData& shared, core::DebugStatId enabled) {
    _builder.clear();
    const auto allowed = static_cast<unsigned>(enabled);
    for (const StatRenderer& renderer : _renderers) {
        // With 0b001 allowed, a renderer of 0b011 is skipped because 0b010 is left over; an Id of
        // 0 leaves nothing over.
        if ((static_cast<unsigned>(renderer.Id) & ~allowed) != 0) {
            continue;
        }
        renderer.Render(world, shared, _builder);
        _builder += '\n';
    }
    if (_builder.empty()) {
        _builder = "no stats enabled";
    }
    _text->SetText(_builder);
    FitBetweenMargins();
}

void ScreenDebugStats::FitBetweenMargins() {
    if (!_background) {
        return;
    }
    // Many statistics make a tall box: it shrinks, from its corner, until it stays clear of both margins, so that it
    // never covers the buttons above or below it.
    SceneObject& box = _background->Object();
    UIRect& rect = UIRect::Of(box);
    rect.RebuildLayout();
    const SceneObject* parent = box.Parent();
    const float height = rect.Size().y;
    if (!parent || height <= 0) {
        return;
    }
    const float room = LocalRectOf(*parent).Size().y - _lowerMargin.y - _upperMargin.y;
    // With margins of 24, a parent 600 high has room for 552: a box of 690 is scaled to 0.8, one
    // of 300 stays at 1.
    const float scale = room > 0 ? std::min(1.0f, room / height) : 1.0f;
    box.SetLocalScale(Vec3(scale, scale, 1));
}

void ScreenDebugStats::OnEnable() {
    _text->SetText("");
    SetPlacement(_placement);
}

} // namespace kestrel::debug
