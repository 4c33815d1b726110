#include "engine/render/Mesh.h"

namespace kestrel::engine {

Mesh::Mesh(MeshData data) : _data(std::move(data)) {
    // Read by appending, the lists hold up to twice the room that they use, for as long as the game runs.
    _data.Vertices.shrink_to_fit();
    _data.OpaqueIndices.shrink_to_fit();
    _data.TranslucentIndices.shrink_to_fit();
    if (_data.Vertices.empty()) {
        return;
    }
    Vec3 min(Infinity);
    Vec3 max(-Infinity);
    for (const MeshVertex& vertex : _data.Vertices) {
        min = glm::min(min, vertex.Position);
        max = glm::max(max, vertex.Position);
    }
    _bounds = Bounds::FromMinMax(min, max);
}

std::vector<std::string> Mesh::BoneNames() const {
    std::vector<std::string> names;
    for (const MeshJoint& joint : _data.Joints) {
        names.push_back(joint.Name);
    }
    return names;
}

int Mesh::TriangleCount() const {
    return static_cast<int>(_data.OpaqueIndices.size() + _data.TranslucentIndices.size()) / 3;
}

} // namespace kestrel::engine
