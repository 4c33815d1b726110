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

private:
    friend class GpuResources;

    MeshData _data;
    Bounds _bounds;
    mutable GpuCache _gpu;
};

} // namespace kestrel::engine
