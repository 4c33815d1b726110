#pragma once

#include "run/flow/SharedData.h"
#include "run/player/MovementHelper.h"
#include "run/player/PlayerComponents.h"
#include "run/player/PlayerMovementConfig.h"

namespace kestrel::run {

/// Turns the first finger into gesture events, in every state.
class GestureInputSystem final : public IEcsRunSystem {
public:
    explicit GestureInputSystem(const std::shared_ptr<InputConfig>& config) : _touch(config->SwipeThreshold) {}

    void Run(EcsSystems& systems) override;

private:
    ui::UITouchTracker _touch;
};

/// Keeps the latest gesture for its grace period, and turns it into a wish as soon as the rules allow the move.
class PlayerInputSystem final : public IEcsInitSystem, public IEcsRunSystem, public IEcsDestroySystem {
public:
    PlayerInputSystem(std::shared_ptr<InputConfig> configInput, std::shared_ptr<PlayerMovementConfig> configMovement)
        : _configInput(std::move(configInput)), _configMovement(std::move(configMovement)) {}

    void Init(EcsSystems&) override;
    void Run(EcsSystems&) override;
    void Destroy(EcsSystems&) override;

private:
    /// Nothing for a gesture that steers nothing.
    [[nodiscard]] std::optional<float> GracePeriod(Gesture gesture) const;
    /// True when the gesture is used up.
    bool Apply(Entity player, const GracefulGesture& gesture);
    bool ApplySideways(Entity player, Lanes::Direction direction);
    bool ApplyUp(Entity player);
    bool ApplyDown(Entity player);
    void ApplyTap(Entity player);

    EcsShared<SharedData> _shared{this};
    EcsFilter<Player, PlayerInputComponent> _players{this};
    MovementHelper _movement{this};
    std::shared_ptr<InputConfig> _configInput;
    std::shared_ptr<PlayerMovementConfig> _configMovement;
};

} // namespace kestrel::run
