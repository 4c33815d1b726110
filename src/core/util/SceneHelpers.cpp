/*
 * Holds three unconnected sets of helpers for scene objects: registration of the marker
 * components, geometry of UI rectangles, and one-frame drawing of template models. The rectangle
 * functions only compute and return values, so a caller has to apply the result itself. The
 * drawing functions form a chain, from the template through each of its renderers to a single draw
 * in the game's RenderWorld.
 */
#include "core/util/SceneHelpers.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/base/Runtime.h"
#include "engine/canvas/layout/UIRect.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"

namespace kestrel::core {

namespace {

/// From the rectangle's position to its pivot, in its own coordinates.
Vec2 PivotOffset(const UIRect& rect) {
    return rect.LocalRect().Min + rect.Size() * rect.Pivot();
}

Mat4 Translation(Vec3 offset) {
    return ComposeMatrix(offset, {}, Vec3(1));
}

// The two renderer kinds are tried in turn, and a renderer that is neither gives null, which
// RenderMesh takes as nothing to draw.
std::shared_ptr<Mesh> MeshOf(const Renderer& renderer) {
    if (const auto* plain = dynamic_cast<const MeshRenderer*>(&renderer)) {
        return plain->Mesh;
    }
    const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&renderer);
    return skinned ? skinned->Mesh : nullptr;
}

} // namespace

void RegisterSceneMarkerTypes(TypeRegistry& types) {
    types.Add<IgnoreSetLayer, Snappable>();
}

Box2 UIRectExtensions::GetWorldRect(const UIRect& rect, Vec2 sizeAddition) {
    const Vec2 scale = rect.Object().WorldScale();
    // Half of the addition goes to each side, and the world scale turns it into world units. A 100
    // by 50 rectangle at scale 2 with its first corner at (0, 0) and an addition of (10, 10) gives
    // (-10, -10) to (210, 110), which is 10 world units more on every side.
    const Vec2 corner = Vec2(rect.WorldCorners().front()) - sizeAddition * scale * 0.5f;
    return {corner, corner + scale * (sizeAddition + rect.Size())};
}

Vec2 UIRectExtensions::SwitchToRect(const UIRect& from, const UIRect& to) {
    const Box2 screen = from.ScreenBounds();
    const Vec2 pivotOnScreen = screen.Min + screen.Size() * from.Pivot() + PivotOffset(from);
    // The step from the pivot of `to` to the target point, measured in the coordinates of `to`, is
    // added to where it is anchored now. If its pivot offset is (0, 0) and the point falls at (30,
    // -10), the result is the anchored position plus (30, -10).
    return to.AnchoredPosition() + to.ScreenToLocal(pivotOnScreen) - PivotOffset(to);
}

// One touch inside is enough; with no touches the answer is false.
bool UIRectExtensions::IsTouchOverRect(const UIRect& rect) {
    return std::ranges::any_of(PerGame<Input>().Touches(),
                               [&](const auto& touch) { return rect.ContainsScreenPoint(touch.Position); });
}

void RenderHelpers::RenderTemplate(const Camera* camera, const Ref<SceneObject>& original, const SceneObject& origin,
                                   Vec3 offset, const Quat& rotation, Vec3 scale) {
    if (!original) {
        return;
    }
    for (const Ref<MeshRenderer>& renderer : original->GetComponentsInChildren<MeshRenderer>(true)) {
        RenderMeshInTemplate(camera, *renderer, *original, origin, offset, rotation, scale);
    }
    for (const Ref<SkinnedMeshRenderer>& renderer : original->GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
        RenderMeshInTemplate(camera, *renderer, *original, origin, offset, rotation, scale);
    }
}

void RenderHelpers::RenderMeshInTemplate(const Camera* camera, const Renderer& renderer, const SceneObject& original,
                                         const SceneObject& origin, Vec3 offset, const Quat& rotation, Vec3 scale) {
    const Vec3 pivot = origin.Position() + offset;
    // The order of the factors matters: the rightmost applies first. The inverse strips the
    // template's own placement, so that where the template stands has no effect on where it is
    // drawn.
    const Mat4 placement = ComposeMatrix(pivot, rotation, Vec3(1)) * Translation(-pivot) * origin.WorldMatrix() *
                           ComposeMatrix(offset, {}, scale) * glm::inverse(original.WorldMatrix());
    RenderMesh(camera, renderer, placement * renderer.Object().WorldMatrix());
}

void RenderHelpers::RenderMesh(const Camera* camera, const Renderer& renderer, const Mat4& matrix) {
    if (std::shared_ptr<Mesh> mesh = MeshOf(renderer)) {
        // Only the first material is passed on, and a renderer without materials passes null.
        PerGame<RenderWorld>().DrawMesh({std::move(mesh), matrix,
                                         renderer.Materials.empty() ? nullptr : renderer.Materials.front(),
                                         renderer.Object().Layer(), camera});
    }
}

} // namespace kestrel::core
