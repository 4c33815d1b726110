/*
 * Owns the GL objects behind textures, meshes, render targets and programs. Each is registered in
 * one list and shared with a cache that its user holds; the first request makes the object, and
 * later ones return it while it is alive and still fits. A cache that drops or replaces its object
 * deletes nothing at once: the list keeps it until `DeleteUnused`, which `FrameDrawer` calls at
 * the end of a frame. Several helpers work on whatever is bound, so the order of binds matters.
 * Uploads and programs are counted as they happen and handed over by `TakeUploads`.
 */
#include "engine/render/gl/GpuResources.h"

#include "engine/render/Display.h"
#include "engine/render/RenderQueue.h"

namespace kestrel::engine {
namespace {

// An object can outlast its GL names, since a cache may still share it after they were deleted.
// Such a cache counts as empty, and its content is made anew.
bool IsAlive(const GpuCache& cache) {
    return cache.Object && cache.Object->Alive;
}

// Works for every kind of object, because GL ignores the name 0 in these calls.
void Delete(GpuObject& object) {
    glDeleteTextures(1, &object.Texture);
    glDeleteFramebuffers(1, &object.Framebuffer);
    glDeleteProgram(object.Program);
    glDeleteVertexArrays(1, &object.VertexArray);
    glDeleteBuffers(2, object.Buffers.data());
    glDeleteRenderbuffers(2, object.Renderbuffers.data());
    object.Alive = false;
}

// Leaves the new texture bound, which `GrowRows` needs for its copy.
GLuint MakeTexture(glm::ivec2 size, bool repeat, bool mipmaps) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // The full chain down to one pixel: for 300 by 200, the bit width of 300 is 9, so the levels
    // run from 300 to 1 pixel wide.
    const int levels = mipmaps ? std::bit_width(static_cast<unsigned>(std::max(size.x, size.y))) : 1;
    glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, size.x, size.y);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    return name;
}

/// Premultiplied, so that filtering leaves no dark fringe round what is transparent.
void UploadPixels(int x, int y, Bitmap bitmap) {
    for (std::size_t at = 0; at < bitmap.Pixels.size(); at += 4) {
        std::uint8_t* pixel = &bitmap.Pixels[at];
        for (std::size_t channel = 0; channel < 3; ++channel) {
            // Adding 127 rounds to the nearest value: a channel of 200 at alpha 128 gives (25600 +
            // 127) / 255 = 100. Alpha 255 leaves the channel as it is, and alpha 0 makes it 0.
            pixel[channel] = static_cast<std::uint8_t>((pixel[channel] * pixel[3] + 127) / 255);
        }
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, bitmap.Width, bitmap.Height, GL_RGBA, GL_UNSIGNED_BYTE,
                    bitmap.Pixels.data());
}

/// The rows of an atlas that the device holds, in steps so that a page filled a picture at a time is seldom copied.
int RowsHeld(int reached, int height) {
    constexpr int Step = 256;
    // 300 rows reached become 512, or the atlas's whole height if that is less.
    return std::min(height, (reached + Step - 1) / Step * Step);
}

/// Gives the texture more rows, and keeps those that it has.
void GrowRows(GpuObject& object, int rows) {
    // Storage made by `glTexStorage2D` cannot be resized, so growing means a second texture and a
    // copy.
    const GLuint larger = MakeTexture({object.Size.x, rows}, false, false);
    GLint reading = 0;
    // This can run in the middle of drawing, so the caller's read framebuffer is put back after
    // the copy.
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
    GLuint source = 0;
    glGenFramebuffers(1, &source);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, object.Texture, 0);
    // Copies from the old texture, through the framebuffer, into the larger one that is still
    // bound. `object.Size` must still be the old size here.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, object.Size.x, object.Size.y);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(reading));
    glDeleteFramebuffers(1, &source);
    glDeleteTextures(1, &object.Texture);
    object.Texture = larger;
    object.Size.y = rows;
}

// Attaches to the framebuffer bound at the time; 0 samples gives an ordinary buffer.
GLuint AttachRenderbuffer(GLenum attachment, GLenum format, glm::ivec2 size, int samples) {
    GLuint name = 0;
    glGenRenderbuffers(1, &name);
    glBindRenderbuffer(GL_RENDERBUFFER, name);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, name);
    return name;
}

