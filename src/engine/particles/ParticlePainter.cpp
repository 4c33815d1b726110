/*
 * Draws a particle system by taking a snapshot of its particles in world space and handing the
 * result to the render queue. Submit builds a fresh painter on each call, asks the queue whether
 * the snapshot's bounds are seen, and only then makes geometry. With a mesh, each particle becomes
 * a mesh of its own; otherwise Paint fills one vertex and one index list, which go to the queue
 * together.
 */
#include "engine/particles/ParticleSystem.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/RenderQueue.h"

namespace kestrel::engine {

/// Turns the particles of one system into triangles. Outlines are polygons rather than textures: they stay sharp,
/// and cost a software rasteriser far less.
class ParticlePainter {
public:
    /// A particle as it looks now, in the world.
    struct Seen {
        Vec3 Position;
        Vec3 Velocity;
        Color Paint;
        float Radius;
        float Rotation;
    };

    explicit ParticlePainter(const ParticleSystem& system) : _system(system) {
        const Mat4 toWorld = system.SpaceToWorld();
        // The length of the x axis stands for the scale in all directions.
        const float scale = glm::length(Vec3(toWorld[0]));
        for (const ParticleSystem::Particle& particle : system._particles) {
            // Spawn turns away lifetimes of zero or less, so this division is defined.
            const float life = particle.Age / particle.Lifetime;
            const float growth = system.SizeOverLife.Keys.empty() ? 1 : system.SizeOverLife.Evaluate(life);
            Seen seen{toWorld * Vec4(particle.Position, 1), glm::mat3(toWorld) * particle.Velocity,
                      particle.Paint * ColorAt(life) * system.Tint, particle.Size * growth * scale / 2,
                      particle.Rotation};
            if (system.Target) {
                // The cube holds the pull back until late: at half of its life a particle has gone
                // an eighth of the way, and at the end it is at the target.
                seen.Position = Lerp(seen.Position, system.Target->Position(), life * life * life);
            }
            Particles.push_back(seen);
        }
    }

    // The margin of two radii takes in a square's corners, which lie 1.414 radii out. Without
    // particles the bounds would be inside out; Submit returns before that.
    [[nodiscard]] Bounds Extent() const {
        Vec3 min(Infinity);
        Vec3 max(-Infinity);
        for (const Seen& particle : Particles) {
            min = glm::min(min, particle.Position - particle.Radius * 2);
            max = glm::max(max, particle.Position + particle.Radius * 2);
        }
        return Bounds::FromMinMax(min, max);
    }

    /// Fills `Vertices`, relative to `origin`, and `Indices`, for a viewer that is turned by `view`.
    void Paint(Vec3 origin, const Quat& view) {
        if (_system.Facing == ParticleFacing::Ribbon) {
            PaintRibbon(origin);
            return;
        }
        // Indices have 16 bits. The last particle may start at 64999 vertices and adds at most 57,
        // a rim of 56 and a centre, which still stays below 65536.
        constexpr std::size_t MostVertices = 65000;
        for (std::size_t i = 0; i < Particles.size() && Vertices.size() < MostVertices; ++i) {
            const auto [right, up] = Axes(Particles[i], view);
            PaintOutline(Particles[i].Position - origin, right, up, Particles[i].Paint);
        }
    }

    /// Half of the particle's width and height.
    [[nodiscard]] std::pair<Vec3, Vec3> Axes(const Seen& particle, const Quat& view) const {
        const Vec3 forward = view * axis::Forward;
        // Perpendicular to both the motion and the line of sight. It is zero for a particle that
        // rests or flies straight along the view; such a one is drawn like an unstretched particle
        // below.
        const Vec3 across = Normalized(glm::cross(particle.Velocity, forward));
        if (_system.Facing == ParticleFacing::Stretched && across != Vec3(0)) {
            // Half the length is the radius plus half the stretch times the speed: radius 0.1,
            // speed 4 and stretch 0.5 give 0.1 + 1 = 1.1.
            return {across * particle.Radius,
                    Normalized(particle.Velocity) * particle.Radius + particle.Velocity * (_system.Stretch / 2)};
        }
        const Quat turned = (_system.Facing == ParticleFacing::Flat ? Euler({90, 0, 0}) : view) *
                            AngleAxis(particle.Rotation, axis::Forward);
        return {turned * axis::Right * particle.Radius, turned * axis::Up * particle.Radius};
    }

