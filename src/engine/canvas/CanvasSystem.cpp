/*
 * Keeps one laid-out tree for each outermost canvas, and routes touches to the trees, lists them
 * and draws them. Canvases add and remove themselves; Refresh then picks the outermost ones, sorts
 * them and rebuilds their trees. Hit tests, listing and drawing each refresh first, so they never
 * work on a tree that refers to a canvas removed since. Drawing and listing go through the trees
 * from bottom to top, and hit tests from top to bottom. The frame loop starts the routing and the
 * layout, and the render world's overlay starts the drawing.
 */
#include "engine/canvas/CanvasSystem.h"

#include "engine/base/FrameLoop.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasTree.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/controls/PointerRouter.h"
#include "engine/canvas/drawing/Painter.h"
#include "engine/canvas/graphics/Label.h"
#include "engine/input/Input.h"
#include "engine/render/RecentBitmaps.h"
#include "engine/render/RenderWorld.h"

namespace kestrel::engine {
namespace {

constexpr float FaintestVisible = 1.0f / 255;
/// Canvas units by which the face of a held button, and what is written on it, go down.
constexpr float ButtonTravel = 10;

/// What a node hands down to its children while drawing. Button motion is only in here, so it never moves a hit area.
struct Look {
    // Not the same as the node's own ToScreen, which has no button motion and is what hit tests
    // use.
    Affine2 ToScreen;
    bool Grayscale = false;
};

void DrawTree(const CanvasTree& tree, DrawList2D& list, PictureCache& pictures, std::vector<Look>& looks) {
    const std::span<const CanvasNode> nodes = tree.Nodes();
    const Box2 screen = Canvas::PixelRect();
    looks.resize(nodes.size());
    for (int index = 0; index < std::ssize(nodes);) {
        const CanvasNode& node = nodes[index];
        // Jumping to End skips the whole subtree. The looks of skipped nodes stay stale, which is
        // harmless because only their children would read them. The negated comparison also
        // catches a determinant that is not a number.
        if (node.Alpha < FaintestVisible || node.Clip.IsEmpty() || !(std::abs(node.ToScreen.Determinant()) > 0)) {
            index = node.End;
            continue;
        }
        // Parents come before their children in the list, so the parent's look has already been
        // filled in by this pass.
        Look look = node.Parent < 0 ? Look{tree.WorldToScreen()} : looks[node.Parent];
        look.ToScreen = look.ToScreen * node.ToParent;
        look.Grayscale |= node.Group && node.Group->Grayscale;
        float press = 0;
        if (node.IsButton) {
            const auto& button = static_cast<const Button&>(*node.Control);
            press = button.PressAmount();
            // Scales about the middle of the rectangle, from 1 when released to PressScale when
            // fully pressed. With a PressScale of 0.9, a press of 0.5 gives 0.95.
            look.ToScreen =
                look.ToScreen * Affine2::ScaledAbout(node.Local.Center(), 1 + (button.PressScale - 1) * press);
            look.Grayscale |= button.GrayWhenDisabled && !button.Interactable;
        }
        // Snaps the press to 0, one half or 1: 0.2 gives 0, 0.3 gives 0.5 and 0.8 gives 1.
        const float sunk = std::round(Clamp01(press) * 2) / 2;
        for (Graphic* graphic : tree.GraphicsOf(node)) {
            if (graphic->IsShown()) {
                Painter painter(list, pictures,
                                {look.ToScreen, tree.WorldToScreen(),
                                 node.Clip == screen ? std::nullopt : std::optional(node.Clip), node.Alpha,
                                 look.Grayscale || graphic->Grayscale, sunk * 0.6f});
                graphic->Paint(painter, node.Local);
            }
        }
        // Follows the painting of the node's own graphics, so only its children inherit the shift:
        // 5 units at half travel and 10 at full.
        look.ToScreen = look.ToScreen * Affine2::Moved({0, -ButtonTravel * sunk});
        looks[index++] = look;
    }
}

// Searches from the part's own object upwards and takes the first component that holds the part in
// a field, so the nearest holder gives the name.
std::string NameOf(Component& part) {
    for (const SceneObject* holder = &part.Object(); holder; holder = holder->Parent()) {
        for (const auto& component : holder->Components()) {
            if (const std::string_view field = component->FieldHolding(part); !field.empty()) {
                return std::string(field);
            }
        }
    }
    return part.Object().Name();
}

void ListTree(const CanvasTree& tree, std::vector<VisibleElement>& elements) {
    const std::span<const CanvasNode> nodes = tree.Nodes();
    const float screenHeight = Canvas::PixelRect().Height();
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        const CanvasNode& node = nodes[index];
        // Tested for each node without skipping its subtree, because children may reach outside a
        // parent that is itself out of sight.
        const Box2 shown = node.ToScreen.BoundsOf(node.Local).Intersection(node.Clip);
        if (node.Alpha < FaintestVisible || shown.IsEmpty()) {
            continue;
        }
        // Turns y over, which also swaps the edges: on a screen 1000 high, 700 to 900 from the
        // bottom becomes 100 to 300 from the top.
        const Box2 fromTop{{shown.Min.x, screenHeight - shown.Max.y}, {shown.Max.x, screenHeight - shown.Min.y}};
        if (Control* control = node.Control) {
            // The span starts with the control's own node, so a label on the same object is found
            // before those below it.
            const auto inside = nodes.subspan(index, node.End - index);
            const auto labelled = std::ranges::find_if(inside, [](const CanvasNode& part) { return part.Text; });
            elements.push_back({NameOf(*control), std::string(control->Kind()),
                                labelled == inside.end() ? "" : labelled->Text->PlainText(), fromTop,
                                node.Reachable && control->IsUsable()});
        }
        if (node.Text && node.Text->Tint.A >= FaintestVisible && !node.Text->Text().empty()) {
            elements.push_back({NameOf(*node.Text), "label", node.Text->PlainText(), fromTop});
        }
    }
}

} // namespace

