/*
 * Carries out the commands that UILayoutCommands leaves as components on screen entities, and lets
 * a state wait for its screens to load. Each command is a component that its handler removes, so
 * it is done once. Handlers that change a screen mark its layout, and Refresh then recomputes the
 * weights and notifies the active screens. UILayoutPreloadSystem depends on this run, because
 * FinishLoad is what clears the load commands it waits for.
 */
#include "ui/library/UILayoutSystems.h"

#include "ui/library/UIView.h"

namespace kestrel::ui {

void UILayoutSystem::Run(EcsSystems&) {
    EcsWorld& ui = *_ui;
    // The markers of the previous run go first, so other systems have had one full round to see
    // them.
    for (const Entity entity : ui.Filter<UIScreenActivated>()) {
        ui.Del<UIScreenActivated>(entity);
    }
    for (const Entity entity : ui.Filter<UIScreenDeactivated>()) {
        ui.Del<UIScreenDeactivated>(entity);
    }
    // Loads come before activations so that a screen whose load has just finished can be shown in
    // the same run.
    for (const Entity entity : ui.Filter<UIScreenLoadCommand>()) {
        FinishLoad(entity);
    }
    for (const Entity entity : ui.Filter<UIScreenLoadFailed, UIScreenActivationCommand>()) {
        Refuse(entity);
    }
    for (const Entity entity : ui.Filter<UIScreenInstance<>, UIScreenUnloadCommand>()) {
        Unload(entity);
    }
    for (const Entity entity : ui.Filter<UIScreenInstance<>, UIScreenActivationCommand>()) {
        Activate(entity);
    }
    // Comes after activation, so a screen with both commands pending ends up hidden.
    for (const Entity entity : ui.Filter<UIScreenInstance<>, UIScreenActive, UIScreenDeactivationCommand>()) {
        Deactivate(entity);
    }
    // Comes last, so several changes to a layout in one run lead to a single refresh.
    for (const Entity layout : ui.Filter<UILayout, UILayoutChanged>()) {
        Refresh(layout);
    }
}

void UILayoutSystem::FinishLoad(Entity entity) {
    if (!_ui->Get<UIScreenLoadCommand>(entity).Task.IsDone()) {
        return;
    }
    // Taking the command off the entity is also the sign that the load is over, whatever its
    // outcome.
    const Task<Ref<UIScreen>> load = _ui->Pop<UIScreenLoadCommand>(entity)->Task;
    const UILayoutScreen& entry = _ui->Get<UILayoutScreen>(entity);
    // A cancelled load gets no UIScreenLoadFailed, so a later Load may try again.
    if (load.IsCanceled()) {
        _logger.ErrorFormat("cancelled load: {0} -> {1}", entry.Reference.Address, entry.View);
    } else if (load.IsFaulted()) {
        _logger.ErrorFormat("failed load: {0} -> {1}: {2}", entry.Reference.Address, entry.View,
                            ExceptionText(load.Error()));
        _ui->Add(entity, UIScreenLoadFailed{});
    } else {
        UIScreen& screen = *_ui->Add(entity, UIScreenInstance<>{load.Result()}).Screen;
        // The screen starts out deactivated even if it is about to be shown; Activate changes the
        // state.
        screen.Layout = {UIScreenLayoutState::Deactivated, entry.LayoutID, entry.ID};
        screen.AddTypedInstance(*_ui, entity);
    }
}

void UILayoutSystem::Refuse(Entity entity) {
    // Left waiting, the command would hold up whatever waits for the layout to settle.
    if (const auto context = _ui->Pop<UIScreenActivationCommand>(entity)->Context) {
        context->CannotShow();
    }
}

void UILayoutSystem::Unload(Entity entity) {
    _ui->Del<UIScreenUnloadCommand>(entity);
    // Left behind, it would hide the screen the next time that it is shown.
    _ui->Del<UIScreenDeactivationCommand>(entity);
    if (const Ref<UIScreen> screen = _ui->Pop<UIScreenInstance<>>(entity)->Screen) {
        // Must come before the view unloads the screen, while the screen can still be called and
        // before systems could find a typed instance of it.
        screen->RemoveTypedInstance(*_ui, entity);
        UIViews::Get(_ui->Get<UILayoutScreen>(entity).View).Unload(screen);
    }
    _ui->Del<UIScreenActive>(entity);
    MarkLayoutChanged(entity);
}

void UILayoutSystem::Activate(Entity entity) {
    const auto context = _ui->Pop<UIScreenActivationCommand>(entity)->Context;
    UIScreen& screen = *_ui->Get<UIScreenInstance<>>(entity).Screen;
    if (auto* receiver = dynamic_cast<IWithActivationContext*>(&screen)) {
        // Without a context the receiver gets an empty one, so data from an earlier activation is
        // replaced. It is applied before SetActive, so the screen has its data when it appears.
        const UIActivationContext empty;
        receiver->ApplyContext(context ? *context : empty);
    }
    // The screen may be active already: showing it again applies the new context and brings it to
    // the front.
    _ui->GetOrAdd<UIScreenActive>(entity);
    _ui->GetOrAdd<UIScreenActivated>(entity);
    UIViews::Get(_ui->Get<UILayoutScreen>(entity).View).SendToFront(screen);
    screen.SetActive(true);
    screen.Layout.State = UIScreenLayoutState::Active;
    MarkLayoutChanged(entity);
}

void UILayoutSystem::Deactivate(Entity entity) {
    _ui->Del<UIScreenActive>(entity);
    _ui->Del<UIScreenDeactivationCommand>(entity);
    _ui->GetOrAdd<UIScreenDeactivated>(entity);
    UIScreen& screen = *_ui->Get<UIScreenInstance<>>(entity).Screen;
    UIViews::Get(_ui->Get<UILayoutScreen>(entity).View).SendToBack(screen);
    screen.SetActive(false);
    screen.Layout.State = UIScreenLayoutState::Deactivated;
    MarkLayoutChanged(entity);
}

void UILayoutSystem::Refresh(Entity layout) {
    _ui->Del<UILayoutChanged>(layout);
    // Active screens are collected first and told afterwards, so each of them sees the new weights
    // of the whole layout.
    std::vector<Ref<UIScreen>> active;
    for (const auto& [id, packed] : _ui->Get<UILayout>(layout).Screens) {
        const Entity entity = packed.Unpack(*_ui).value_or(NoEntity);
        if (const auto* instance = _ui->Find<UIScreenInstance<>>(entity)) {
            UILayoutScreen& entry = _ui->Get<UILayoutScreen>(entity);
            // The view's weight counts most, then the index in the layer, then the draw position:
            // 102, 1 and 2 give 6684672 + 256 + 2 = 6684930. The order holds while index and draw
            // position both stay within 0 to 255, and the sum fits an int only for view weights
            // below 32768.
            entry.Weight = instance->Screen->DrawPosition() + entry.LayoutWeight * 256 + entry.View.Weight * 65536;
            if (_ui->Has<UIScreenActive>(entity)) {
                active.push_back(instance->Screen);
            }
        }
    }
    for (const Ref<UIScreen>& screen : active) {
        screen->NotifyLayoutChanged();
    }
}

void UILayoutSystem::MarkLayoutChanged(Entity entity) {
    if (const std::optional<Entity> layout = _ui->Get<UILayoutScreen>(entity).Layout.Unpack(*_ui)) {
        _ui->GetOrAdd<UILayoutChanged>(*layout);
    }
}

Task<> UILayoutPreloadSystem::Load(EcsSystems&) {
    std::vector<PackedEntityWithWorld> pending;
    const UILayoutCommands layout = UILayouts::Get(_layout);
    for (const int screen : _screens) {
        // Load gives nothing for a screen that is not in the layout or that failed before, so
        // neither holds up the state.
        if (const std::optional<PackedEntityWithWorld> entity = layout.Load(screen)) {
            pending.push_back(*entity);
        }
    }
    while (!pending.empty()) {
        // A screen that has lost its load command is loaded, or has failed and been logged.
        std::erase_if(pending, [](const PackedEntityWithWorld& screen) {
            const std::optional<Entity> entity = screen.Unpack();
            return !entity || !screen.World()->Has<UIScreenLoadCommand>(*entity);
        });
        // One frame passes even if all the screens were loaded already, as the wait follows the
        // check.
        co_await NextFrame();
    }
}

} // namespace kestrel::ui
