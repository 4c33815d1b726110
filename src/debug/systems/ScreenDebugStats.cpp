/*
 * Writes the enabled stats as one text on a panel that can sit in either left corner. `Render`
 * builds the text anew from the renderers given to `Initialize`, and the placement is remembered
 * so that enabling the screen applies it again.
 */
#include "debug/systems/ScreenDebugStats.h"

#include "engine/canvas/layout/UIRect.h"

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
    rect->SetAnchors(corner, corner);
    rect->SetPivot(corner);
    // The template's margin, kept towards the middle of the screen.
    const Vec2 margin = glm::abs(rect->AnchoredPosition());
    // A margin of (10, 20) becomes (10, -20) in the upper corner and stays (10, 20) in the lower.
    // As the signs were dropped first, applying a placement twice changes nothing.
    rect->SetAnchoredPosition({margin.x, corner.y == 1 ? -margin.y : margin.y});
}

void ScreenDebugStats::SetPlacement(StatPlacement::Kind kind) {
    _placement = kind;
    StatPlacement::Apply(kind, _background ? &UIRect::Of(_background->Object()) : nullptr);
}

ScreenDebugStats& ScreenDebugStats::Initialize(std::vector<StatRenderer> renderers) {
    _renderers = std::move(renderers);
    return *this;
}

void ScreenDebugStats::Render(EcsWorld& world, const run::SharedData& shared, core::DebugStatId enabled) {
    _builder.clear();
    const auto allowed = static_cast<unsigned>(enabled);
    for (const StatRenderer& renderer : _renderers) {
        // All bits of the renderer's id must be enabled: id 3 is skipped when only 1 is allowed.
        if ((static_cast<unsigned>(renderer.Id) & ~allowed) != 0) {
            continue;
        }
        renderer.Render(world, shared, _builder);
        _builder += '\n';
    }
    // Each renderer that ran left at least a line break, so empty means that none did.
    if (_builder.empty()) {
        _builder = "no stats enabled";
    }
    _text->SetText(_builder);
}

void ScreenDebugStats::OnEnable() {
    _text->SetText("");
    SetPlacement(_placement);
}

} // namespace kestrel::debug
