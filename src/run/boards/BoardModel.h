#pragma once

#include "engine/animation/Animator.h"
#include "engine/canvas/graphics/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/SceneObject.h"

namespace kestrel::run {

/// The board under the rider's feet. Its two end animations finish by calling `Disable`.
class BoardController : public Component {
public:
    Ref<SceneObject> FrontTrailAnchor;
    Ref<SceneObject> BackTrailAnchor;
    KESTREL_FIELDS(FrontTrailAnchor, BackTrailAnchor, _animator)
    KESTREL_METHODS(&BoardController::Disable)

    void SetActive(bool active) { Object().SetActive(active); }
    void Disable() { SetActive(false); }
    void PlayTimeoutAnimation() { _animator->SetTrigger("Timeout"); }
    void PlayCollisionAnimation() { _animator->SetTrigger("Collision"); }

private:
    Ref<Animator> _animator;
};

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

/// What one board looks like; loaded for the run in which it is ridden.
struct BoardReferencesConfig : Asset {
    Ref<BoardController> Board;
    Ref<SceneObject> BoardOnBack;
    Ref<BoardTrailsController> TrailsController;
    std::shared_ptr<AnimatorOverrideController> OverrideController; ///< The rider's clips for this board.
    Ref<SceneObject> BoardInMenu;
    std::shared_ptr<Sprite> BoardSprite;
    KESTREL_FIELDS(Board, BoardOnBack, TrailsController, OverrideController, BoardInMenu, BoardSprite)
};

} // namespace kestrel::run
