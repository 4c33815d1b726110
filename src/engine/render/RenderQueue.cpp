/*
 * Turns one camera's view of the world into sorted, merged draws and the instance, vertex and
 * index arrays that they refer to. Gather drives it: Aim sets the camera state that later tests
 * and transforms read, renderers and loose meshes append items through the Add methods, the sky
 * follows, and Batch folds the sorted items into draws. Only AddMesh tests what it is given
 * against the view; posed meshes, sprites and shadows are taken as they come. Positions are stored
 * with the camera at the origin, so the view-projection matrix holds no translation of the camera.
 */
#include "engine/render/RenderQueue.h"

#include "engine/base/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"

#include <bit>

namespace kestrel::engine {
namespace {

// glm stores columns, so the transpose brings out the rows. The fourth row of an affine matrix is
// 0 0 0 1 and need not be sent.
RenderQueue::Instance MakeInstance(const Mat4& matrix, const Color& tint) {
    const Mat4 rows = glm::transpose(matrix);
    return {{rows[0], rows[1], rows[2]}, tint.Rgba()};
}

// A normal straight up, where 127 stands for 1, with the finish in the fourth byte.
std::array<std::int8_t, 4> Unlit(SpriteFinish finish) {
    return {0, 127, 0, static_cast<std::int8_t>(finish)};
}

/// The box around vertices.
Bounds Around(std::span<const RenderQueue::Vertex> vertices) {
    // Starts inside out, so that the first vertex sets both corners. With no vertices it would
    // stay so, hence the default box in that case.
    Vec3 least(std::numeric_limits<float>::max());
    Vec3 most(std::numeric_limits<float>::lowest());
    for (const RenderQueue::Vertex& vertex : vertices) {
        least = glm::min(least, vertex.Position);
        most = glm::max(most, vertex.Position);
    }
    return vertices.empty() ? Bounds() : Bounds::FromMinMax(least, most);
}

// Meshes share a draw as instances of the same index range. The queue's own ranges share one only
// when `b` starts where `a` ends, so the order of the arguments matters: 6 indices from 0 can be
// followed by a range from 6.
bool CanShareDraw(const RenderQueue::Draw& a, const RenderQueue::Draw& b) {
    return a.Mesh == b.Mesh && a.Material == b.Material && a.Mirrored == b.Mirrored && a.Pass == b.Pass &&
           (a.Mesh ? a.FirstIndex == b.FirstIndex && a.IndexCount == b.IndexCount
                   : a.FirstIndex + a.IndexCount == b.FirstIndex);
}

} // namespace

RenderQueue::Vertex RenderQueue::Vertex::From(const MeshVertex& vertex) {
    // Without the clamp a component slightly over 1 could leave the range of a signed byte: 1.01
    // gives 128.
    const glm::i8vec3 normal(glm::clamp(vertex.Normal, -1.0f, 1.0f) * 127.0f);
    return {vertex.Position,
            {normal.x, normal.y, normal.z, static_cast<std::int8_t>(vertex.Finish)},
            std::bit_cast<std::uint32_t>(vertex.Rgba)};
}

RenderQueue::RenderQueue() {
    // The bend depends on depth and would shift the sky off the view that it is sized to fill.
    _skyMaterial.Bend = 0;
    _skyMaterial.DoubleSided = true;
    _spriteMaterial.DoubleSided = true;
}

void RenderQueue::Gather(const RenderWorld& world, const Camera& camera, bool shadows) {
    // Draws hold bare pointers to meshes and materials, some to the queue's own members. What they
    // point to must outlive the reading of the draws, and a copied queue would still point into
    // the first.
    _world = &world;
    // A shadow needs something to fall on: the world's ground for a camera that draws with the
    // look, or else the camera's own floor.
    _shadows = shadows && (camera.DrawsWithLook() || camera.Floor);
    _floor = camera.DrawsWithLook() ? std::nullopt : camera.Floor;
    _items.clear();
    _vertices.clear();
    _indices.clear();
    // Has to come before anything is submitted, since culling and the step to camera-relative
    // positions read what it sets.
    Aim(camera);
    // Also sets the reach that Sees reads, so it must be called for a thing's layer just before
    // that thing is added.
    const auto showsLayer = [&](int layer) {
        _layerReach = camera.LayerCullDistances[static_cast<std::size_t>(layer)];
        return camera.CullingMask.Contains(layer);
    };
    for (Renderer* renderer : world.Renderers()) {
        if (showsLayer(renderer->Object().Layer())) {
            renderer->Submit(*this);
        }
    }
    for (const RenderWorld::LooseMesh& loose : world.LooseMeshes()) {
        if ((!loose.OnlyFor || loose.OnlyFor == &camera) && showsLayer(loose.Layer)) {
            AddMesh(*loose.Mesh, loose.Matrix, loose.Material.get(), Color::White);
        }
    }
    // The sky is on no layer; the reach of the last one tested must not cull the sky box.
    _layerReach = 0;
    _skyCleared = false;
    if (camera.Clear == CameraClear::Sky) {
        AddSky(camera);
    }
    Batch();
}

void RenderQueue::Aim(const Camera& camera) {
    _origin = camera.Object().Position();
    _rotation = camera.Object().Rotation();
    _viewProjection = camera.ProjectionMatrix() * glm::mat4_cast(glm::inverse(_rotation));
    _focal = camera.ProjectionMatrix()[1][1];
    // A point is in view when each of its clip x, y and z lies between -w and w, so sums and
    // differences of the matrix's rows give the six planes. A separate culling matrix takes world
    // positions, so the camera's position is put back in front of it. The planes are not
    // normalised, as Sees only compares with zero.
    const Mat4 rows = glm::transpose(
        camera.CullingMatrix ? *camera.CullingMatrix * ComposeMatrix(_origin, Quat(), Vec3(1)) : _viewProjection);
    _planes = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[2],
               rows[3] + rows[1], rows[3] - rows[1], rows[3] - rows[2]};

