/*
 * Flattens an object and its active descendants into a list of nodes, lays them out and finds what
 * lies under a pixel. Nodes stand in depth-first order, parents first, and each node's End is the
 * index just past its subtree; passes rely on this to go from parents to children, from children
 * to parents, or over whole subtrees. Build collects the nodes, or refreshes them when the scene's
 * structure is unchanged. It then measures and arranges the widths, does the same for the heights,
 * and finally places every node on the screen. HitTest reads the result of the last Build.
 */
#include "engine/canvas/CanvasTree.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Label.h"
#include "engine/canvas/graphics/Panel.h"
#include "engine/scene/Scene.h"

namespace kestrel::engine {
namespace {

using PartTypes = boost::mp11::mp_list<UIRect, LayoutGroup, Graphic, Label, CanvasGroup, Mask, Control, Button, Slider,
                                       IPointerHandler, IDragHandler>;

// One bit for each type, by its position in PartTypes. Roles are kept in an unsigned, so the list
// must not outgrow its bits.
template <class T>
constexpr unsigned Role = 1u << boost::mp11::mp_find<PartTypes, T>::value;

template <class... T>
unsigned RolesOf(Component& part, boost::mp11::mp_list<T...>) {
    // Casts to every type in the list, which is costly; AddPart therefore does this once for each
    // component type and remembers the answer.
    return ((dynamic_cast<T*>(&part) ? Role<T> : 0) | ...);
}

/// `Affine2::Flattened` of the object's own place, without turning anything where there is no turn, as for nearly every
/// object on a screen.
Affine2 ToParentOf(const SceneObject& object) {
    const Vec3 scale = object.LocalScale();
    if (object.LocalRotation() == Quat(1, 0, 0, 0)) {
        return {Vec2(scale.x, 0), Vec2(0, scale.y), Vec2(object.LocalPosition())};
    }
    return Affine2::Flattened(object.LocalPosition(), object.LocalRotation(), scale);
}

// Whether the node takes its size on this axis from its content. That needs a rectangle that asks
// for it, and a layout group or a text to measure.
bool Fits(const CanvasNode& node, int axis) {
    return node.Rect && (axis == 0 ? node.Rect->FitWidth : node.Rect->FitHeight) && (node.Layout || node.Text);
}

} // namespace

void CanvasTree::Build(SceneObject& root) {
    // Most frames change the text and the places on a screen but not which objects and parts stand on it.
    const std::uint64_t structure = PerGame<Scene>().StructureVersion();
    if (_root == &root && _structure == structure && !_nodes.empty()) {
        RefreshParts();
    } else {
        _nodes.clear();
        _graphics.clear();
        _sliders.clear();
        Collect(root, -1);
        _root = &root;
        _structure = structure;
    }
    MarkButtonFaces();

    const Canvas* canvas = Canvas::Of(root);
    _worldToScreen = canvas ? canvas->ToScreen() : Affine2();
    const bool isCanvas = canvas && &canvas->Object() == &root;
    const SceneObject* parent = root.Parent();
    const Box2 parentRect = isCanvas ? LocalRectOf(root) : parent ? LocalRectOf(*parent) : Box2();
    if (isCanvas) {
        // Without its own rectangle the root takes over parentRect, which here is the canvas's own
        // rectangle, instead of being anchored inside it a second time.
        _nodes.front().Rect = nullptr;
    }
    // The widths are finished before the heights begin, because the height of a text depends on
    // the width it was given.
    for (const int axis : {0, 1}) {
        Measure(axis);
        Arrange(axis, parentRect.Size()[axis]);
    }
    Place(parentRect, parent && !isCanvas ? ToScreenOf(*parent) : _worldToScreen);
}

void CanvasTree::Collect(SceneObject& object, int parent) {
    const int index = static_cast<int>(_nodes.size());
    // For a root with children A and B, where A has a child C, the order is root, A, C, B. The End
    // of A is then 3 and that of the root is 4.
    _nodes.push_back({.Object = &object, .Parent = parent, .FirstGraphic = static_cast<int>(_graphics.size())});
    for (const auto& part : object.Components()) {
        if (part->Enabled()) {
            AddPart(_nodes.back(), *part);
        }
    }
    for (int child = 0; child < object.ChildCount(); ++child) {
        if (object.Child(child).ActiveSelf()) {
            Collect(object.Child(child), index);
        }
    }
    // Looked up again by index, since the recursion may have grown the vector and moved its nodes.
    _nodes[index].End = static_cast<int>(_nodes.size());
}

void CanvasTree::AddPart(CanvasNode& node, Component& part) {
    const ComponentType* type = &part.Type();
    constexpr int AlignmentBits = 4;
    // A small table in front of the map, indexed by the type's address. Two types that share an
    // entry only cost a map lookup, because the stored pointer is compared first.
    auto& recent = _recentRoles[(reinterpret_cast<std::uintptr_t>(type) >> AlignmentBits) % _recentRoles.size()];
    if (recent.first != type) {
        const auto [known, isNew] = _roles.try_emplace(type);
        if (isNew) {
            known->second = RolesOf(part, PartTypes());
        }
        recent = {type, known->second};
    }
    const unsigned roles = recent.second;
    const auto take = [&]<class T>(T*& slot) { slot = roles & Role<T> ? static_cast<T*>(&part) : slot; };
    take(node.Rect);
    take(node.Layout);
    take(node.Text);
    take(node.Group);
    take(node.Control);
    // Follows the control taken last, as node.Control does, so that drawing may cast that control
    // to a Button whenever this is set.
    node.IsButton = roles & Role<Control> ? (roles & Role<Button>) != 0 : node.IsButton;
    node.Masks |= (roles & Role<Mask>) != 0;
    if (roles & Role<Graphic>) {
        _graphics.push_back(static_cast<Graphic*>(&part));
        ++node.GraphicCount;
        node.HasFace |= dynamic_cast<const Panel*>(&part) || dynamic_cast<const Image*>(&part);
        node.TakesTouches |= _graphics.back()->BlocksTouches;
    }
    if (roles & Role<Slider>) {
        // Stores the node's index and not its address, which would dangle once the vector grows.
        _sliders.emplace_back(static_cast<int>(&node - _nodes.data()), static_cast<Slider*>(&part));
        static_cast<Slider&>(part).ShowValue();
        node.TakesTouches |= node.Control->Interactable;
    } else {
        // Kept apart from TakesTouches, which may change from frame to frame, so that RefreshParts
        // can start again from this fixed part.
        node.HandlesPointer |= (roles & (Role<IPointerHandler> | Role<IDragHandler>)) != 0;
        node.TakesTouches |= node.HandlesPointer;
    }
}

// Redoes what can change while the same objects and parts remain: sizes, what the graphics block,
// and the sliders' values and whether they can be used. MarkButtonFaces must run afterwards, since
// the touches it adds are reset here.
void CanvasTree::RefreshParts() {
    for (CanvasNode& node : _nodes) {
        node.Extent = Vec2(0);
        node.TakesTouches = node.HandlesPointer;
        for (const Graphic* graphic : GraphicsOf(node)) {
            node.TakesTouches |= graphic->BlocksTouches;
        }
    }
    for (const auto& [index, slider] : _sliders) {
        slider->ShowValue();
        _nodes[index].TakesTouches |= slider->Interactable;
    }
}

void CanvasTree::MarkButtonFaces() {
    // A button answers over all that it draws: the panels and images of its parts, which may reach past its own
    // rectangle (a pill on a card's edge), take its touches, and a touch goes up from them to the button. A control
    // inside it (a slider, another button) keeps its own parts.
    const auto isShown = [](const Graphic* graphic) { return graphic->IsShown(); };
    for (std::size_t button = 0; button < _nodes.size(); ++button) {
        if (!_nodes[button].IsButton) {
            continue;
        }
        for (int part = static_cast<int>(button) + 1; part < _nodes[button].End;) {
            CanvasNode& node = _nodes[static_cast<std::size_t>(part)];
            if (node.Control || node.HandlesPointer) {
                // Leaves out the whole subtree, so nothing inside a nested control is marked on
                // behalf of the outer button.
                part = node.End;
                continue;
            }
            node.TakesTouches |= node.HasFace && std::ranges::any_of(GraphicsOf(node), isShown);
            ++part;
        }
    }
}

void CanvasTree::GatherSlots(int index, int axis) {
    _slots.clear();
    _slotRects.clear();
    // Steps from sibling to sibling through End, so that only direct children get a slot.
    for (int child = index + 1; child < _nodes[index].End; child = _nodes[child].End) {
        const CanvasNode& node = _nodes[child];
        if (node.Rect && !node.Rect->IgnoreLayout) {
            _slots.push_back({Fits(node, axis) ? node.Extent[axis] : node.Rect->_size[axis], node.Rect->Flex});
            _slotRects.push_back(node.Rect);
        }
    }
}

void CanvasTree::Measure(int axis) {
    // Goes backwards so that children are measured before the group that adds up their sizes.
    for (int index = static_cast<int>(_nodes.size()) - 1; index >= 0; --index) {
        CanvasNode& node = _nodes[index];
        if (!Fits(node, axis)) {
            continue;
        }
        if (node.Layout) {
            GatherSlots(index, axis);
            node.Extent[axis] = node.Layout->Measure(axis, _slots);
        } else {
            // A width is measured with no limit. A height is measured at Extent.x, which by then
            // holds the arranged width.
            node.Extent[axis] = node.Text->PreferredSize(axis == 0 ? Infinity : node.Extent.x)[axis];
        }
    }
}

void CanvasTree::Arrange(int axis, float rootParentExtent) {
    for (int index = 0; index < std::ssize(_nodes); ++index) {
        CanvasNode& node = _nodes[index];
        const CanvasNode* parent = node.Parent < 0 ? nullptr : &_nodes[node.Parent];
        // Already final, because this pass reaches parents before their children.
        const float parentExtent = parent ? parent->Extent[axis] : rootParentExtent;
        if (!node.Rect) {
            node.Extent[axis] = parentExtent;
        } else {
            const float span = node.Rect->AnchorSpan(axis, parentExtent);
            // Such a node keeps the size that its group set through SetSlot when the parent was
            // arranged, even if its content asks for another.
            const bool placedByGroup = parent && parent->Layout && !node.Rect->IgnoreLayout;
            if (Fits(node, axis) && !placedByGroup) {
                // The size is what is added to the anchors' span: content of 300 with a span of
                // 200 gives a size of 100, and the next step makes 300 of it again.
                node.Rect->_size[axis] = node.Extent[axis] - span;
            }
            node.Extent[axis] = span + node.Rect->_size[axis];
        }
        if (node.Layout) {
            GatherSlots(index, axis);
            node.Layout->Arrange(axis, node.Extent[axis], _slots);
            for (std::size_t i = 0; i < _slots.size(); ++i) {
                _slotRects[i]->SetSlot(axis, _slots[i].Start, _slots[i].Size);
            }
        }
    }
}

void CanvasTree::Place(const Box2& parentRect, const Affine2& parentToScreen) {
    // Plays the parent of the root, so that the loop needs no special case for it.
    const CanvasNode outside{.Local = parentRect, .ToScreen = parentToScreen, .Clip = Canvas::PixelRect()};
    for (CanvasNode& node : _nodes) {
        const CanvasNode& parent = node.Parent < 0 ? outside : _nodes[node.Parent];
        const SceneObject& object = *node.Object;
        node.Local = node.Rect ? node.Rect->Place(parent.Local) : parent.Local;
        node.ToParent = ToParentOf(object);
        node.ToScreen = parent.ToScreen * node.ToParent;
        // A mask cuts its children and not itself. The clip stays an upright rectangle, so a
        // turned mask cuts at the bounds of its turned rectangle.
        node.Clip = parent.Masks ? parent.Clip.Intersection(parent.ToScreen.BoundsOf(parent.Local)) : parent.Clip;
        node.Alpha = parent.Alpha * (node.Group ? Clamp01(node.Group->Alpha) : 1);
        // Once a group lets touches through, everything below it is out of reach, whatever the
        // groups further down say.
        node.Reachable = parent.Reachable && (!node.Group || node.Group->BlocksTouches);
    }
}

std::span<Graphic* const> CanvasTree::GraphicsOf(const CanvasNode& node) const {
    return std::span(_graphics).subspan(node.FirstGraphic, node.GraphicCount);
}

SceneObject* CanvasTree::HitTest(Vec2 pixel) const {
    // Later nodes are drawn over earlier ones, so the search runs from the back and stops at the
    // topmost. The margin widens a control's rectangle in its own units, but the clip is tested
    // without it, so a masked control gains nothing beyond its mask.
    const auto hit = std::find_if(_nodes.rbegin(), _nodes.rend(), [&](const CanvasNode& node) {
        return node.TakesTouches && node.Reachable && node.Clip.Contains(pixel) &&
               node.Local.Grown(node.Control ? node.Control->TouchMargin : 0).Contains(node.ToScreen.Unmap(pixel));
    });
    return hit == _nodes.rend() ? nullptr : hit->Object;
}

} // namespace kestrel::engine
