/*
 * Turns what one camera sees into GL draws, and into digests that tell whether its picture has
 * changed. Gather fills the queue, the view uniforms and the camera pointer that Draw and the
 * digests read, so it has to run first. Draw uploads the frame's data, then walks the queue in
 * order, changes program and uniforms only where they differ, and has Issue set the state of each
 * draw. It ends with depth test, culling and blending off and the premultiplied blend function
 * set.
 */
#include "engine/render/gl/SceneDrawer.h"

#include "engine/base/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"

#include <GLES2/gl2ext.h>

// The state's layout, so that a digest needs no allocation of its own.
#define XXH_STATIC_LINKING_ONLY
#include <xxhash.h>

namespace kestrel::engine {
namespace {

void Switch(GLenum capability, bool on) {
    on ? glEnable(capability) : glDisable(capability);
}

bool HasExtension(std::string_view name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint index = 0; index < count; ++index) {
        if (name == reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(index)))) {
            return true;
        }
    }
    return false;
}

/// `sky`: the colour of the sky where the queue leaves it to the clear.
void ClearFor(const Camera& camera, bool brightnessInAlpha, std::optional<Vec3> sky) {
    const Color& back = camera.Background;
    const Vec3 rgb = sky ? *sky : back.Rgb() * back.A;
    // glClear leaves depth alone while depth writes are off, and a blended draw in Issue turns
    // them off.
    glDepthMask(GL_TRUE);
    // Alpha is the brightness where the picture carries it, the background's own for a camera that
    // draws into a texture, and else 1. A background of 0.5 grey at alpha 0.5 clears such a
    // texture to 0.25 grey at 0.5, as colours are premultiplied.
    glClearColor(rgb.r, rgb.g, rgb.b,
                 brightnessInAlpha              ? glm::dot(rgb, Vec3(0.3f, 0.59f, 0.11f))
                 : camera.TargetTexture && !sky ? back.A
                                                : 1);
    glClear(GL_DEPTH_BUFFER_BIT | (camera.Clear == CameraClear::Color || sky ? GL_COLOR_BUFFER_BIT : 0));
}

} // namespace

SceneDrawer::SceneDrawer(GpuResources& resources)
    : _resources(resources),
      _perFrame(resources.MakeGeometry()),
      _stream(resources.MakeGeometry()),
      _software(IsSoftwareRenderer(reinterpret_cast<const char*>(glGetString(GL_RENDERER)))),
      _blendsBySecondOutput(HasExtension("GL_EXT_blend_func_extended")) {
    // `_stream` is declared after `_perFrame` and so made last, which leaves its vertex array
    // bound for this call.
    DescribeSceneVertices();
    for (const bool character : {false, true}) {
        for (const bool shines : {false, true}) {
            ProgramFor({character, shines}, false);
        }
    }
}

SceneDrawer::Program& SceneDrawer::ProgramFor(SceneShader::Variant variant, bool keepsBrightness) {
    Program& program =
        _programs[static_cast<std::size_t>(variant.Index() + (keepsBrightness ? SceneShader::Variants : 0))];
    if (!program.Object) {
        program.Object =
            _resources.MakeProgram(SceneShader::VertexSource(variant), SceneShader::FragmentSource(keepsBrightness));
        program.SurfaceLocation = glGetUniformLocation(program.Object->Program, "surface");
        program.BrightnessLocation = glGetUniformLocation(program.Object->Program, "brightnessInAlpha");
    }
    return program;
}

void SceneDrawer::MakeOneThatKeepsBrightness() {
    for (int index = 0; index < SceneShader::Variants; ++index) {
        if (!_programs[static_cast<std::size_t>(index + SceneShader::Variants)].Object) {
            // The bits have to be read as Variant::Index() packs them; else ProgramFor would fill
            // another slot and this one would be found empty again. Index 2 is a character that
            // does not shine.
            ProgramFor({.Character = (index & 2) != 0, .Shines = (index & 1) != 0}, true);
            return;
        }
    }
}

void SceneDrawer::Gather(const Camera& camera, bool shadows) {
    _queue.Gather(PerGame<RenderWorld>(), camera, shadows);
    // The look takes the camera's position, matrix and bend from the queue, so the queue is
    // gathered first.
    _view = _look.Read(camera, _queue);
    _camera = &camera;
    _shadows = shadows;
}

void SceneDrawer::AddLook(XXH3_state_s* state) const {
    const auto add = [&](const auto& values) { XXH3_64bits_update(state, values.data(), values.size_bytes()); };
    const Camera& camera = *_camera;
    const Color& back = camera.Background;
    // The bytes are hashed as they lie, and floats throughout leave no padding between them. The
    // flag for a target texture stands for what Draw makes of it: the flipped picture and the
    // clear's alpha.
    const std::array<float, 7> clear{back.R,
                                     back.G,
                                     back.B,
                                     back.A,
                                     camera.Clear == CameraClear::Color ? 1.0f : 0.0f,
                                     camera.TargetTexture ? 1.0f : 0.0f,
                                     _shadows ? 1.0f : 0.0f};
    add(std::span(clear));
    add(std::span(&_view, 1));
}

