#include "engine/render/gl/EdgeFilter.h"

namespace kestrel::engine {
namespace {

constexpr std::string_view VertexSource = R"(
out vec2 uv;
void main() {
    // One triangle that covers the screen: its corners at (-1, -1), (3, -1) and (-1, 3).
    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    uv = corner * 0.5 + 0.5;
    gl_Position = vec4(corner, 0.0, 1.0);
})";

// The differences of the four diagonal neighbours give the edge's direction; the pixel is blended from two points on
// either side of it along the edge, further apart the closer the edge is to level or upright, where its stairs are
// longest. Where there is no edge both points are the pixel itself. A look-up costs a software rasteriser most of
// all here, which is why there are six, and the neighbours' are plain reads.
constexpr std::string_view FragmentSource = R"(
uniform sampler2D scene;
uniform vec2 texel;
in vec2 uv;
out vec4 pixel;

// Alpha counts as brightness, so that a model drawn over nothing has its outline found too.
const vec4 Brightness = vec4(0.3, 0.59, 0.11, 0.3);
const float LongestBlend = 8.0;

float brightness(ivec2 at, ivec2 last) {
    return dot(texelFetch(scene, clamp(at, ivec2(0), last), 0), Brightness);
}

void main() {
    ivec2 last = textureSize(scene, 0) - 1;
    ivec2 at = ivec2(uv / texel);
    vec4 corners = vec4(brightness(at + ivec2(-1, 1), last), brightness(at + ivec2(1, 1), last),
                        brightness(at + ivec2(-1, -1), last), brightness(at + ivec2(1, -1), last));
    vec2 along = vec2(corners.z + corners.w - corners.x - corners.y, corners.x + corners.z - corners.y - corners.w);
    float least = max(dot(corners, vec4(0.03125)), 0.0078125);
    along *= 1.0 / (min(abs(along.x), abs(along.y)) + least);
    along = clamp(along, -LongestBlend, LongestBlend) * (texel / 6.0);
    pixel = 0.5 * (texture(scene, uv - along) + texture(scene, uv + along));
})";

} // namespace

EdgeFilter::EdgeFilter(GpuResources& resources)
    : _program(resources.MakeProgram(VertexSource, FragmentSource)),
      _nothing(resources.MakeGeometry()),
      _texelLocation(glGetUniformLocation(_program->Program, "texel")) {}

void EdgeFilter::Draw(GLuint scene, glm::ivec2 sceneSize) {
    glUseProgram(_program->Program);
    glUniform2f(_texelLocation, 1.0f / static_cast<float>(sceneSize.x), 1.0f / static_cast<float>(sceneSize.y));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene);
    glBindVertexArray(_nothing->VertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

} // namespace kestrel::engine