    const ShaderGlobals& globals = PerGame<ShaderGlobals>();
    constexpr float SwayPerMetre = 0.006f;
    constexpr float WidestSway = 0.0007f;
    // The sway swings between -0.0007 and 0.0007 as the camera moves along z, one full cycle in
    // about 1047 m.
    _bend = {camera.DrawsWithLook() ? globals.GetFloat("_BendIntensity") : 0, globals.GetFloat("HeightCorrection"),
             WidestSway * std::sin(_origin.z * SwayPerMetre)};
    _fog = {};
    if (camera.DrawsWithLook() && camera.Clear == CameraClear::Sky) {
        _fog = {globals.GetFloat("_FogIntensity"), globals.GetFloat("_FogOuterScale", 1),
                globals.GetFloat("_FogOuterOffset")};
    }
}

bool RenderQueue::Sees(const Bounds& bounds, const Material* material) const {
    Vec3 center = bounds.Center - _origin;
    Vec3 extents = bounds.Extents();
    // The distance to the nearest point of the box, where an axis on which the camera lies within
    // the box counts as 0. A centre at (10, 0, 0) with extents of 4 gives (6, 0, 0), so 6.
    const float nearest = glm::length(glm::max(glm::abs(center) - extents, 0.0f));
    // A reach of 0 means that the layer has no limit.
    if ((_layerReach > 0 && nearest > _layerReach) || nearest > _fog.HidesFrom(material ? material->Fog : 1)) {
        return false;
    }
    if (const float share = material ? material->Bend : 1; share * _bend.Intensity > 0) {
        // Depth for the bend runs along the world's z from the camera, not along the direction of
        // view.
        if (center.z - extents.z > WorldBend::HiddenFrom) {
            return false;
        }
        // Moves and widens the box to span the offsets at its near and far ends: with 0 near and
        // -4 far, the centre moves by -2 and the extents grow by 2.
        const Vec2 atNear = share * _bend.Offset(center.z - extents.z);
        const Vec2 atFar = share * _bend.Offset(center.z + extents.z);
        center += Vec3((atNear + atFar) * 0.5f, 0);
        extents += Vec3(glm::abs(atFar - atNear) * 0.5f, 0);
    }
    // Tests the corner that lies farthest to the inner side of each plane. A box just outside
    // where two planes meet can still pass, which costs a draw but loses nothing visible.
    return std::ranges::all_of(_planes, [&](const Vec4& plane) {
        return glm::dot(Vec3(plane), center) + plane.w + glm::dot(glm::abs(Vec3(plane)), extents) >= 0;
    });
}