    std::vector<Seen> Particles;
    std::vector<RenderQueue::Vertex> Vertices;
    std::vector<std::uint16_t> Indices;

private:
    [[nodiscard]] Color ColorAt(float life) const {
        const std::vector<Color>& stops = _system.ColorOverLife;
        if (stops.empty()) {
            return Color::White;
        }
        // With three stops, life 0.75 gives 1.5: halfway between the second and the third. At life
        // 1 the position is the last stop itself, and the min below keeps its successor in range.
        const float at = Clamp01(life) * static_cast<float>(stops.size() - 1);
        const auto before = static_cast<std::size_t>(at);
        return Lerp(stops[before], stops[std::min(before + 1, stops.size() - 1)], at - std::floor(at));
    }

    void AddTriangle(std::size_t a, std::size_t b, std::size_t c) {
        for (const std::size_t index : {a, b, c}) {
            Indices.push_back(static_cast<std::uint16_t>(index));
        }
    }

    // Lays a fan of triangles from the rim to a centre. The centre is added after the rim, so its
    // index is `first + corners`, known before it exists. Corner counts are even, so that outer
    // and inner corners alternate all the way round.
    void PaintOutline(Vec3 center, Vec3 right, Vec3 up, const Color& paint) {
        struct Form {
            std::size_t Corners;
            float Outer;
            float Inner; ///< Of every second corner.
        };
        // In the order of ParticleOutline.
        static constexpr Form Forms[] = {{10, 1, 1},     {8, 1, 1},     {4, 1.414f, 1.414f},
                                         {10, 1, 0.48f}, {8, 1, 0.25f}, {56, 1, 0.86f}};
        const ParticleOutline outline = _system.Outline;
        const auto [corners, outer, inner] = Forms[static_cast<int>(outline)];
        const std::size_t first = Vertices.size();
        // A soft outline fades because the vertex colours run from the full paint at the centre to
        // transparent at the rim.
        const std::uint32_t rim = PackColor(outline == ParticleOutline::Soft ? paint.WithAlpha(0) : paint);
        for (std::size_t corner = 0; corner < corners; ++corner) {
            // Half a step puts the square's corners on the diagonals; at 1.414 radii its sides are
            // then one radius from the centre.
            const float step = static_cast<float>(corner) + (outline == ParticleOutline::Square ? 0.5f : 0);
            const float angle = 2 * Pi * step / static_cast<float>(corners);
            const Vec3 out = right * std::sin(angle) + up * std::cos(angle);
            Vertices.push_back({center + out * (corner % 2 == 0 ? outer : inner), {}, rim});
            // A ring joins each corner to the next two instead of the centre: the triangles form a
            // band between outer and inner corners and leave the middle open.
            AddTriangle(first + corner, first + (corner + 1) % corners,
                        first + (outline == ParticleOutline::Ring ? (corner + 2) % corners : corners));
        }
        Vertices.push_back({center, {}, PackColor(paint)});
    }

    /// The band lies across the emitter's x, and ends at the emitter while that runs.
    void PaintRibbon(Vec3 origin) {
        // The extra end takes size and colour from the newest particle, which is last in the list.
        // It is added to `Particles` itself, so a ribbon is painted once per painter, and there
        // must be at least one particle.
        if (_system.IsEmitting()) {
            Particles.push_back(Particles.back());
            Particles.back().Position = _system.Object().Position();
        }
        const Vec3 across = Normalized(Vec3(_system.Object().WorldMatrix()[0]));
        for (const Seen& particle : Particles) {
            // The first particle has nothing to join. From the second on, two triangles link the
            // previous pair to the pair added just below: at 2 they are 0, 1, 2 and 1, 3, 2.
            if (const std::size_t at = Vertices.size(); at > 0) {
                AddTriangle(at - 2, at - 1, at);
                AddTriangle(at - 1, at + 1, at);
            }
            for (const float side : {-1.0f, 1.0f}) {
                Vertices.push_back(
                    {particle.Position - origin + across * side * particle.Radius, {}, PackColor(particle.Paint)});
            }
        }
    }

    const ParticleSystem& _system;
};

void ParticleSystem::Submit(RenderQueue& queue) {
    if (_particles.empty()) {
        return;
    }
    ParticlePainter painter(*this);
    if (!queue.Sees(painter.Extent(), SharedMaterial())) {
        return;
    }
    if (Mesh) {
        for (const ParticlePainter::Seen& particle : painter.Particles) {
            // Unequal turns about two axes make the mesh tumble rather than spin in place.
            const Quat tumbled = Euler({particle.Rotation * 0.6f, particle.Rotation, 0});
            queue.AddMesh(*Mesh, ComposeMatrix(particle.Position, tumbled, Vec3(particle.Radius * 2)), SharedMaterial(),
                          particle.Paint);
        }
        return;
    }
    painter.Paint(queue.CameraPosition(), queue.CameraRotation());
    queue.AddSprites(painter.Vertices, painter.Indices, Additive, SharedMaterial());
}

} // namespace kestrel::engine