void AttachShader(GLuint program, GLenum stage, std::string_view body) {
    // Extensions are named before anything else.
    const bool extends = body.starts_with("#extension");
    // Just the first line is moved up, between the version and the precision; any further
    // extension line would stay below the precision.
    const std::string_view extension = extends ? body.substr(0, body.find('\n') + 1) : std::string_view();
    const std::string source =
        fmt::format("#version 300 es\n{}precision highp float;\n{}", extension, body.substr(extension.size()));
    const char* text = source.c_str();
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    std::array<char, 512> message{};
    glGetShaderInfoLog(shader, message.size(), nullptr, message.data());
    // The shader is only marked for deletion while it is attached, and goes with its program.
    glDeleteShader(shader);
    if (!compiled) {
        throw DisplayException(fmt::format("A shader does not compile: {}", message.data()));
    }
}

} // namespace

// Needs the vertex array and its vertex buffer bound. Normals arrive as whole numbers from -128 to
// 127, colours scaled to 0 to 1.
void DescribeSceneVertices() {
    using Vertex = RenderQueue::Vertex;
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), BufferOffset(offsetof(Vertex, Position)));
    glVertexAttribPointer(1, 4, GL_BYTE, GL_FALSE, sizeof(Vertex), BufferOffset(offsetof(Vertex, NormalAndFinish)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), BufferOffset(offsetof(Vertex, Rgba)));
    for (GLuint attribute = 0; attribute < 7; ++attribute) {
        glEnableVertexAttribArray(attribute);
        // Attributes 0 to 2 advance with each vertex, 3 to 6 with each instance; the source of the
        // latter is not set here.
        glVertexAttribDivisor(attribute, attribute < 3 ? 0 : 1);
    }
}

GpuResources::~GpuResources() {
    for (const auto& object : _objects) {
        Delete(*object);
    }
}

std::shared_ptr<GpuObject> GpuResources::Make() {
    auto object = std::make_shared<GpuObject>();
    // Serials are not reused, so a comparison by serial cannot take a new object for an old one.
    object->Serial = ++_made;
    return _objects.emplace_back(std::move(object));
}

void GpuResources::DeleteUnused() {
    std::erase_if(_objects, [](const std::shared_ptr<GpuObject>& object) {
        // A count of 1 means that only this list still holds the object. Until this runs, a
        // replaced object keeps its address, so `FrameDrawer` can tell by pointer within a frame
        // whether `Target` made a new one.
        if (object.use_count() == 1) {
            Delete(*object);
        }
        return !object->Alive;
    });
}

void GpuResources::TakeUploads(FrameStatistics& statistics) {
    statistics.ProgramsMade += std::exchange(_uploads.ProgramsMade, 0);
    statistics.MeshesUploaded += std::exchange(_uploads.MeshesUploaded, 0);
    statistics.TexturesUploaded += std::exchange(_uploads.TexturesUploaded, 0);
}

const GpuObject* GpuResources::Of(const Texture& texture) {
    // Taking the patches empties the texture's list, so each is uploaded once.
    std::vector<Texture::Patch> patches = std::exchange(texture._patches, {});
    const auto rowsHeld = [&] {
        int reached = 0;
        for (const Texture::Patch& patch : patches) {
            reached = std::max(reached, patch.Y + patch.Pixels.Height);
        }
        return RowsHeld(reached, texture.Height());
    };
    if (!IsAlive(texture._gpu)) {
        // Repeating or mipmapped textures need their full height from the start.
        Bitmap bitmap = texture.Pixels();
        // An atlas is held only as far down as it has been written, and grows as it fills.
        const bool grows = bitmap.Pixels.empty() && !texture.Repeat && !texture.Mipmaps;
        if (!bitmap.Pixels.empty()) {
            // The whole picture goes first, so that patches written since land on top of it.
            patches.insert(patches.begin(), {0, 0, std::move(bitmap)});
        }
        // Nothing has been written yet, so there is nothing to show and no texture is made.
        if (patches.empty()) {
            return nullptr;
        }
        GpuObject& object = *(texture._gpu.Object = Make());
        object.Size = {texture.Width(), grows ? rowsHeld() : texture.Height()};
        object.Grows = grows;
        object.Texture = MakeTexture(object.Size, texture.Repeat, texture.Mipmaps);
    } else if (GpuObject& object = *texture._gpu.Object; object.Grows) {
        if (const int rows = rowsHeld(); rows > object.Size.y) {
            GrowRows(object, rows);
        }
    }
    GpuObject& object = *texture._gpu.Object;
    if (object.Grows) {
        // Coordinates refer to the full atlas: with 256 of 1024 rows held the factor is 4, so a v
        // of 0.25 becomes 1, the end of the held rows.
        object.UvScale = {1, static_cast<float>(texture.Height()) / static_cast<float>(object.Size.y)};
    }
    if (!patches.empty()) {
        ++_uploads.TexturesUploaded;
        glBindTexture(GL_TEXTURE_2D, object.Texture);
        for (Texture::Patch& patch : patches) {
            UploadPixels(patch.X, patch.Y, std::move(patch.Pixels));
        }
        // The UI's digest in `FrameDrawer::Compose` includes this count, so new pixels cause the
        // areas that show them to be drawn again.
        ++texture._gpu.Object->Uploads;
        if (texture.Mipmaps) {
            glGenerateMipmap(GL_TEXTURE_2D);
        }
    }
    return &object;
}