bool RenderQueue::AddMesh(const Mesh& mesh, const Mat4& matrix, const Material* material, const Color& tint) {
    const Bounds bounds = mesh.LocalBounds().Transformed(matrix);
    if (!Sees(bounds, material)) {
        return false;
    }
    Mat4 relative = matrix;
    relative[3] -= Vec4(_origin, 0);
    // The ground has many pixels and few triangles: drawn first, it keeps the rasteriser busy during the rest.
    const Draw draw{.Pass = bounds.Max().y < 0.5f ? Pass::Ground : Pass::Opaque,
                    .Mesh = &mesh,
                    .Material = material ? material : &_plain,
                    .Mirrored = glm::determinant(glm::mat3(matrix)) < 0};
    AddParts(draw, mesh, MakeInstance(relative, tint), glm::distance(bounds.Center, _origin),
             {.Box = {bounds.Center - _origin, bounds.Size}});
    // Tells that the mesh is in view, not that it was added: with an alpha of 0 AddParts adds
    // nothing.
    return true;
}

// Poses the vertices here and stores them as the queue's own, so each posed mesh is a draw of its
// own. `joints` must hold at least one matrix and one for every joint that a vertex names.
void RenderQueue::AddPosedMesh(const Mesh& mesh, std::span<const Mat4> joints, const Material* material,
                               const Color& tint) {
    const MeshData& data = mesh.Data();
    const auto firstVertex = static_cast<std::uint32_t>(_vertices.size());
    // A negative determinant means a mirroring matrix, which reverses the winding of triangles.
    // The first joint decides for the whole mesh.
    const Draw draw{.Material = material ? material : &_plain,
                    .Mirrored = glm::determinant(glm::mat3(joints[0])) < 0,
                    .FirstIndex = static_cast<std::uint32_t>(_indices.size())};
    for (MeshVertex vertex : data.Vertices) {
        const Mat4& joint = joints[vertex.Joint];
        vertex.Position = joint * Vec4(vertex.Position, 1);
        vertex.Normal = glm::mat3(joint) * vertex.Normal;
        // A joint may scale, so the length is restored; the small term keeps a zero normal from
        // dividing by zero.
        vertex.Normal /= glm::length(vertex.Normal) + 1e-6f;
        _vertices.push_back(Vertex::From(vertex));
    }
    // Opaque before translucent, the order in which AddParts cuts up the range.
    for (const auto* indices : {&data.OpaqueIndices, &data.TranslucentIndices}) {
        for (const std::uint32_t index : *indices) {
            _indices.push_back(firstVertex + index);
        }
    }
    // Taken once all vertices are in, since a growing vector moves its contents and would leave
    // the span dangling.
    const std::span posed(_vertices.begin() + firstVertex, _vertices.end());
    AddParts(
        draw, mesh, MakeInstance(Mat4(1), tint), glm::length(Vec3(joints[0][3])),
        {.Box = Around(posed), .FirstVertex = firstVertex, .VertexCount = static_cast<std::uint32_t>(posed.size())});
}

