#pragma once

#include "engine/base/Math.h"
#include "engine/render/GpuCache.h"
#include "engine/render/RenderWorld.h"

#include <GLES3/gl3.h>

#include <array>
#include <string_view>
#include <vector>

namespace kestrel::engine {

class Mesh;
class RenderTexture;
class Texture;

/// The GL names that stand for one resource.
struct GpuObject {
    GpuObject() = default;
    GpuObject(const GpuObject&) = delete;
    GpuObject& operator=(const GpuObject&) = delete;

    /// Cleared when the device closes; a later device makes the object anew.
    bool Alive = true;
    /// Never the same for two objects, unlike their addresses once one is gone.
    std::uint64_t Serial = 0;
    GLuint Texture = 0;
    GLuint Framebuffer = 0;
    GLuint Program = 0;
    GLuint VertexArray = 0;
    std::array<GLuint, 2> Buffers{};       ///< Vertices, indices.
    std::array<GLuint, 2> Renderbuffers{}; ///< Colour, depth.
    glm::ivec2 Size;
    /// For a texture that the device holds only as far as it has been written (`Grows`), what its coordinates are
    /// multiplied by, as they run over the whole of it.
    Vec2 UvScale{1};
    bool Grows = false;
    int Samples = 0;
    bool Opaque = false;
    /// For a camera's texture, a digest of the picture that it holds; 0 until something is drawn into it.
    std::uint64_t Content = 0;
    /// For a picture, how many times pixels were put into it.
    std::uint64_t Uploads = 0;
};

/// Makes GL objects for resources when they are first drawn and deletes them once nobody else holds them.
/// Lives while its context is current.
class GpuResources {
public:
    ~GpuResources();

    /// Premultiplied by alpha. Null for a render texture that nothing has drawn into. A blank texture that is neither
    /// repeated nor mipmapped is held only down to the rows that have been written.
    [[nodiscard]] const GpuObject* Of(const Texture& texture);
    [[nodiscard]] const GpuObject& Of(const Mesh& mesh);
    [[nodiscard]] GpuObject& TargetOf(const RenderTexture& texture, glm::ivec2 size);
    /// A framebuffer, with a texture unless it has several samples; remade when its size or samples change.
    /// An opaque one keeps no alpha, as a window does not.
    const GpuObject& Target(GpuCache& cache, glm::ivec2 size, int samples = 0, bool depth = true, bool opaque = false);
    /// A vertex array with an empty vertex and index buffer, bound.
    [[nodiscard]] std::shared_ptr<GpuObject> MakeGeometry();
    /// Throws DisplayException with the compiler's message.
    [[nodiscard]] std::shared_ptr<GpuObject> MakeProgram(std::string_view vertex, std::string_view fragment);

    void DeleteUnused();
    /// Adds what was made and uploaded since the last call to `statistics`.
    void TakeUploads(FrameStatistics& statistics);

private:
    std::shared_ptr<GpuObject> Make();

    std::vector<std::shared_ptr<GpuObject>> _objects;
    std::uint64_t _made = 0;
    FrameStatistics _uploads;
};

template <class T>
void Upload(GLenum target, const std::vector<T>& values, GLenum usage) {
    glBufferData(target, static_cast<GLsizeiptr>(values.size() * sizeof(T)), values.data(), usage);
}

/// GL takes offsets into buffers as pointers.
inline const void* BufferOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

/// Describes RenderQueue::Vertex, and enables the instance attributes, in the bound vertex array.
void DescribeSceneVertices();

} // namespace kestrel::engine
