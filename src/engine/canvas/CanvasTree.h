#pragma once

#include "engine/canvas/layout/LayoutGroups.h"

#include <unordered_map>

namespace kestrel::engine {

class CanvasGroup;
class Control;
class Graphic;
class Label;
class Slider;

/// An active object of a canvas, with its enabled parts and the place that layout gave it.
struct CanvasNode {
    SceneObject* Object = nullptr;
    int Parent = -1;
    int End = 0; ///< One past its last descendant.
    int FirstGraphic = 0;
    int GraphicCount = 0;
    UIRect* Rect = nullptr;
    LayoutGroup* Layout = nullptr;
    Label* Text = nullptr;
    CanvasGroup* Group = nullptr;
    engine::Control* Control = nullptr;
    bool IsButton = false;
    bool Masks = false;
    bool TakesTouches = false;
    bool HandlesPointer = false; ///< A part other than a slider takes presses or drags.
    bool HasFace = false;        ///< A panel or an image is among its parts: a button's drawn face, inside one.

    Vec2 Extent{0};
    Box2 Local;
    Affine2 ToParent;
    Affine2 ToScreen;
    Box2 Clip; ///< Pixels: the screen, less what masks above cut away.
    float Alpha = 1;
    bool Reachable = true; ///< No canvas group above lets touches through.
};

/// A flat list of the active objects on and below one object, parents first, which is the order of drawing.
/// Its pointers hold until the scene next changes; building again reuses the memory, and lists the objects again only
/// when the scene's structure has changed since.
class CanvasTree {
public:
    /// Lists the objects and lays them out: widths first, since the height of wrapped text depends on them.
    void Build(SceneObject& root);

    [[nodiscard]] std::span<const CanvasNode> Nodes() const { return _nodes; }
    [[nodiscard]] std::span<Graphic* const> GraphicsOf(const CanvasNode& node) const;
    [[nodiscard]] const Affine2& WorldToScreen() const { return _worldToScreen; }
    /// The topmost object that takes touches at this pixel, or null.
    [[nodiscard]] SceneObject* HitTest(Vec2 pixel) const;

private:
    void Collect(SceneObject& object, int parent);
    void AddPart(CanvasNode& node, Component& part);
    /// What parts may change between frames without changing the structure: sliders' fills, what takes touches.
    void RefreshParts();
    /// Lets the drawn parts of each button take its touches.
    void MarkButtonFaces();
    void Measure(int axis);
    void Arrange(int axis, float parentExtent);
    void Place(const Box2& parentRect, const Affine2& parentToScreen);
    /// Fills `_slots` and `_slotRects` with the children that a layout group places.
    void GatherSlots(int index, int axis);

    std::vector<CanvasNode> _nodes;
    std::vector<Graphic*> _graphics;
    std::vector<std::pair<int, Slider*>> _sliders; ///< With the index of their node, in the order of the parts.
    const SceneObject* _root = nullptr;
    std::uint64_t _structure = 0; ///< The scene's structure when `_nodes` was listed.
    std::vector<LayoutSlot> _slots;
    std::vector<UIRect*> _slotRects;
    std::unordered_map<const ComponentType*, unsigned> _roles; ///< Saves a row of dynamic casts for every component.
    /// The roles last looked up, by a few bits of the type's address: most frames find every type here.
    std::array<std::pair<const ComponentType*, unsigned>, 64> _recentRoles{};
    Affine2 _worldToScreen;
};

} // namespace kestrel::engine