void RenderQueue::AddParts(Draw draw, const Mesh& mesh, const Instance& instance, float distance, const Item& where) {
    const MeshData& data = mesh.Data();
    const auto opaque = static_cast<std::uint32_t>(data.OpaqueIndices.size());
    const auto translucent = static_cast<std::uint32_t>(data.TranslucentIndices.size());
    const float alpha = instance.Tint.w * draw.Material->Color.A;
    // Steps past its indices even when it adds no item, so the parts must be named in index order.
    // With 30 opaque indices, 6 of them shining, and 12 translucent, they start at 0, 24 and 30.
    const auto add = [&](Pass pass, std::uint32_t count, bool shines) {
        draw.Pass = pass;
        draw.IndexCount = count;
        draw.Shines = shines;
        if (count > 0 && alpha > 0) {
            _items.push_back({draw, instance, distance, where.Box, where.FirstVertex, where.VertexCount});
        }
        draw.FirstIndex += count;
    };
    // See-through as a whole, by its material or its tint: both kinds of indices become one
    // blended range.
    if (draw.Material->Blend != BlendMode::Opaque || alpha < 1) {
        add(Pass::Blended, opaque + translucent, mesh.Shines());
        return;
    }
    // What shines is drawn apart, so that the rest takes the cheaper shader.
    const std::uint32_t shining = mesh.ShiningOpaqueIndices();
    const Pass pass = draw.Pass;
    add(pass, opaque - shining, false);
    add(pass, shining, true);
    // Judged by the first and last translucent indices, which are read only when there are some.
    // Shadows alone become decals, and are left out when shadows are off.
    const bool onlyShadows = translucent > 0 &&
                             data.Vertices[data.TranslucentIndices.front()].Finish == SurfaceFinish::Shadow &&
                             data.Vertices[data.TranslucentIndices.back()].Finish == SurfaceFinish::Shadow;
    if (!onlyShadows || _shadows) {
        add(onlyShadows ? Pass::Decal : Pass::Blended, translucent, mesh.TranslucentShines());
    }
}

void RenderQueue::AddOwn(Pass pass, const Material& material, std::size_t firstVertex, std::size_t firstIndex,
                         float distance) {
    const std::span own(_vertices.begin() + static_cast<std::ptrdiff_t>(firstVertex), _vertices.end());
    // Takes all up to the end of both arrays, so nothing else may be appended in between. The
    // vertices are already relative to the camera, hence the identity matrix.
    _items.push_back({{.Pass = pass,
                       .Material = &material,
                       .FirstIndex = static_cast<std::uint32_t>(firstIndex),
                       .IndexCount = static_cast<std::uint32_t>(_indices.size() - firstIndex)},
                      MakeInstance(Mat4(1), Color::White),
                      distance,
                      Around(own),
                      static_cast<std::uint32_t>(firstVertex),
                      static_cast<std::uint32_t>(own.size())});
}

std::pair<Vec2, Vec2> RenderQueue::OnView(const Bounds& box, const Material* material) const {
    const std::pair<Vec2, Vec2> whole{Vec2(-1), Vec2(1)};
    const float share = material ? material->Bend : 1;
    // The bend moves a point by its depth alone, and not evenly: it is sampled through the box's depth, with room to
    // spare for what lies between the samples.
    constexpr int Samples = 8;
    const Vec3 least = box.Min();
    const Vec3 most = box.Max();
    Vec2 bentLeast(0);
    Vec2 bentMost(0);
    if (share * _bend.Intensity != 0) {
        bentLeast = Vec2(std::numeric_limits<float>::max());
        bentMost = Vec2(std::numeric_limits<float>::lowest());
        for (int sample = 0; sample <= Samples; ++sample) {
            const Vec2 offset = share * _bend.Offset(Lerp(least.z, most.z, static_cast<float>(sample) / Samples));
            bentLeast = glm::min(bentLeast, offset);
            bentMost = glm::max(bentMost, offset);
        }
        // Offsets from -4 to 0 get a slack of 0.51 and become -4.51 to 0.51.
        const Vec2 slack = (bentMost - bentLeast) * (1.0f / Samples) + 0.01f;
        bentLeast -= slack;
        bentMost += slack;
    }
    Vec2 onLeast(std::numeric_limits<float>::max());
    Vec2 onMost(std::numeric_limits<float>::lowest());
    // The bits of `corner` choose the greater x, y and z: 5 is greatest x, least y, greatest z.
    // Each corner is tried with all four extremes of the offset, which covers whatever the bend
    // does at its depth.
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 at((corner & 1) ? most.x : least.x, (corner & 2) ? most.y : least.y,
                      (corner & 4) ? most.z : least.z);
        for (const Vec2 offset : {bentLeast, bentMost, Vec2(bentLeast.x, bentMost.y), Vec2(bentMost.x, bentLeast.y)}) {
            const Vec4 clip = _viewProjection * Vec4(at + Vec3(offset, 0), 1);
            // At or behind the eye the division would blow up or flip the sign, so no tighter
            // answer can be given.
            if (clip.w < 1e-4f) {
                return whole;
            }
            const Vec2 onView = Vec2(clip) / clip.w;
            onLeast = glm::min(onLeast, onView);
            onMost = glm::max(onMost, onView);
        }
    }
    // A box wholly off one side comes out with its least beyond its greatest: 1.5 to 2 becomes 1.5
    // to 1.
    return {glm::max(onLeast, whole.first), glm::min(onMost, whole.second)};
}

