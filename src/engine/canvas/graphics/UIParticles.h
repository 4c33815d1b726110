#pragma once

#include "engine/base/Random.h"
#include "engine/canvas/graphics/Graphic.h"
#include "engine/canvas/graphics/Sprite.h"

namespace kestrel::engine {

/// Small sprites thrown from the object's rectangle, drawn in its place on the canvas. They run on unscaled time and
/// stay where they are when the object moves. Pairs of numbers are ranges to draw from.
class UIParticles : public Graphic {
public:
    std::shared_ptr<engine::Sprite> Sprite; ///< Null throws plain confetti.
    std::vector<Color> Colors;
    int Burst = 12;     ///< Thrown at once by `Play`.
    float Rate = 0;     ///< Thrown each second while playing.
    float Duration = 0; ///< Seconds of throwing at `Rate`; 0 goes on until `Stop`.
    Vec2 Lifetime{0.5f, 0.8f};
    Vec2 Speed{300, 700};
    Vec2 Angle{0, 360}; ///< Degrees counterclockwise from the right.
    Vec2 Size{40, 70};
    Vec2 Spin{0};
    float EndScale = 0;
    float Gravity = 0;
    float Drag = 0; ///< Slowing, per second.
    bool Additive = false;
    bool PlayOnEnable = false;
    /// When set, each particle curves towards this object and arrives as its life ends.
    Ref<SceneObject> Target;

    void Play();
    /// Throws no more; those in the air go on.
    void Stop() { _playing = false; }
    void Clear() { _particles.clear(); }
    [[nodiscard]] bool IsPlaying() const { return _playing || !_particles.empty(); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Paint(Painter& painter, const Box2& rect) override;

    KESTREL_FIELDS_AFTER(Graphic, Sprite, Colors, Burst, Rate, Duration, Lifetime, Speed, Angle, Size, Spin, EndScale,
                         Gravity, Drag, Additive, PlayOnEnable, Target)
    KESTREL_OPTIONAL(Target)
    KESTREL_METHODS(&UIParticles::Play, &UIParticles::Stop)

private:
    struct Particle {
        Vec2 Position;
        Vec2 Velocity;
        float Age = 0;
        float Lifetime = 0;
        float Size = 0;
        float Angle = 0;
        float Spin = 0;
        Color Tint;
    };

    void Throw(int count);

    std::vector<Particle> _particles;
    Random _random;
    bool _playing = false;
    float _elapsed = 0;
    float _owed = 0;
};

} // namespace kestrel::engine
