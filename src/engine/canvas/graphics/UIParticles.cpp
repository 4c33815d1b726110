/*
 * Throws particles from the object's rectangle, moves them each frame and draws them until their
 * lifetimes end. Play throws the burst and starts the steady rate, which Update continues through
 * the same Throw. Positions are kept in world space, so Paint works from the world's transform
 * instead of the object's rectangle.
 */
#include "engine/canvas/graphics/UIParticles.h"

#include "engine/base/FrameLoop.h"
#include "engine/canvas/drawing/Painter.h"
#include "engine/canvas/layout/UIRect.h"

namespace kestrel::engine {
namespace {

constexpr std::size_t MostParticles = 400;

} // namespace

void UIParticles::Play() {
    _playing = Rate > 0;
    // Restarts the clock only; particles already in the air stay.
    _elapsed = _owed = 0;
    Throw(Burst);
}

void UIParticles::OnEnable() {
    if (PlayOnEnable) {
        Play();
    }
}

void UIParticles::OnDisable() {
    Stop();
    Clear();
}

void UIParticles::Throw(int count) {
    if (count <= 0) {
        return;
    }
    const Box2 area = LocalRectOf(Object());
    const auto draw = [this](Vec2 range) { return _random.Range(range.x, range.y); };
    // At the limit the rest of the count is dropped, not put off.
    for (; count > 0 && _particles.size() < MostParticles; --count) {
        const float direction = glm::radians(draw(Angle));
        const Vec2 start = area.At({_random.Value(), _random.Value()});
        // Only the position goes through the object's transform; its rotation and scale do not
        // affect the velocity.
        _particles.push_back({
            .Position = Vec2(Object().TransformPoint(Vec3(start, 0))),
            .Velocity = Vec2(std::cos(direction), std::sin(direction)) * draw(Speed),
            .Lifetime = draw(Lifetime),
            .Size = draw(Size),
            .Angle = Spin == Vec2(0) ? 0 : draw({0, 360}),
            .Spin = draw(Spin),
            .Tint = Colors.empty() ? Color::White : Colors[_random.Range(0, static_cast<int>(Colors.size()))],
        });
    }
}

void UIParticles::Update() {
    const float delta = std::min(PerGame<FrameTime>().UnscaledDelta, FrameTime::MaxDelta);
    for (Particle& particle : _particles) {
        particle.Age += delta;
        // Exponential decay makes drag independent of the frame rate: a drag of 1 leaves about 37%
        // of the speed after a second.
        particle.Velocity = particle.Velocity * std::exp(-Drag * delta) - Vec2(0, Gravity * delta);
        particle.Position += particle.Velocity * delta;
        particle.Angle += particle.Spin * delta;
    }
    std::erase_if(_particles, [](const Particle& particle) { return particle.Age >= particle.Lifetime; });
    if (_playing) {
        // Fractions carry over: a rate of 30 with frames of 0.02 s owes 0.6, then 1.2, which
        // throws one and keeps 0.2.
        _owed += Rate * delta;
        Throw(FloorToInt(_owed));
        _owed -= std::floor(_owed);
        _elapsed += delta;
        _playing = Duration <= 0 || _elapsed < Duration;
    }
}

void UIParticles::Paint(Painter& painter, const Box2&) {
    if (_particles.empty()) {
        return;
    }
    Painter world = painter.In(painter.Place().WorldToScreen);
    // The longer side becomes 1, so a particle's size is the length of that side.
    const Vec2 shape = Sprite ? Sprite->Size / std::max(Sprite->Size.x, Sprite->Size.y) : Vec2(1, 0.55f);
    // One picture serves all particles, asked for at the upper end of the size range.
    const Picture picture = Sprite ? world.SpritePicture(*Sprite, shape * Size.y) : world.WhitePicture();
    for (const Particle& particle : _particles) {
        const float age = InverseLerp(0, particle.Lifetime, particle.Age);
        // Cubed, so that the pull and the scaling come late: halfway through its life a particle
        // has gone only an eighth of the way.
        const float late = age * age * age;
        const Vec2 position = Target ? Lerp(particle.Position, Vec2(Target->Position()), late) : particle.Position;
        const float size = particle.Size * Lerp(1, EndScale, late);
        const Vec2 right = Vec2(std::cos(glm::radians(particle.Angle)), std::sin(glm::radians(particle.Angle))) * size;
        const Color color = particle.Tint * Tint;
        world.In(world.Place().ToScreen * Affine2{right, {-right.y, right.x}, position})
            .Quad(picture, {shape / -2.0f, shape / 2.0f}, {color, color, Additive});
    }
}

} // namespace kestrel::engine