const GpuObject& GpuResources::Of(const Mesh& mesh) {
    if (!IsAlive(mesh._gpu)) {
        const MeshData& data = mesh.Data();
        std::vector<RenderQueue::Vertex> vertices(data.Vertices.size());
        std::ranges::transform(data.Vertices, vertices.begin(), RenderQueue::Vertex::From);
        std::vector<std::uint32_t> indices = data.OpaqueIndices;
        // Both kinds share one buffer, with the translucent indices starting where the opaque ones
        // end.
        indices.insert(indices.end(), data.TranslucentIndices.begin(), data.TranslucentIndices.end());
        // Leaves the vertex array and both buffers bound for the uploads and the description
        // below.
        mesh._gpu.Object = MakeGeometry();
        ++_uploads.MeshesUploaded;
        Upload(GL_ARRAY_BUFFER, vertices, GL_STATIC_DRAW);
        Upload(GL_ELEMENT_ARRAY_BUFFER, indices, GL_STATIC_DRAW);
        DescribeSceneVertices();
    }
    return *mesh._gpu.Object;
}

// Returned writable, so that the caller can record in `Content` what it drew.
GpuObject& GpuResources::TargetOf(const RenderTexture& texture, glm::ivec2 size) {
    Target(texture._gpu, size);
    return *texture._gpu.Object;
}

const GpuObject& GpuResources::Target(GpuCache& cache, glm::ivec2 size, int samples, bool depth, bool opaque) {
    // Only multisampled targets have an opaque format. Clearing the flag otherwise keeps the
    // comparison below from remaking the target at each request.
    opaque = opaque && samples > 0;
    // `depth` is not compared: the request that makes a target decides whether it has a depth
    // buffer.
    if (IsAlive(cache) && cache.Object->Size == size && cache.Object->Samples == samples &&
        cache.Object->Opaque == opaque) {
        return *cache.Object;
    }
    cache.Object = Make();
    GpuObject& target = *cache.Object;
    target.Size = size;
    target.Samples = samples;
    target.Opaque = opaque;
    glGenFramebuffers(1, &target.Framebuffer);
    // A newly made target stays bound, but a reused one is returned without binding, so callers
    // bind what they draw into.
    glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer);
    if (samples > 0) {
        target.Renderbuffers[0] = AttachRenderbuffer(GL_COLOR_ATTACHMENT0, opaque ? GL_RGB8 : GL_RGBA8, size, samples);
    } else {
        target.Texture = MakeTexture(size, false, false);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.Texture, 0);
    }
    if (depth) {
        target.Renderbuffers[1] = AttachRenderbuffer(GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT24, size, samples);
    }
    return target;
}

std::shared_ptr<GpuObject> GpuResources::MakeGeometry() {
    auto geometry = Make();
    glGenVertexArrays(1, &geometry->VertexArray);
    // Bound before the buffers, because the vertex array records the index buffer's binding.
    glBindVertexArray(geometry->VertexArray);
    glGenBuffers(2, geometry->Buffers.data());
    glBindBuffer(GL_ARRAY_BUFFER, geometry->Buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, geometry->Buffers[1]);
    return geometry;
}

std::shared_ptr<GpuObject> GpuResources::MakeProgram(std::string_view vertex, std::string_view fragment) {
    // If a shader fails and this throws, the list is left as the only holder, and the program is
    // deleted with the unused.
    auto object = Make();
    ++_uploads.ProgramsMade;
    object->Program = glCreateProgram();
    AttachShader(object->Program, GL_VERTEX_SHADER, vertex);
    AttachShader(object->Program, GL_FRAGMENT_SHADER, fragment);
    glLinkProgram(object->Program);
    GLint linked = 0;
    glGetProgramiv(object->Program, GL_LINK_STATUS, &linked);
    if (!linked) {
        throw DisplayException("A shader program does not link");
    }
    return object;
}

} // namespace kestrel::engine