std::uint64_t SceneDrawer::LookDigest() const {
    XXH3_state_t hashing;
    XXH3_state_t* state = &hashing;
    XXH3_INITSTATE(state);
    XXH3_64bits_reset(state);
    AddLook(state);
    return XXH3_64bits_digest(state);
}

// Asks the resources for each mesh's serial, which may make its device copy, so the context has to
// be current although nothing is drawn. A streamed draw has 0 hashed in place of its first index,
// since that moves whenever an earlier item grows.
void SceneDrawer::ItemDigests(std::vector<std::uint64_t>& digests) const {
    digests.clear();
    for (const RenderQueue::Item& item : _queue.Items()) {
        XXH3_state_t hashing;
        XXH3_state_t* state = &hashing;
        XXH3_INITSTATE(state);
        XXH3_64bits_reset(state);
        const auto add = [&](const auto& values) { XXH3_64bits_update(state, values.data(), values.size_bytes()); };
        const RenderQueue::Draw& draw = item.Draw;
        const Material& material = *draw.Material;
        // Where a draw's own vertices are, not which of the queue's numbers they have, makes its pixels. A mesh is
        // known by its copy on the device, as another may later take its address.
        const std::array<std::uintptr_t, 9> what{static_cast<std::uintptr_t>(draw.Pass),
                                                 draw.Mesh ? _resources.Of(*draw.Mesh).Serial : 0,
                                                 reinterpret_cast<std::uintptr_t>(&material),
                                                 draw.Mirrored,
                                                 draw.Shines,
                                                 draw.Mesh ? draw.FirstIndex : 0,
                                                 draw.IndexCount,
                                                 material.DoubleSided,
                                                 static_cast<std::uintptr_t>(material.Blend)};
        // The material's address alone would miss a change to its values.
        const SurfaceUniforms surface = SurfaceUniforms::Of(material);
        add(std::span(what));
        add(std::span(&surface, 1));
        add(std::span(&item.Instance, 1));
        add(std::span(_queue.Vertices()).subspan(item.FirstVertex, item.VertexCount));
        digests.push_back(XXH3_64bits_digest(state));
    }
}

// Hashes the queue's arrays whole and the draws with their offsets, so it also changes when
// streamed geometry merely moves to other numbers, which ItemDigests leaves out.
std::uint64_t SceneDrawer::Digest() const {
    XXH3_state_t hashing;
    XXH3_state_t* state = &hashing;
    XXH3_INITSTATE(state);
    XXH3_64bits_reset(state);
    const auto add = [&](const auto& values) { XXH3_64bits_update(state, values.data(), values.size_bytes()); };
    AddLook(state);
    add(std::span(_queue.Instances()));
    add(std::span(_queue.Vertices()));
    add(std::span(_queue.Indices()));
    for (const RenderQueue::Draw& draw : _queue.Draws()) {
        const std::array<std::uintptr_t, 8> what{static_cast<std::uintptr_t>(draw.Pass),
                                                 reinterpret_cast<std::uintptr_t>(draw.Mesh),
                                                 reinterpret_cast<std::uintptr_t>(draw.Material),
                                                 draw.Mirrored,
                                                 draw.FirstIndex,
                                                 draw.IndexCount,
                                                 draw.FirstInstance,
                                                 draw.InstanceCount};
        const SurfaceUniforms surface = SurfaceUniforms::Of(*draw.Material);
        add(std::span(what));
        add(std::span(&surface, 1));
    }
    return XXH3_64bits_digest(state);
}