void RenderQueue::AddSprites(std::span<const Vertex> vertices, std::span<const std::uint16_t> indices, bool additive,
                             const Material* material) {
    if (indices.empty()) {
        return;
    }
    const std::size_t firstIndex = _indices.size();
    // Runs before the vertices are appended, while the array's size is still the number of the
    // first new one.
    for (const std::uint16_t index : indices) {
        _indices.push_back(static_cast<std::uint32_t>(_vertices.size()) + index);
    }
    const std::size_t firstVertex = _vertices.size();
    for (Vertex vertex : vertices) {
        // Replaces whatever normal and finish the caller set. As the finish is in the vertices,
        // additive and plain sprites can share a draw.
        vertex.NormalAndFinish = Unlit(additive ? SpriteFinish::Additive : SpriteFinish::Alpha);
        _vertices.push_back(vertex);
    }
    // The last vertex stands for the whole group when blended things are sorted by distance.
    AddOwn(Pass::Blended, material ? *material : _spriteMaterial, firstVertex, firstIndex,
           glm::length(vertices.back().Position));
}

void RenderQueue::AddShadow(Vec3 feet, Vec2 radii, Vec3 along, float standing, const Material* material) {
    constexpr std::uint32_t Sides = 12;
    constexpr float Lift = 0.07f;
    constexpr float FadedAtHeight = 3;
    // From the middle outwards: how far out each ring lies, and how dark it is. Dark in the middle and soft at the
    // edge, like the shadow of a body under an overcast sky; no more triangles than a round blob had.
    constexpr std::array<std::pair<float, float>, 2> Rings{{{0.65f, 0.9f}, {1.3f, 0}}};
    if (!_shadows) {
        return;
    }
    // The probe starts half a unit above the feet, so that feet sunk a little into the ground
    // still find it. A world without a probe has its ground at 0.
    const std::optional<float> ground = _floor                ? _floor
                                        : _world->GroundBelow ? _world->GroundBelow(feet + Vec3(0, 0.5f, 0))
                                                              : 0.0f;
    if (!ground) {
        return;
    }
    // 1 while standing and 0 from 3 units higher: halfway up, at 1.5, it is 0.5, and the size
    // below becomes 0.775.
    const float nearness = 1 - Clamp01((feet.y - *ground - standing) / FadedAtHeight);
    // Lifted a little, so that the ground does not hide it in the depth test.
    const Vec3 center = Vec3(feet.x, *ground + Lift, feet.z) - _origin;
    Vec2 forward(along.x, along.z);
    // A direction straight up or down has no part on the ground to normalise, so z takes its
    // place.
    forward = glm::length(forward) > 1e-3f ? glm::normalize(forward) : Vec2(0, 1);
    const Vec2 across(forward.y, -forward.x);
    // Tilted to lie on a ramp; a steeper step is the edge of a roof.
    const float reach = std::max(radii.x, radii.y);
    const auto ahead = !_floor && _world->GroundBelow ? _world->GroundBelow(feet + Vec3(0, 1, reach)) : ground;
    // Height gained per unit of z: ground 0.2 higher at a reach of 0.5 gives 0.4. A difference of
    // the whole reach or more leaves the shadow flat.
    const float rise = ahead && std::abs(*ahead - *ground) < reach ? (*ahead - *ground) / reach : 0;
    const auto finish =
        Unlit(material && material->BoardShadow ? SpriteFinish::BoardShadow : SpriteFinish::CharacterShadow);

    const auto first = static_cast<std::uint32_t>(_vertices.size());
    const std::size_t firstIndex = _indices.size();
    _vertices.push_back({center, finish, PackColor(Color::White.WithAlpha(nearness))});
    const float size = Lerp(0.55f, 1, nearness);
    for (std::uint32_t side = 0; side < Sides; ++side) {
        const float angle = 2 * Pi * static_cast<float>(side) / Sides;
        const Vec2 flat = (across * std::sin(angle) * radii.x + forward * std::cos(angle) * radii.y) * size;
        const Vec3 out(flat.x, rise * flat.y, flat.y);
        for (const auto [distance, darkness] : Rings) {
            _vertices.push_back(
                {center + out * distance, finish, PackColor(Color::White.WithAlpha(darkness * nearness))});
        }
        // Each ring's vertex of this side and of the next.
        const auto ring = [&](std::uint32_t of, std::size_t r) {
            // The middle comes first, then both ring vertices of each side in turn: ring(3, 1) is
            // first + 8. The remainder closes the circle, so side 12 is side 0 again.
            return first + 1 + (of % Sides) * static_cast<std::uint32_t>(Rings.size()) + static_cast<std::uint32_t>(r);
        };
        _indices.insert(_indices.end(), {first, ring(side + 1, 0), ring(side, 0)});
        for (std::size_t r = 0; r + 1 < Rings.size(); ++r) {
            _indices.insert(_indices.end(), {ring(side, r), ring(side + 1, r), ring(side + 1, r + 1), ring(side, r),
                                             ring(side + 1, r + 1), ring(side, r + 1)});
        }
    }
    AddOwn(Pass::Decal, _spriteMaterial, first, firstIndex, 0);
}

