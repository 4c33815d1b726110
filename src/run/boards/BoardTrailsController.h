#pragma once

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/SceneObject.h"

namespace kestrel::run {

/// The board's two trails, whose length and number follow what the rider is doing.
class BoardTrailsController : public Component {
public:
    enum class State { None, OnGround, OnObstacle, OnWater, OnTrick, OnJumpUp, OnJumpDown, OnRoll };
    BOOST_DESCRIBE_NESTED_ENUM(State, None, OnGround, OnObstacle, OnWater, OnTrick, OnJumpUp, OnJumpDown, OnRoll)
    enum class TrailType { None, Back, BackAndFront };
    BOOST_DESCRIBE_NESTED_ENUM(TrailType, None, Back, BackAndFront)

    struct StateConfig {
        BoardTrailsController::State State{};
        MinMaxCurve LifeTime;
        TrailType Type{};
        KESTREL_FIELDS(State, LifeTime, Type)
    };

    std::vector<StateConfig> Configs;
    KESTREL_FIELDS(Configs, _front, _back)

    void SetState(State state);
    void SetParticleSystemsActive(bool active);
    void SetTrailAnchors(const Ref<SceneObject>& front, const Ref<SceneObject>& back);

private:
    /// Logs an error and gives no trails for a state that is not listed.
    [[nodiscard]] StateConfig GetStateConfig(State state) const;
    void SetTrailType(TrailType type);

    Ref<ParticleSystem> _front;
    Ref<ParticleSystem> _back;
    State _state = State::None;
};

} // namespace kestrel::run
