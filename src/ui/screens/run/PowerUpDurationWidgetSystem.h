#pragma once

#include "engine/ecs/Ecs.h"
#include "engine/scene/Ref.h"

namespace kestrel::run {

class PowerupDurationWidget;

/// On the entity of a power-up's duration bar.
struct PowerUpDurationWidgetComponent {
    Ref<PowerupDurationWidget> PowerUpDurationWidget;
};

/// The bar has just been shown.
struct PowerUpDurationWidgetActivatedComponent {
    Ref<PowerupDurationWidget> PowerUpDurationWidget;
};

/// Marks the power-ups' bars for a rider whose power-ups last twice as long.
class PowerUpDurationWidgetSystem final : public IEcsRunSystem {
public:
    void Run(EcsSystems& systems) override;
};

} // namespace kestrel::run
