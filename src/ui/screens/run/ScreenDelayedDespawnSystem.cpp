/*
 * Shows a tutorial screen for a triggered object and takes it away again, either when the trigger
 * is left or when its time is up. The spawned component on the trigger's entity owns the screen:
 * adding it marks the prompt as shown, and removing it unloads the screen through AutoReset.
 */
#include "ui/screens/run/ScreenDelayedDespawnSystem.h"

#include "run/flow/SharedData.h"
#include "run/player/MovementComponents.h"
#include "run/triggers/TriggerComponents.h"
#include "run/triggers/TutorialComponents.h"
#include "ui/library/UIView.h"

namespace kestrel::run {

void SpawnedTutorialScreenComponent::AutoReset() {
    if (Instantiated) {
        ui::UIViews::Unload(Instantiated);
    }
}

void ScreenDelayedDespawnSystem::Run(EcsSystems&) {
    ShowTriggered();
    RemoveExpired();
}

void ScreenDelayedDespawnSystem::Destroy(EcsSystems&) {
    for (const Entity entity : World().Filter<SpawnedTutorialScreenComponent>()) {
        // Removing the component is enough, as AutoReset unloads the screen.
        World().Del<SpawnedTutorialScreenComponent>(entity);
    }
}

void ScreenDelayedDespawnSystem::ShowTriggered() {
    EcsWorld& world = World();
    const bool rewinding = world.FirstEntityWithComponent<Rewinding>() != NoEntity;
    for (const Entity entity : world.Filter<TriggeredComponent, TutorialScreenComponent>()) {
        // A rewind holds back new prompts only; those on show still run out. An entity that
        // already has its prompt gets no second one, nor is its time restarted.
        if (!rewinding && !world.Has<SpawnedTutorialScreenComponent>(entity)) {
            const auto& prompt = world.Get<TutorialScreenComponent>(entity);
            // Without its screen the lesson goes on unprompted; the empty prompt still keeps the trigger's course.
            const Ref<ui::UIScreen> screen = ui::UIViews::Get(_view).TryLoad(prompt.ScreenTemplate);
            if (screen) {
                screen->SetActive(true);
            }
            world.Add(entity,
                      SpawnedTutorialScreenComponent{.Instantiated = screen, .DespawnOnExit = prompt.DespawnOnExit});
        }
        if (const auto* spawned = world.Find<SpawnedTutorialScreenComponent>(entity);
            spawned && !spawned->DespawnOnExit) {
            // A timed prompt uses up its trigger, or it would be shown again as soon as it
            // expired. One that ends on exit keeps the trigger, whose loss is its sign to go.
            world.Del<TriggeredComponent>(entity);
        }
    }
}

void ScreenDelayedDespawnSystem::RemoveExpired() {
    EcsWorld& world = World();
    for (const Entity entity : world.Filter<SpawnedTutorialScreenComponent, TutorialScreenComponent>()) {
        auto& spawned = world.Get<SpawnedTutorialScreenComponent>(entity);
        // The time is compared before the frame is added: with a delay of 1 s and frames of 0.5 s,
        // the checks see 0, 0.5 and 1, and the third removes the prompt.
        const bool expired = spawned.DespawnOnExit
                                 ? !world.Has<TriggeredComponent>(entity)
                                 : spawned.CurrentTime >= world.Get<TutorialScreenComponent>(entity).DespawnDelay;
        if (expired) {
            world.Del<SpawnedTutorialScreenComponent>(entity);
        } else if (!spawned.DespawnOnExit) {
            spawned.CurrentTime += _shared->Time.Delta;
        }
    }
}

} // namespace kestrel::run
