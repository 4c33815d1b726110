#pragma once

#include "engine/base/Random.h"
#include "engine/particles/MinMaxCurve.h"
#include "engine/render/Renderer.h"

namespace kestrel::engine {

/// Where particles start and which way they fly. Cones point along the object's y; circles lie in its xz plane and
/// `Fan` is a circle in its xy plane.
enum class EmitterShape { Sphere, Hemisphere, Cone, Circle, Fan, Box };
BOOST_DESCRIBE_ENUM(EmitterShape, Sphere, Hemisphere, Cone, Circle, Fan, Box)

enum class ParticleSpace { Local, World, Custom };
BOOST_DESCRIBE_ENUM(ParticleSpace, Local, World, Custom)

/// The outline of a particle that has no mesh. `Soft` fades towards its rim.
enum class ParticleOutline { Disc, Soft, Square, Star, Spark, Ring };
BOOST_DESCRIBE_ENUM(ParticleOutline, Disc, Soft, Square, Star, Spark, Ring)

/// `Flat` lies on the ground, `Stretched` is drawn out along its motion, `Ribbon` joins the particles into one band.
enum class ParticleFacing { Camera, Flat, Stretched, Ribbon };
BOOST_DESCRIBE_ENUM(ParticleFacing, Camera, Flat, Stretched, Ribbon)

/// Emits, moves and draws particles. They only affect the picture, and have a random source of their own.
/// `Play`, `Pause`, `Stop` and `Clear` also reach the systems on the objects below this one.
class ParticleSystem : public Renderer {
public:
    float Duration = 1;
    float Delay = 0;
    bool Looping = false;
    bool PlayOnAwake = true; ///< Whenever it is enabled.
    bool UnscaledTime = false;
    int Burst = 0;              ///< At the start of each loop.
    float Rate = 0;             ///< Per second.
    float RateOverDistance = 0; ///< Per unit that the object moves.
    int MaxParticles = 200;

    EmitterShape Shape = EmitterShape::Sphere;
    float Radius = 0;
    float Angle = 25; ///< Of a cone, from its axis.
    Vec3 BoxSize{1};  ///< Particles from a box fly along y.
    ParticleSpace Space = ParticleSpace::Local;
    Ref<SceneObject> CustomSpace;

    MinMaxCurve StartLifetime = 1;
    MinMaxCurve StartSpeed = 0;
    MinMaxCurve StartSize = 1; ///< Across.
    MinMaxCurve StartRotation = 0;
    MinMaxCurve Spin = 0; ///< Degrees per second.
    Vec3 Velocity;        ///< Added at the start, along the object's axes.
    float Gravity = 0;    ///< Units per second squared, downwards.
    float Drag = 0;       ///< Per second.
    /// Particles are drawn to this object, and reach it at the end of their life.
    Ref<SceneObject> Target;

    std::vector<Color> Colors;        ///< Each particle takes one; white without any.
    std::vector<Color> ColorOverLife; ///< Evenly spaced; multiplies its colour.
    Curve SizeOverLife;               ///< Multiplies its size, over 0..1.
    ParticleOutline Outline = ParticleOutline::Disc;
    ParticleFacing Facing = ParticleFacing::Camera;
    float Stretch = 0.05f; ///< The seconds of motion that a stretched particle spans.
    bool Additive = false;
    std::shared_ptr<engine::Mesh> Mesh; ///< Tumbling, lit models in place of outlines.

    KESTREL_FIELDS_AFTER(Renderer, Duration, Delay, Looping, PlayOnAwake, UnscaledTime, Burst, Rate, RateOverDistance,
                         MaxParticles, Shape, Radius, Angle, BoxSize, Space, CustomSpace, StartLifetime, StartSpeed,
                         StartSize, StartRotation, Spin, Velocity, Gravity, Drag, Target, Colors, ColorOverLife,
                         SizeOverLife, Outline, Facing, Stretch, Additive, Mesh)
    KESTREL_OPTIONAL(CustomSpace, Target)

    /// Resumes a paused system; otherwise starts emitting from the beginning, unless it loops and is emitting.
    void Play();
    /// Freezes the particles where they are.
    void Pause();
    /// Ends the emission; the particles live on.
    void Stop();
    void Clear();
    void Emit(int count);

    [[nodiscard]] bool IsEmitting() const { return _emitting && !_paused; }
    [[nodiscard]] bool IsPaused() const { return _paused; }
    [[nodiscard]] bool IsPlaying() const { return !_paused && (_emitting || !_particles.empty()); }
    [[nodiscard]] int ParticleCount() const { return static_cast<int>(_particles.size()); }

    void Submit(RenderQueue& queue) override;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ParticleWorld;
    friend class ParticlePainter;

    struct Particle {
        Vec3 Position; ///< In the simulation's space.
        Vec3 Velocity;
        Color Paint;
        float Age = 0;
        float Lifetime = 0;
        float Size = 0;
        float Rotation = 0;
        float Spin = 0;
    };

    void Advance(float delta);
    void EmitOver(float delta);
    /// `behind` is the share of the last frame's travel by which the particle starts behind the object.
    void Spawn(float behind);
    void PlaySelf();
    [[nodiscard]] Mat4 SpaceToWorld() const;

    std::vector<Particle> _particles; ///< The oldest first.
    Random _random;
    std::optional<Vec3> _lastPosition; ///< In the world.
    float _time = 0;
    float _owed = 0; ///< The fraction of a particle left over from the last frame.
    bool _emitting = false;
    bool _burstDue = false;
    bool _paused = false;
};

class TypeRegistry;
void RegisterParticleTypes(TypeRegistry& types);

} // namespace kestrel::engine
