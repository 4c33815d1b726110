#pragma once

#include "engine/ecs/Ecs.h"
#include "net/assets/BundleHelper.h"
#include "run/character/CharacterConfigs.h"

namespace kestrel::run {

struct SharedData;

/// At home, keeps the player entity and its model in step with the rider that the GameIntent asks for.
class PlayerCharacterCreateSystem final : public IEcsRunSystem {
public:
    /// On the future player while its configuration loads.
    struct CharacterStaged {
        DataTag Rider;
    };
    /// The rider that was asked for, even when the default one stands in for it.
    struct CharacterLoaded {
        DataTag Rider;
    };

    PlayerCharacterCreateSystem(std::shared_ptr<CharactersDataConfig> config, std::string initTrigger)
        : _characters(std::move(config)), _initTrigger(std::move(initTrigger)) {}

    void Run(EcsSystems& systems) override;

private:
    void StartLoading(DataTag rider);
    void BuildPlayer(Entity player, const CharacterDataConfig& config, SharedData& shared);

    std::shared_ptr<CharactersDataConfig> _characters;
    std::string _initTrigger;
    net::BundleHelper _bundles{this};
};

class PlayerCharacterDestroySystem final : public IEcsInitSystem {
public:
    void Init(EcsSystems& systems) override;
};

/// Hangs the items of AttachItemEvents on the rider, until they are taken off, he dies or the run ends.
class PlayerAttachedItemsSystem final : public IEcsRunSystem, public IEcsDestroySystem {
public:
    void Run(EcsSystems& systems) override;
    void Destroy(EcsSystems&) override { DetachItems(); }

private:
    void DetachItems();
};

/// Sets one trigger on every rider's animator.
class PlayerAnimatorTriggerOnceSystem final : public IEcsInitSystem {
public:
    explicit PlayerAnimatorTriggerOnceSystem(const std::string& triggerName) : _trigger(triggerName) {}
    void Init(EcsSystems& systems) override;

private:
    AnimatorId _trigger;
};

} // namespace kestrel::run
