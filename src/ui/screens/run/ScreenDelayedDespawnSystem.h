#pragma once

#include "engine/ecs/Ecs.h"
#include "ui/library/UIScreen.h"
#include "ui/library/UIViewHandle.h"

namespace kestrel::run {

struct SharedData;

/// A tutorial prompt on show, on the entity of its trigger.
struct SpawnedTutorialScreenComponent {
    Ref<ui::UIScreen> Instantiated;
    float CurrentTime = 0;
    bool DespawnOnExit = false;

    /// The prompt goes with its trigger too, which a chunk may take away at any time.
    void AutoReset();
};

/// Shows the prompt of a triggered tutorial object until the rider has left it, or for its time.
class ScreenDelayedDespawnSystem final : public IEcsRunSystem, public IEcsDestroySystem {
public:
    explicit ScreenDelayedDespawnSystem(ui::UIViewHandle view) : _view(std::move(view)) {}

    void Run(EcsSystems& systems) override;
    void Destroy(EcsSystems& systems) override;

private:
    void ShowTriggered();
    void RemoveExpired();

    ui::UIViewHandle _view;
    EcsShared<SharedData> _shared{this};
};

} // namespace kestrel::run