void RenderQueue::AddSky(const Camera& camera) {
    constexpr std::uint32_t Columns = 4;
    constexpr std::uint32_t Rows = 24;
    // Just short of the far plane, which would otherwise clip it.
    const float depth = camera.FarClip * 0.99f;
    // Half the view's size at a depth of 1, a thousandth larger so that rounding opens no gap at
    // the edges.
    const Vec2 half = Vec2(camera.Aspect(), 1) * std::tan(glm::radians(camera.FieldOfView / 2)) * 1.001f;
    // Below where its gradient starts the sky is the far fog's colour alone, which the clear gives; drawn there, the
    // sky would cost the depth test of every block of pixels that the scene covers, for the few that it does not.
    const ShaderGlobals& globals = PerGame<ShaderGlobals>();
    const ShaderValues nothing;
    const ShaderValues& look = camera.DrawsWithLook() ? globals : nothing;
    const Vec3 shape(look.GetFloat("_SkyGradientScale", 1), look.GetFloat("_SkyGradientOffset1"),
                     look.GetFloat("_SkyGradientSpherify"));
    // Whether the gradient at this point is below its start, by a margin for rounding. `world` is
    // relative to the camera, so its y is the height above the eye.
    const auto plain = [&](const Vec3& world) {
        constexpr float Margin = 1e-3f;
        const float away = std::max(std::abs((_viewProjection * Vec4(world, 1)).w), 1.0f);
        return world.y / Lerp(away, glm::length(world), shape.z) * shape.x < shape.y - Margin;
    };
    const auto firstVertex = static_cast<std::uint32_t>(_vertices.size());
    const std::size_t firstIndex = _indices.size();
    std::array<bool, (Rows + 1) * (Columns + 1)> flat{};
    for (std::uint32_t row = 0; row <= Rows; ++row) {
        for (std::uint32_t column = 0; column <= Columns; ++column) {
            const Vec2 onScreen = Vec2(column, row) / Vec2(Columns, Rows) * 2.0f - 1.0f;
            const Vec3 world = _rotation * Vec3(onScreen * half, 1) * depth;
            // Must stand before the vertex is appended: until then the difference is this vertex's
            // number in the grid.
            flat[_vertices.size() - firstVertex] = plain(world);
            _vertices.push_back({world, Unlit(SpriteFinish::Sky), 0xffffffff});
        }
    }
    for (std::uint32_t row = 0; row < Rows; ++row) {
        for (std::uint32_t column = 0; column < Columns; ++column) {
            const std::uint32_t at = row * (Columns + 1) + column;
            // A cell is left out only if all four corners are plain. Row 1, column 2 has its first
            // corner at 7 and the others at 8, 12 and 13.
            if (flat[at] && flat[at + 1] && flat[at + Columns + 1] && flat[at + Columns + 2]) {
                _skyCleared = true;
                continue;
            }
            const std::uint32_t first = firstVertex + at;
            _indices.insert(_indices.end(),
                            {first, first + 1, first + Columns + 2, first, first + Columns + 2, first + Columns + 1});
        }
    }
    if (_indices.size() > firstIndex) {
        AddOwn(Pass::Sky, _skyMaterial, firstVertex, firstIndex, depth);
    }

    if (const Material* box = PerGame<ShaderGlobals>().SkyBox.get(); box && box->Mesh && camera.DrawsWithLook()) {
        constexpr float AuthoredRadius = 100;
        const std::size_t first = _items.size();
        // Centred on the camera and just in front of the sky: with a far clip of 1000 the depth is
        // 990, and a radius of 100 grows to 970.2.
        AddMesh(*box->Mesh, ComposeMatrix(_origin, Quat(), Vec3(depth * 0.98f / AuthoredRadius)), box, Color::White);
        // Behind everything but the sky, yet nearest of all by its centre: drawn with the sky, after the solid scene,
        // the depth test skips what the scene hides of it, where drawn first it would be filled and then covered.
        for (Item& item : std::span(_items).subspan(first)) {
            if (item.Draw.Pass == Pass::Opaque) {
                item.Draw.Pass = Pass::Sky;
            }
        }
    }
}

