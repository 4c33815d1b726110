/*
 * Prepares a model's data for drawing, once, in the constructor: it trims the lists, measures the
 * box round the vertices and gathers the opaque triangles that shine at the end of their list. The
 * finish of the vertices decides that, and the results are stored beside the data. The other
 * methods work from the stored lists.
 */
#include "engine/render/Mesh.h"

namespace kestrel::engine {

Mesh::Mesh(MeshData data) : _data(std::move(data)) {
    // Read by appending, the lists hold up to twice the room that they use, for as long as the game runs.
    _data.Vertices.shrink_to_fit();
    _data.OpaqueIndices.shrink_to_fit();
    _data.TranslucentIndices.shrink_to_fit();
    // Without vertices the bounds stay as constructed, rather than running from plus to minus
    // infinity.
    if (_data.Vertices.empty()) {
        return;
    }
    Vec3 min(Infinity);
    Vec3 max(-Infinity);
    for (const MeshVertex& vertex : _data.Vertices) {
        min = glm::min(min, vertex.Position);
        max = glm::max(max, vertex.Position);
    }
    const auto shines = [&](const std::uint32_t* triangle) {
        return std::any_of(triangle, triangle + 3, [&](std::uint32_t index) {
            // An index beyond the vertices counts as matte instead of reading past the list.
            const SurfaceFinish finish =
                index < _data.Vertices.size() ? _data.Vertices[index].Finish : SurfaceFinish::Matte;
            return finish == SurfaceFinish::Metal || finish == SurfaceFinish::Glass || finish == SurfaceFinish::Window;
        });
    };
    // Stable, so that the triangles of either kind keep their order.
    std::vector<std::uint32_t>& opaque = _data.OpaqueIndices;
    std::vector<std::uint32_t> shining;
    std::size_t kept = 0;
    // `kept` never passes `i`, so no triangle is overwritten before it is read. Of matte, metal,
    // matte, the third moves to indices 3 to 5, the metal one goes back in at 6, and the shining
    // count is 3.
    for (std::size_t i = 0; i + 3 <= opaque.size(); i += 3) {
        if (shines(&opaque[i])) {
            shining.insert(shining.end(), &opaque[i], &opaque[i] + 3);
        } else {
            std::copy_n(&opaque[i], 3, &opaque[kept]);
            kept += 3;
        }
    }
    std::ranges::copy(shining, opaque.begin() + static_cast<std::ptrdiff_t>(kept));
    _shiningOpaqueIndices = static_cast<std::uint32_t>(shining.size());
    for (std::size_t i = 0; i + 3 <= _data.TranslucentIndices.size() && !_translucentShines; i += 3) {
        _translucentShines = shines(&_data.TranslucentIndices[i]);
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