void SceneDrawer::Draw(FrameStatistics& statistics, bool brightnessInAlpha,
                       const std::function<bool(std::size_t)>& needed, bool clears) {
    const Camera& camera = *_camera;
    ViewUniforms view = _view;
    // Textures have their top row first, which is where GL draws the bottom.
    const bool upsideDown = camera.TargetTexture != nullptr;
    if (upsideDown) {
        // Only the copy is flipped: `_view` stays as gathered for the digests and for another
        // Draw. The flip also reverses the winding of the triangles, which Issue makes up for.
        view.ViewProjection = ComposeMatrix({}, Quat(), {1, -1, 1}) * view.ViewProjection;
    }

    if (clears) {
        ClearFor(camera, brightnessInAlpha,
                 _queue.SkyCleared() ? std::optional(SceneShader::SkyBelowGradient(_view)) : std::nullopt);
    }
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    // The shader gives its View block no binding, which leaves it at 0. This call also binds the
    // buffer to the general target that glBufferData then fills.
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, _perFrame->Buffers[1]);
    glBufferData(GL_UNIFORM_BUFFER, sizeof view, &view, GL_STREAM_DRAW);
    // The index buffer is bound through the vertex array, so this comes before the uploads;
    // otherwise the stream's indices would go into whatever array was bound last.
    glBindVertexArray(_stream->VertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _stream->Buffers[0]);
    Upload(GL_ARRAY_BUFFER, _queue.Vertices(), GL_STREAM_DRAW);
    Upload(GL_ELEMENT_ARRAY_BUFFER, _queue.Indices(), GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, _perFrame->Buffers[0]);
    Upload(GL_ARRAY_BUFFER, _queue.Instances(), GL_STREAM_DRAW);

    // A software device shades vertices on this thread and fills pixels on others, which wait for a flush. Handing
    // them the frame in portions lets both work at once.
    constexpr int TrianglesPerFlush = 6000;
    // The first portion is a quarter, 1500 triangles, so that filling starts early: with 2000
    // already counted, the first flush is due at 3500.
    int nextFlush = statistics.Triangles + TrianglesPerFlush / 4;
    const Material* material = nullptr;
    Program* program = nullptr;
    SurfaceUniforms surface{};
    for (std::size_t index = 0; index < _queue.Draws().size(); ++index) {
        const RenderQueue::Draw& draw = _queue.Draws()[index];
        // A kept draw leaves `material` and `program` alone, so the next one issued is compared
        // with what GL really has.
        if (needed && !needed(index)) {
            statistics.Triangles += static_cast<int>(draw.IndexCount / 3 * draw.InstanceCount);
            ++statistics.Draws;
            ++statistics.KeptDraws;
            continue;
        }
        const bool newMaterial = std::exchange(material, draw.Material) != draw.Material;
        if (newMaterial) {
            surface = SurfaceUniforms::Of(*material);
        }
        const SceneShader::Variant variant{.Character = surface.Marks.x != 0, .Shines = draw.Shines};
        // What blends over a picture that carries its brightness blends the brightness too, and needs its own alpha to
        // blend by.
        const bool blends = draw.Pass >= RenderQueue::Pass::Decal;
        Program& wanted = ProgramFor(variant, brightnessInAlpha && blends);
        // Each program keeps its own uniforms.
        const bool newProgram = std::exchange(program, &wanted) != &wanted;
        if (newProgram) {
            glUseProgram(wanted.Object->Program);
        }
        if (newProgram || newMaterial) {
            // Reads on through three vectors from the first, so SurfaceUniforms has to stay three
            // adjacent Vec4 in the order of `surface` in the shader.
            glUniform4fv(wanted.SurfaceLocation, 3, &surface.Color.x);
        }
        const bool brightness = brightnessInAlpha && !blends;
        // The value is kept across frames, as the program's uniform is. An empty one differs from
        // both true and false, so the first use sets it.
        if (std::exchange(wanted.BrightnessInAlpha, brightness) != brightness) {
            glUniform1i(wanted.BrightnessLocation, brightness ? 1 : 0);
        }
        Issue(draw, upsideDown, brightnessInAlpha);
        statistics.Triangles += static_cast<int>(draw.IndexCount / 3 * draw.InstanceCount);
        ++statistics.Draws;
        if (_software && statistics.Triangles >= nextFlush) {
            glFlush();
            nextFlush = statistics.Triangles + TrianglesPerFlush;
        }
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (brightnessInAlpha) {
        MakeOneThatKeepsBrightness();
    }
}

void SceneDrawer::Issue(const RenderQueue::Draw& draw, bool upsideDown, bool brightnessInAlpha) {
    const bool blends = draw.Pass >= RenderQueue::Pass::Decal;
    Switch(GL_BLEND, blends);
    if (blends) {
        // The second output's alpha is the coverage, as the first one's is the brightness: 0.2
        // drawn at coverage 0.5 over 0.8 gives 0.2 + 0.8 * 0.5 = 0.6.
        glBlendFunc(GL_ONE, brightnessInAlpha ? GL_ONE_MINUS_SRC1_ALPHA_EXT : GL_ONE_MINUS_SRC_ALPHA);
    }
    glDepthMask(!blends);
    // Streamed geometry that blends is drawn from both sides, whatever its material says.
    Switch(GL_CULL_FACE, !draw.Material->DoubleSided && (draw.Mesh || !blends));
    // Front faces wind clockwise as a rule. A mirrored instance or a flipped picture turns that
    // round, and both together cancel out.
    glFrontFace(draw.Mirrored == upsideDown ? GL_CW : GL_CCW);

    glBindVertexArray(draw.Mesh ? _resources.Of(*draw.Mesh).VertexArray : _stream->VertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _perFrame->Buffers[0]);
    // ES 3.0 has no first instance for a draw, so the pointers, which take the buffer bound just
    // above, are moved to it each time. Were an instance 64 bytes, row 2 of instance 3 would start
    // at 3 * 64 + 2 * 16 = 224.
    for (GLuint row = 0; row < 4; ++row) {
        glVertexAttribPointer(3 + row, 4, GL_FLOAT, GL_FALSE, sizeof(RenderQueue::Instance),
                              BufferOffset(draw.FirstInstance * sizeof(RenderQueue::Instance) + row * sizeof(Vec4)));
    }
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(draw.IndexCount), GL_UNSIGNED_INT,
                            BufferOffset(draw.FirstIndex * sizeof(std::uint32_t)),
                            static_cast<GLsizei>(draw.InstanceCount));
}

} // namespace kestrel::engine
