/*
 * Makes one entity that holds both the screen map and the event queue, empties that queue on each
 * run, and deletes the entity at the end.
 */
#include "ui/library/UISystem.h"

namespace kestrel::ui {

void UISystem::Init(EcsSystems&) {
    const Entity entity = World().NewEntity();
    World().Add<UIComponent>(entity);
    World().Add<EventComponent<UIScreenEvent>>(entity);
}

void UISystem::Run(EcsSystems&) {
    for (const Entity entity : World().Filter<UIComponent>()) {
        const auto& screens = World().Get<UIComponent>(entity).DatatagToScreen;
        auto& events = World().Get<EventComponent<UIScreenEvent>>(entity);
        for (int index = 0; index < events.Count(); ++index) {
            // Copied, and the count is read anew each round, as switching a screen may run code
            // that raises further events. For one screen, the last event wins.
            const UIScreenEvent event = events.Get(index);
            const auto found = screens.find(event.ScreenTag);
            if (event.ActivateImmideatly && found != screens.end() && found->second) {
                found->second->SetActive(event.Open);
            }
        }
        events.Reset();
    }
}

void UISystem::Destroy(EcsSystems&) {
    for (const Entity entity : World().Filter<UIComponent>()) {
        World().DelEntity(entity);
    }
}

} // namespace kestrel::ui
