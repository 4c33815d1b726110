#pragma once

#include "engine/render/DistanceFog.h"
#include "engine/render/Material.h"
#include "engine/render/WorldBend.h"

#include <span>

namespace kestrel::engine {

class Camera;
class RenderWorld;

/// What one camera sees, as a short list of draws in a good order. All positions in it are relative to the camera,
/// which keeps the picture steady far from the origin. Needs no graphics device.
class RenderQueue {
public:
    /// A vertex as the device takes it.
    struct Vertex {
        Vec3 Position;
        std::array<std::int8_t, 4> NormalAndFinish{};
        std::uint32_t Rgba = 0;

        [[nodiscard]] static Vertex From(const MeshVertex& vertex);
    };

    struct Instance {
        std::array<Vec4, 3> Rows; ///< Of its matrix.
        Vec4 Tint;
    };

    /// In drawing order.
    enum class Pass : std::uint8_t { Ground, Opaque, Sky, Decal, Blended };

    struct Draw {
        RenderQueue::Pass Pass = Pass::Opaque;
        const engine::Mesh* Mesh = nullptr; ///< Null for a range of the queue's own indices.
        const engine::Material* Material = nullptr;
        bool Mirrored = false;
        bool Shines = false; ///< Some of its triangles are metal, glass or windows.
        /// A mesh's opaque indices come first, then its translucent ones.
        std::uint32_t FirstIndex = 0;
        std::uint32_t IndexCount = 0;
        std::uint32_t FirstInstance = 0;
        std::uint32_t InstanceCount = 1;
    };

    /// One thing seen, before it shares a draw with others like it.
    struct Item {
        RenderQueue::Draw Draw;
        RenderQueue::Instance Instance;
        float Distance = 0;
        Bounds Box;                    ///< Relative to the camera, before the world bends.
        std::uint32_t FirstVertex = 0; ///< Of the queue's own vertices, for what has them.
        std::uint32_t VertexCount = 0;
    };

    RenderQueue();

    /// Replaces the contents with what the camera sees.
    void Gather(const RenderWorld& world, const Camera& camera, bool shadows);

    [[nodiscard]] Vec3 CameraPosition() const { return _origin; }
    [[nodiscard]] const Quat& CameraRotation() const { return _rotation; }
    [[nodiscard]] const Mat4& ViewProjection() const { return _viewProjection; }
    /// How tall a thing one unit high and one unit away is, where the view's height is 2.
    [[nodiscard]] float Focal() const { return _focal; }
    [[nodiscard]] const WorldBend& Bend() const { return _bend; }
    [[nodiscard]] const std::vector<Draw>& Draws() const { return _draws; }
    [[nodiscard]] const std::vector<Instance>& Instances() const { return _instances; }
    [[nodiscard]] const std::vector<Vertex>& Vertices() const { return _vertices; }
    [[nodiscard]] const std::vector<std::uint32_t>& Indices() const { return _indices; }
    /// In drawing order, each with the index of the draw that it is part of.
    [[nodiscard]] const std::vector<Item>& Items() const { return _items; }
    [[nodiscard]] const std::vector<std::uint32_t>& DrawOfItem() const { return _drawOfItem; }
    /// Where `box`, relative to the camera, lies on the view once the world has bent it: its least and greatest
    /// corners, from -1 to 1 across the view. The whole view for a box that reaches behind the camera.
    [[nodiscard]] std::pair<Vec2, Vec2> OnView(const Bounds& box, const Material* material) const;
    /// Whether the sky is left out where it is the far fog's colour alone, for the clear to fill in.
    [[nodiscard]] bool SkyCleared() const { return _skyCleared; }

    // For renderers, while gathering. What they pass is in the world's space.

    [[nodiscard]] bool Sees(const Bounds& bounds, const Material* material) const;
    /// False when it is out of view.
    bool AddMesh(const Mesh& mesh, const Mat4& matrix, const Material* material, const Color& tint);
    /// `joints` take each joint's vertices from the model's space to one that is relative to the camera.
    void AddPosedMesh(const Mesh& mesh, std::span<const Mat4> joints, const Material* material, const Color& tint);
    /// Unlit and see-through, from both sides. Unlike the rest, `vertices` are relative to the camera.
    void AddSprites(std::span<const Vertex> vertices, std::span<const std::uint16_t> indices, bool additive,
                    const Material* material);
    /// A soft dark ellipse on the ground below `feet`, `radii.y` long along `along` (a direction, which need not lie
    /// on the ground) and `radii.x` across it. It shrinks and fades as `feet` rise above `standing`, their height
    /// above the ground when they stand on it, and is gone 3 m higher.
    void AddShadow(Vec3 feet, Vec2 radii, Vec3 along, float standing, const Material* material);

private:
    void Aim(const Camera& camera);
    void AddSky(const Camera& camera);
    void AddParts(Draw draw, const Mesh& mesh, const Instance& instance, float distance, const Item& where);
    /// The vertices from `firstVertex` and the indices from `firstIndex` on, which were just added.
    void AddOwn(Pass pass, const Material& material, std::size_t firstVertex, std::size_t firstIndex, float distance);
    void Batch();

    const RenderWorld* _world = nullptr;
    Vec3 _origin;
    Quat _rotation;
    Mat4 _viewProjection;
    float _focal = 1;
    std::array<Vec4, 6> _planes;
    WorldBend _bend;
    DistanceFog _fog; ///< Without a sky behind it, fog covers nothing.
    float _layerReach = 0;
    bool _shadows = true;
    std::optional<float> _floor; ///< A studio's, in place of the world's ground.
    bool _skyCleared = false;
    Material _plain;
    Material _skyMaterial;
    Material _spriteMaterial;

    std::vector<Item> _items;
    std::vector<Draw> _draws;
    std::vector<std::uint32_t> _drawOfItem;
    std::vector<Instance> _instances;
    std::vector<Vertex> _vertices;
    std::vector<std::uint32_t> _indices;
};

/// Finishes that only the queue's own vertices have, numbered on from SurfaceFinish.
enum class SpriteFinish : std::int8_t { Alpha = 1, CharacterShadow = 6, BoardShadow, Additive, Sky };

} // namespace kestrel::engine
