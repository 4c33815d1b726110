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
// all here, and the more channels it unpacks the more, which is why there are six, why the neighbours' are plain
// reads, and why a scene that brings its brightness in alpha has only that channel of them read.
constexpr std::string_view FragmentBody = R"(
uniform sampler2D scene;
uniform sampler2D nearest; // The same texture, unfiltered and clamped to its edge.
uniform vec2 texel;
in vec2 uv;
out vec4 pixel;

const float LongestBlend = 8.0;

#if BRIGHTNESS_IN_ALPHA
// Opaque, so that alpha adds the same to every neighbour: its share is kept for the threshold below.
#define brightness(offset) (textureLodOffset(nearest, uv, 0.0, offset).a + 0.3)
#else
// Alpha counts as brightness, so that a model drawn over nothing has its outline found too.
#define brightness(offset) dot(textureLodOffset(nearest, uv, 0.0, offset), vec4(0.3, 0.59, 0.11, 0.3))
#endif

void main() {
    vec4 corners = vec4(brightness(ivec2(-1, 1)), brightness(ivec2(1, 1)), brightness(ivec2(-1, -1)),
                        brightness(ivec2(1, -1)));
    vec2 along = vec2(corners.z + corners.w - corners.x - corners.y, corners.x + corners.z - corners.y - corners.w);
    float least = max(dot(corners, vec4(0.03125)), 0.0078125);
    along *= 1.0 / (min(abs(along.x), abs(along.y)) + least);
    along = clamp(along, -LongestBlend, LongestBlend) * (texel / 6.0);
    pixel = 0.5 * (texture(scene, uv - along) + texture(scene, uv + along));
})";

} // namespace

EdgeFilter::EdgeFilter(GpuResources& resources) : _nothing(resources.MakeGeometry()) {
    for (std::size_t alpha = 0; alpha < _programs.size(); ++alpha) {
        Program& program = _programs[alpha];
        program.Object =
            resources.MakeProgram(VertexSource, fmt::format("#define BRIGHTNESS_IN_ALPHA {}\n{}", alpha, FragmentBody));
        program.TexelLocation = glGetUniformLocation(program.Object->Program, "texel");
        glUseProgram(program.Object->Program);
        glUniform1i(glGetUniformLocation(program.Object->Program, "nearest"), 1);
    }
    glGenSamplers(1, &_nearest);
    glSamplerParameteri(_nearest, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(_nearest, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(_nearest, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(_nearest, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

EdgeFilter::~EdgeFilter() {
    glDeleteSamplers(1, &_nearest);
}

void EdgeFilter::Draw(GLuint scene, glm::ivec2 sceneSize, bool brightnessInAlpha) {
    const Program& program = _programs[brightnessInAlpha ? 1 : 0];
    glUseProgram(program.Object->Program);
    glUniform2f(program.TexelLocation, 1.0f / static_cast<float>(sceneSize.x), 1.0f / static_cast<float>(sceneSize.y));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, scene);
    glBindSampler(1, _nearest);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene);
    glBindVertexArray(_nothing->VertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindSampler(1, 0);
}

} // namespace kestrel::engine
