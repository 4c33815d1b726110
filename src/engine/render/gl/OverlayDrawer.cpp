/*
 * Streams a 2D list's vertices and indices into one vertex array and issues its batches in list
 * order, each under a scissor made of the batch's clip and, where areas are given, once for each
 * area it may touch. The batch's image and mode choose one of three programs. The shaders put out
 * premultiplied colour and the blend function is not set here: GL_ONE with GL_ONE_MINUS_SRC_ALPHA
 * must already be current, as SceneDrawer::Draw leaves it.
 */
#include "engine/render/gl/OverlayDrawer.h"

namespace kestrel::engine {
namespace {

// Positions are pixels from the lower left corner: on a screen 1920 wide, x = 960 gives 960 * 2 /
// 1920 - 1 = 0, the middle. An additive batch keeps its premultiplied colour but puts out alpha 0,
// so one blend function both covers and adds.
constexpr std::string_view VertexSource = R"(
uniform vec4 state; // Two over the screen's size, additive, grey.
uniform vec2 uvScale;
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 coordinates;
layout(location = 2) in vec4 paint;
out vec2 uv;
out vec4 color;
void main() {
    gl_Position = vec4(position * state.xy - 1.0, 0.0, 1.0);
    uv = coordinates * uvScale;
    vec3 rgb = mix(paint.rgb, vec3(dot(paint.rgb, vec3(0.3, 0.59, 0.11))), state.w);
    color = vec4(rgb * paint.a, paint.a * (1.0 - state.z));
})";

// In the order of the `kind` that UseProgramFor works out. The last greys only the texel, as the
// vertex shader has already greyed the paint.
constexpr std::string_view Pixels[] = {
    "pixel = color;",
    "pixel = texture(image, uv) * color;",
    "vec4 texel = texture(image, uv); pixel = vec4(vec3(dot(texel.rgb, vec3(0.3, 0.59, 0.11))), texel.a) * color;",
};

/// False when nothing is left to draw.
bool ClipTo(const std::optional<ClipRect>& clip, glm::ivec2 screenSize, const PixelArea* area) {
    if (!clip && !area) {
        glDisable(GL_SCISSOR_TEST);
        return true;
    }
    glm::ivec2 min(0);
    glm::ivec2 max(screenSize);
    if (clip) {
        // The upper edge is held at or above the rounded lower one, so that a clip turned inside
        // out becomes empty; glScissor refuses a negative size. A clip from 10.6 to 10.8 rounds to
        // 11 and 11 and is empty too.
        min = glm::ivec2(glm::round(glm::clamp(clip->Min, Vec2(0), Vec2(screenSize))));
        max = glm::ivec2(glm::round(glm::clamp(clip->Max, Vec2(min), Vec2(screenSize))));
    }
    if (area) {
        min = glm::max(min, area->Min);
        max = glm::max(glm::min(max, area->Max), min);
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(min.x, min.y, max.x - min.x, max.y - min.y);
    return max.x > min.x && max.y > min.y;
}

/// The pixels that the triangles of `count` indices from `first` may cover, with one to spare on each side.
PixelArea Reach(const DrawList2D& list, std::uint32_t first, std::uint32_t count) {
    Vec2 least(std::numeric_limits<float>::max());
    Vec2 most(std::numeric_limits<float>::lowest());
    for (std::uint32_t index = first; index < first + count; ++index) {
        const Vec2 position = list.Vertices()[list.Indices()[index]].Position;
        least = glm::min(least, position);
        most = glm::max(most, position);
    }
    return {glm::ivec2(glm::floor(least)) - 1, glm::ivec2(glm::ceil(most)) + 1};
}

} // namespace

OverlayDrawer::OverlayDrawer(GpuResources& resources) : _resources(resources), _stream(resources.MakeGeometry()) {
    // MakeGeometry leaves the new vertex array and its vertex buffer bound, so these calls
    // describe `_stream`. The array remembers the buffer, and Draw can refill it without
    // describing it again.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), BufferOffset(offsetof(Vertex2D, Position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), BufferOffset(offsetof(Vertex2D, Uv)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D), BufferOffset(offsetof(Vertex2D, Rgba)));
    for (GLuint attribute = 0; attribute < 3; ++attribute) {
        glEnableVertexAttribArray(attribute);
    }
}

void OverlayDrawer::Draw(const DrawList2D& list, glm::ivec2 screenSize, FrameStatistics& statistics,
                         std::span<const PixelArea> areas) {
    glBindVertexArray(_stream->VertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _stream->Buffers[0]);
    Upload(GL_ARRAY_BUFFER, list.Vertices(), GL_STREAM_DRAW);
    Upload(GL_ELEMENT_ARRAY_BUFFER, list.Indices(), GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    // What lies under something opaque that covers the whole screen is not drawn.
    const std::uint32_t firstSeen = list.FirstSeen({{0, 0}, Vec2(screenSize)});
    for (auto [state, firstIndex, indexCount] : list.Batches()) {
        if (firstIndex + indexCount <= firstSeen) {
            continue;
        }
        // A batch may straddle the first seen index: with 60 indices from 30 and firstSeen 48, 18
        // are hidden and 42 are drawn from 48.
        const std::uint32_t hidden = firstSeen > firstIndex ? firstSeen - firstIndex : 0;
        firstIndex += hidden;
        indexCount -= hidden;
        Vec2 uvScale(1);
        if (state.Image) {
            const GpuObject* image = _resources.Of(*state.Image);
            if (!image) {
                continue;
            }
            glBindTexture(GL_TEXTURE_2D, image->Texture);
            uvScale = image->UvScale;
        }
        UseProgramFor(state, screenSize, uvScale);
        // A software device shades every vertex of a draw again for each area, also one that the draw misses.
        const PixelArea reach = areas.empty() ? PixelArea{} : Reach(list, firstIndex, indexCount);
        // Without areas the loop still runs once, with no area to clip to.
        for (std::size_t area = 0; area < std::max<std::size_t>(areas.size(), 1); ++area) {
            if (!areas.empty() && !reach.Overlaps(areas[area])) {
                continue;
            }
            if (ClipTo(state.Clip, screenSize, areas.empty() ? nullptr : &areas[area])) {
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                               BufferOffset(firstIndex * sizeof(std::uint32_t)));
            }
        }
        statistics.Triangles += static_cast<int>(indexCount / 3);
        ++statistics.Draws;
    }
    // glClear obeys the scissor too, so one left on would cut the next clear short.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

void OverlayDrawer::UseProgramFor(const DrawState2D& state, glm::ivec2 screenSize, Vec2 uvScale) {
    const bool grey = state.Mode == DrawMode2D::Grayscale;
    const std::size_t kind = !state.Image ? 0 : grey ? 2 : 1;
    if (!_programs[kind]) {
        _programs[kind] = _resources.MakeProgram(
            VertexSource,
            fmt::format("uniform sampler2D image; in vec2 uv; in vec4 color; out vec4 pixel; void main() {{ {} }}",
                        Pixels[kind]));
    }
    const GLuint program = _programs[kind]->Program;
    const Vec2 perPixel = 2.0f / Vec2(screenSize);
    glUseProgram(program);
    glUniform4f(glGetUniformLocation(program, "state"), perPixel.x, perPixel.y, state.Mode == DrawMode2D::Additive,
                grey);
    glUniform2f(glGetUniformLocation(program, "uvScale"), uvScale.x, uvScale.y);
}

} // namespace kestrel::engine
