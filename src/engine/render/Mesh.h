#pragma once

#include "engine/assets/Asset.h"
#include "engine/base/Math.h"
#include "engine/render/GpuCache.h"
#include "engine/render/MeshData.h"

namespace kestrel::engine {

/// A model: coloured triangles and, for a figure, the joints that move them. Never changes once made.
class Mesh : public Asset {
public:
    Mesh() = default;
    explicit Mesh(MeshData data);

    [[nodiscard]] const MeshData& Data() const { return _data; }
    /// In the rest pose.
    [[nodiscard]] const Bounds& LocalBounds() const { return _bounds; }
    [[nodiscard]] const std::vector<MeshJoint>& Joints() const { return _data.Joints; }
    /// In the order in which a skinned renderer takes its bones.
    [[nodiscard]] std::vector<std::string> BoneNames() const;
    [[nodiscard]] int TriangleCount() const;
    /// Whether any of its vertices is metal, glass or a window, which take a reflection.
    [[nodiscard]] bool Shines() const { return ShiningOpaqueIndices() > 0 || _translucentShines; }
    /// The opaque triangles that shine come last, so that the rest can be drawn by a cheaper shader: these are the
    /// last that many of the opaque indices.
    [[nodiscard]] std::uint32_t ShiningOpaqueIndices() const { return _shiningOpaqueIndices; }
    [[nodiscard]] bool TranslucentShines() const { return _translucentShines; }

private:
    friend class GpuResources;

    MeshData _data;
    Bounds _bounds;
    std::uint32_t _shiningOpaqueIndices = 0;
    bool _translucentShines = false;
    mutable GpuCache _gpu;
};

} // namespace kestrel::engine