void RenderQueue::Batch() {
    // Solid things go near to far, so that the depth test rejects what is hidden; blended ones far
    // to near, so that each is laid over what is behind it.
    std::ranges::sort(_items, {}, [](const Item& item) {
        return std::pair(item.Draw.Pass, item.Draw.Pass == Pass::Blended ? -item.Distance : item.Distance);
    });
    _draws.clear();
    _drawOfItem.clear();
    for (const Item& item : _items) {
        // Blended things keep their order, so they can only join the draw just before them.
        const auto searched =
            item.Draw.Pass == Pass::Blended ? std::min<std::ptrdiff_t>(1, std::ssize(_draws)) : std::ssize(_draws);
        // Own ranges join only with the sprite material, whose items all carry the identity and
        // white, so one instance serves them all. Posed meshes have tints of their own.
        const auto shared = std::find_if(_draws.end() - searched, _draws.end(), [&](const Draw& draw) {
            return CanShareDraw(draw, item.Draw) && (draw.Mesh || draw.Material == &_spriteMaterial);
        });
        // When nothing matched, this is the index that the draw appended next will get, so it has
        // to be taken before the append.
        _drawOfItem.push_back(static_cast<std::uint32_t>(shared - _draws.begin()));
        if (shared == _draws.end()) {
            _draws.push_back(item.Draw);
        } else if (shared->Mesh) {
            ++shared->InstanceCount;
        } else {
            shared->IndexCount += item.Draw.IndexCount;
            shared->Shines = shared->Shines || item.Draw.Shines;
        }
    }
    // Counts of 3, 1 and 2 give first instances 0, 3 and 4 and six in all. Each count is set to 0
    // here, to serve as the fill position below, where it grows back.
    std::uint32_t instanceCount = 0;
    for (Draw& draw : _draws) {
        draw.FirstInstance = instanceCount;
        instanceCount += std::exchange(draw.InstanceCount, 0);
    }
    _instances.resize(instanceCount);
    for (std::size_t i = 0; i < _items.size(); ++i) {
        // A draw of the queue's own indices takes the instance of its first item and skips the
        // rest.
        if (Draw& draw = _draws[_drawOfItem[i]]; draw.Mesh || draw.InstanceCount == 0) {
            _instances[draw.FirstInstance + draw.InstanceCount++] = _items[i].Instance;
        }
    }
}

} // namespace kestrel::engine
