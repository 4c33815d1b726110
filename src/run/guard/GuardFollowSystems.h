#pragma once

#include "engine/ecs/Ecs.h"
#include "run/character/CharacterComponents.h"
#include "run/guard/GuardComponents.h"
#include "run/player/MovementHelper.h"

namespace kestrel::run {

struct SharedData;

/// Readies every guard for the chase.
class GuardFollowInitializationSystem final : public IEcsInitSystem {
public:
    explicit GuardFollowInitializationSystem(std::shared_ptr<GuardFollowConfig> config) : _config(std::move(config)) {}
    void Init(EcsSystems& systems) override;

private:
    std::shared_ptr<GuardFollowConfig> _config;
};

/// The chase. The guard's root keeps level with the rider at the bottom edge of the screen, while his rig steps in
/// behind a rider who stumbles or dies, and out again after. A dead rider he runs on to catch.
class GuardFollowSystem final : public IEcsRunSystem {
public:
    explicit GuardFollowSystem(std::shared_ptr<GuardFollowConfig> config) : _config(std::move(config)) {}
    void Run(EcsSystems& systems) override;

private:
    struct Guard {
        GuardFollowComponent& Follow;
        SceneObject& Root;
        SceneObject& Rig;
        engine::Animator& Animator;
    };
    using Rider = PlayerAnimationValuesComponent;

    void Update(const Guard& guard, Entity player);
    /// False while he is out of sight.
    bool StepInOrOut(const Guard& guard, bool stumble, bool dead, bool rewind) const;
    /// These move the root, and return his velocity.
    Vec3 FollowInGame(const Guard& guard, Vec3 rider) const;
    Vec3 Catch(const Guard& guard, Vec3 rider) const;
    void Animate(const Guard& guard, const Rider& rider, Vec3 velocity, bool dead);

    std::shared_ptr<GuardFollowConfig> _config;
    float _softYvelocity = 0;
    EcsShared<SharedData> _shared{this};
    MovementHelper _movement{this};
    EcsFilter<Player, PlayerAnimationValuesComponent> _players{this};
    EcsFilter<GuardReferencesComponent, GuardFollowComponent> _guards{this};
};

} // namespace kestrel::run
