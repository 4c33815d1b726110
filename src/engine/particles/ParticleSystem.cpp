/*
 * Simulates particle systems: a per-game world calls Advance once a frame on those that are
 * enabled and playing. Advance ages and moves the existing particles before it emits, so new ones
 * first move in the next frame. Play, Pause, Stop and Clear act on the systems below an object as
 * well, while enabling and disabling concern one system and its place in the world's list.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/base/FrameLoop.h"

namespace kestrel::engine {

/// Advances the enabled systems once a frame.
class ParticleWorld {
public:
    ParticleWorld() : _frame(PerGame<FrameLoop>().On(FramePhase::Particles, [this] { Advance(); })) {}

    std::vector<ParticleSystem*> Systems;
    Random Seeds;

private:
    void Advance() {
        const FrameTime& time = PerGame<FrameTime>();
        // Enabling or disabling a system changes this list, so neither may happen while it is
        // walked.
        for (ParticleSystem* system : Systems) {
            if (system->IsPlaying()) {
                system->Advance(system->UnscaledTime ? std::min(time.UnscaledDelta, FrameTime::MaxDelta) : time.Delta);
            }
        }
    }

    // Declared last, so it is destroyed first, while `Systems` still exists.
    Subscription _frame;
};

namespace {

template <class Action>
void ForEachBelow(ParticleSystem& root, Action action) {
    for (const Ref<ParticleSystem>& system : root.Object().GetComponentsInChildren<ParticleSystem>()) {
        action(*system);
    }
}

} // namespace

void ParticleSystem::Play() {
    ForEachBelow(*this, [](ParticleSystem& system) { system.PlaySelf(); });
}

// Carries on where a pause left off, and leaves a looping system that already emits alone.
// Otherwise the emission starts afresh, even for a one-shot that is still running. The delay is
// time below zero.
void ParticleSystem::PlaySelf() {
    const bool resumes = std::exchange(_paused, false);
    // Distance covered while the system was not playing must not count as travel.
    _lastPosition.reset();
    if (!_emitting || !(resumes || Looping)) {
        _emitting = _burstDue = true;
        _time = -Delay;
        _owed = 0;
    }
}

void ParticleSystem::Pause() {
    ForEachBelow(*this, [](ParticleSystem& system) { system._paused = true; });
}

// Living particles stay. Dropping the pause too makes the next Play start afresh rather than
// resume.
void ParticleSystem::Stop() {
    ForEachBelow(*this, [](ParticleSystem& system) { system._emitting = system._paused = false; });
}

void ParticleSystem::Clear() {
    ForEachBelow(*this, [](ParticleSystem& system) { system._particles.clear(); });
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) {
        Spawn(0);
    }
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    ParticleWorld& world = PerGame<ParticleWorld>();
    world.Systems.push_back(this);
    _random = Random(world.Seeds.Next());
    if (PlayOnAwake) {
        PlaySelf();
    }
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    std::erase(PerGame<ParticleWorld>().Systems, this);
    _particles.clear();
    _emitting = _paused = false;
}

Mat4 ParticleSystem::SpaceToWorld() const {
    if (Space == ParticleSpace::Local) {
        return Object().WorldMatrix();
    }
    return Space == ParticleSpace::Custom && CustomSpace ? CustomSpace->WorldMatrix() : Mat4(1);
}

void ParticleSystem::Advance(float delta) {
    // The predicate also does the ageing, once for each particle.
    std::erase_if(_particles, [delta](Particle& particle) { return (particle.Age += delta) >= particle.Lifetime; });
    const Vec3 fall = axis::Up * Gravity * delta;
    // An exponential makes drag independent of the frame rate: two half steps slow a particle as
    // much as one whole step.
    const float kept = std::exp(-Drag * delta);
    for (Particle& particle : _particles) {
        particle.Velocity = (particle.Velocity - fall) * kept;
        particle.Position += particle.Velocity * delta;
        particle.Rotation += particle.Spin * delta;
    }
    if (_emitting) {
        EmitOver(delta);
    }
    // Set after emission, which needs the position of the previous frame.
    _lastPosition = Object().Position();
}

void ParticleSystem::EmitOver(float delta) {
    _time += delta;
    if (_time < 0) {
        return;
    }
    if (std::exchange(_burstDue, false)) {
        Emit(Burst);
    }
    // Only the part of the frame inside the emission counts. With a duration of 1, a step of 0.05
    // that ends at 1.02 counts as 0.03; one that ends 0.04 after the delay counts as 0.04.
    const float overrun = Looping ? 0 : std::max(_time - Duration, 0.0f);
    const float travelled = _lastPosition ? glm::distance(*_lastPosition, Object().Position()) : 0;
    _owed += Rate * std::max(std::min(delta, _time) - overrun, 0.0f) + RateOverDistance * travelled;
    const int count = std::min(FloorToInt(_owed), MaxParticles);
    // The fraction carries over: of 2.7 owed, 2 appear now and 0.7 waits. Whole particles above
    // the maximum are dropped, not postponed.
    _owed -= std::floor(_owed);
    for (int left = count - 1; left >= 0; --left) {
        // Spreads the particles along the path since the last frame, the furthest back first: four
        // get 0.75, 0.5, 0.25 and 0.
        Spawn(static_cast<float>(left) / static_cast<float>(count));
    }
    if (_time >= Duration) {
        _emitting = _burstDue = Looping;
        // A loop keeps the remainder, so 1.02 of a duration of 1 goes on at 0.02.
        _time = Duration > 0 ? std::fmod(_time, Duration) : 0;
    }
}

void ParticleSystem::Spawn(float behind) {
    const float progress = Duration > 0 ? Clamp01(_time / Duration) : 0;
    const auto draw = [&](const MinMaxCurve& value) { return value.Evaluate(progress, _random.Value()); };
    Particle particle{.Paint = Colors.empty() ? Color::White : Colors[_random.Next() % Colors.size()],
                      .Lifetime = draw(StartLifetime),
                      .Size = draw(StartSize),
                      .Rotation = draw(StartRotation),
                      .Spin = draw(Spin)};
    if (ParticleCount() >= MaxParticles || particle.Lifetime <= 0) {
        return;
    }

    const Vec3 inBall = _random.InsideUnitSphere();
    const Vec2 inDisc = _random.InsideUnitCircle();
    const Vec3 outwards = Normalized({inDisc.x, 0, inDisc.y});
    Vec3 direction = axis::Up;
    switch (Shape) {
    case EmitterShape::Sphere:
    case EmitterShape::Hemisphere:
        particle.Position = Shape == EmitterShape::Sphere ? inBall : Vec3(inBall.x, std::abs(inBall.y), inBall.z);
        direction = Normalized(particle.Position);
        particle.Position *= Radius;
        break;
    case EmitterShape::Cone: {
        // The tilt grows from the axis to the rim: with an angle of 30, a particle halfway out
        // leans by 15 degrees.
        const float tilt = glm::radians(Angle) * glm::length(inDisc);
        particle.Position = Vec3(inDisc.x, 0, inDisc.y) * Radius;
        direction = outwards * std::sin(tilt) + axis::Up * std::cos(tilt);
        break;
    }
    case EmitterShape::Circle:
    case EmitterShape::Fan:
        // A fan is the circle stood upright, in the plane of x and y.
        direction = Shape == EmitterShape::Circle ? outwards : Vec3(outwards.x, outwards.z, 0);
        particle.Position = direction * Radius;
        break;
    case EmitterShape::Box:
        particle.Position = (Vec3{_random.Value(), _random.Value(), _random.Value()} - 0.5f) * BoxSize;
        break;
    }
    particle.Velocity = direction * draw(StartSpeed) + Velocity;

    // Local particles stay in the emitter's space and follow it. Others are converted once, here,
    // and no longer move with it.
    if (Space != ParticleSpace::Local) {
        Mat4 emitter = Object().WorldMatrix();
        if (Space == ParticleSpace::World && _lastPosition) {
            emitter[3] = Vec4(Lerp(Vec3(emitter[3]), *_lastPosition, behind), 1);
        } else if (Space == ParticleSpace::Custom) {
            // From the emitter's space through the world into the custom one.
            emitter = glm::inverse(SpaceToWorld()) * emitter;
        }
        particle.Position = emitter * Vec4(particle.Position, 1);
        particle.Velocity = glm::mat3(emitter) * particle.Velocity;
        // The painter applies only the scale of the particle's own space, so the emitter's must go
        // into the size now.
        particle.Size *= glm::length(Vec3(emitter[0]));
    }
    _particles.push_back(particle);
}

void RegisterParticleTypes(TypeRegistry& types) {
    types.Add<ParticleSystem>();
}

} // namespace kestrel::engine