struct CanvasSystem::State {
    std::vector<Canvas*> Canvases;
    std::vector<Canvas*> Outermost; ///< Bottom first.
    std::vector<CanvasTree> Trees;  ///< One for each of `Outermost`.
    PointerRouter Router;
    PictureCache Pictures;
    std::vector<Look> Looks;
    // Declared last and so destroyed first, while the trees, router and pictures that the
    // callbacks use still exist.
    Subscription Hooks[3];
};

CanvasSystem::CanvasSystem() : _state(std::make_unique<State>()) {
    PerGame<Input>();
    auto& loop = PerGame<FrameLoop>();
    _state->Hooks[0] = loop.On(FramePhase::Pointer, [this] { RouteTouches(); });
    _state->Hooks[1] = loop.On(FramePhase::Layout, [this] { Refresh(); });
    _state->Hooks[2] = PerGame<RenderWorld>().Overlay.Subscribe([this](DrawList2D& list) { Draw(list); });
}

// Defined here because the unique_ptr needs the complete State to delete it.
CanvasSystem::~CanvasSystem() = default;

void CanvasSystem::Add(Canvas& canvas) {
    _state->Canvases.push_back(&canvas);
}

void CanvasSystem::Remove(Canvas& canvas) {
    std::erase(_state->Canvases, &canvas);
}

void CanvasSystem::Refresh() {
    std::vector<Canvas*>& outermost = _state->Outermost;
    outermost.clear();
    for (Canvas* canvas : _state->Canvases) {
        if (Canvas::Of(canvas->Object()) == canvas) {
            // Inserting at the upper bound puts a canvas after those of equal order, so equal ones
            // stay in the order in which they were added.
            outermost.insert(std::ranges::upper_bound(outermost, canvas->SortOrder, {}, &Canvas::SortOrder), canvas);
        }
    }
    // Trees that remain keep their contents, which lets Build reuse its nodes where the same
    // canvas stays at the same place.
    _state->Trees.resize(outermost.size());
    for (std::size_t i = 0; i < outermost.size(); ++i) {
        _state->Trees[i].Build(outermost[i]->Object());
    }
}

void CanvasSystem::RouteTouches() {
    const Input& input = PerGame<Input>();
    _state->Router.BeginFrame();
    for (const Touch& sample : input.Samples()) {
        // HitTest refreshes the trees for each sample, so a later sample meets the screen as the
        // handling of earlier ones left it.
        _state->Router.Route(sample, sample.ReachesControls ? HitTest(sample.Position) : nullptr);
    }
    if (input.Wheel() != 0) {
        _state->Router.RouteWheel(input.Wheel(), HitTest(input.MousePosition()));
    }
}

bool CanvasSystem::IsPointerOverUI(int fingerId) const {
    return _state->Router.IsOverUI(fingerId);
}

Ref<SceneObject> CanvasSystem::HitTest(Vec2 pixel) {
    Refresh();
    // The last tree is drawn last and so lies on top; the first hit from the back wins.
    for (auto tree = _state->Trees.rbegin(); tree != _state->Trees.rend(); ++tree) {
        if (SceneObject* hit = tree->HitTest(pixel)) {
            return hit;
        }
    }
    return {};
}

Ref<SceneObject> CanvasSystem::Selected() const {
    return _state->Router.Selected();
}

void CanvasSystem::Select(Ref<SceneObject> object) {
    _state->Router.Select(object);
}

std::vector<VisibleElement> CanvasSystem::ListVisible() {
    Refresh();
    std::vector<VisibleElement> elements;
    for (const CanvasTree& tree : _state->Trees) {
        ListTree(tree, elements);
    }
    return elements;
}

void CanvasSystem::Draw(DrawList2D& list) {
    Refresh();
    _state->Pictures.BeginFrame();
    for (const CanvasTree& tree : _state->Trees) {
        DrawTree(tree, list, _state->Pictures, _state->Looks);
    }
    _state->Pictures.EndFrame();
    PerGame<RecentBitmaps>().EndFrame();
}

} // namespace kestrel::engine
