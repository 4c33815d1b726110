/*
 * Turns marked mission progress into pop-up entities and shows them one after another. Each frame
 * new notifications are queued, one is activated if none is active, the active one ages, and those
 * that are leaving count down to their removal. An entity's stage lies in its components: it waits
 * as a packed handle in the queue, then bears the active tag, then the aborted one, and is then
 * deleted. Nothing moves until the screen has been found, since the template, the parent and the
 * context for spawning come from it.
 */
#include "ui/screens/run/GameplayMissionsNotificationSystem.h"

#include "core/container/SceneObjectContext.h"
#include "core/logging/Logs.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/render/Display.h"
#include "engine/render/Texture.h"
#include "gamedata/DataTags.h"
#include "ui/library/UILayouts.h"

namespace kestrel::run {

GameplayMissionsNotificationSystem::GameplayMissionsNotificationSystem()
    : _pool(std::make_shared<Pool>(Logs::Pooling(), "GameplayMissionsNotificationSystem")) {}

void GameplayMissionsNotificationSystem::Init(EcsSystems&) {
    EcsWorld& world = _progressed.World();
    // A queue left by an earlier Init is deleted first, so this system owns one at most. Before
    // the first Init the handle is empty and unpacks to nothing.
    if (const std::optional<Entity> old = _queue.Unpack(world)) {
        world.DelEntity(*old);
    }
    const Entity queue = world.NewEntity();
    world.Add<MissionNotificationQueueComponent>(queue);
    _queue = world.Pack(queue);
    ui::UILayouts::Get(DataTags::Layouts::InRun).Show(DataTags::Screens::MissionNotifications);
}

// The queue is looked up through its packed handle on each call, not kept as a pointer. The result
// is null when the entity or its component is gone, and Run then skips the frame.
MissionNotificationQueueComponent* GameplayMissionsNotificationSystem::Queue() const {
    EcsWorld& world = _progressed.World();
    const std::optional<Entity> queue = _queue.Unpack(world);
    return queue ? world.Find<MissionNotificationQueueComponent>(*queue) : nullptr;
}

void GameplayMissionsNotificationSystem::Run(EcsSystems&) {
    MissionNotificationQueueComponent* queue = Queue();
    if (queue == nullptr || !SetScreen()) {
        return;
    }
    // The order matters: progress marked by now can pop up in this same frame, and UpdateActive
    // must see the queues after the new pop-up has been taken out, or that pop-up would count as
    // waiting behind itself.
    QueueNewNotifications(*queue);
    GrabAndActivateFromQueue(*queue);
    UpdateActive(*queue);
    RemoveAborted();
}

// Does its work once. Every early return leaves `_screenRun` empty, so the next frame tries again.
bool GameplayMissionsNotificationSystem::SetScreen() {
    if (_screenRun) {
        return true;
    }
    const Entity entity = _screens.First();
    if (entity == NoEntity) {
        return false;
    }
    const Ref<ScreenMissionNotification>& screen =
        _screens.Get<ui::UIScreenInstance<ScreenMissionNotification>>(entity).Screen;
    if (!screen) {
        return false;
    }
    _context = screen->Object().GetComponent<IContext>();
    _pool->Prewarm(screen->MissionNotificationTemplate(), *_context);
    if (screen->MissionNotificationTemplate() && Display::IsOpen()) {
        _prefetched = PrefetchSprites(*screen->MissionNotificationTemplate(), true, true);
    }
    // Set last, because a set `_screenRun` means that the context and the pool are ready for
    // ActivateNotificationFromQueue.
    _screenRun = screen;
    return true;
}

Entity GameplayMissionsNotificationSystem::CreateNewNotification(const MissionComponent& mission,
                                                                 int thresholdSurpassed, bool isComplete) {
    EcsWorld& world = _progressed.World();
    const Entity entity = world.NewEntity();
    world.Add(entity, MissionNotificationComponent{
                          .Progress = thresholdSurpassed,
                          .AmountToComplete = mission.AmountToComplete,
                          .Description = mission.Description,
                          .IsCompleted = isComplete,
                      });
    return entity;
}

void GameplayMissionsNotificationSystem::QueueNewNotifications(MissionNotificationQueueComponent& queue) {
    EcsWorld& world = _progressed.World();
    for (const Entity entity : _progressed) {
        const MissionComponent& mission = world.Get<MissionComponent>(entity);
        if (mission.IsComplete()) {
            // A completed mission reports its goal as its progress, so the pop-up reads 10 of 10
            // whatever Progress() returns. Its notification rules are not asked.
            const Entity notification = CreateNewNotification(mission, mission.AmountToComplete, true);
            queue.QueuedCompletedNotifications.push_back(world.Pack(notification));
        } else {
            // Each active rule queues a notification of its own, so one step of progress that
            // satisfies two rules gives two pop-ups.
            for (const auto& rule : mission.NotificationRules) {
                if (rule->IsActive(mission.Progress(), mission.AmountToComplete)) {
                    const int shown = rule->CalculateThreshold(mission.Progress(), mission.AmountToComplete);
                    queue.QueuedNotifications.push_back(world.Pack(CreateNewNotification(mission, shown, false)));
                }
            }
        }
        // The mark goes even if no rule was active; otherwise the same progress would be judged,
        // and perhaps queued, again in the next frame.
        world.Del<MissionProgressedComponent>(entity);
    }
}

void GameplayMissionsNotificationSystem::GrabAndActivateFromQueue(MissionNotificationQueueComponent& queue) {
    // Only active pop-ups block the next one. An aborted one does not, so a new pop-up can appear
    // while the last still plays its leaving animation.
    if (!_active.Empty()) {
        return;
    }
    EcsWorld& world = _progressed.World();
    for (std::deque<PackedEntity>* waiting : {&queue.QueuedCompletedNotifications, &queue.QueuedNotifications}) {
        while (!waiting->empty()) {
            const std::optional<Entity> next = waiting->front().Unpack(world);
            waiting->pop_front();
            // A handle whose entity has gone, or has lost its notification, is dropped and the
            // search goes on in the same frame. The return after the first usable one keeps a
            // single pop-up active.
            if (next && world.Has<MissionNotificationComponent>(*next)) {
                ActivateNotificationFromQueue(*next);
                return;
            }
        }
    }
}

void GameplayMissionsNotificationSystem::ActivateNotificationFromQueue(Entity entity) {
    EcsWorld& world = _progressed.World();
    MissionNotificationComponent& notification = world.Get<MissionNotificationComponent>(entity);
    const Ref<SceneObject> widget = _pool->SpawnWithContext(_screenRun->MissionNotificationTemplate(), *_context,
                                                            _screenRun->MissionNotificationContentParent()->Object());
    // Position and scale are set at each spawn, so a widget that comes back from the pool does not
    // depend on how its last use left it.
    if (UIRect* rect = widget->GetComponent<UIRect>().Get()) {
        rect->SetAnchoredPosition({0, 0});
    }
    widget->SetLocalScale(Vec3(1));
    // The template must carry a MissionNotificationWidget, as the next call uses it unchecked.
    notification.Widget = widget->GetComponent<ui::MissionNotificationWidget>();
    notification.Widget->Initialize(notification.IsCompleted, notification.Description, notification.Progress,
                                    notification.AmountToComplete);
    // Tagged last, so whatever `_active` finds already has its widget.
    world.Add<MissionNotificationActive>(entity);
}

void GameplayMissionsNotificationSystem::AbortActiveNotification() {
    EcsWorld& world = _active.World();
    for (const Entity entity : _active) {
        MissionNotificationComponent& notification = world.Get<MissionNotificationComponent>(entity);
        // Starts the countdown that RemoveAborted runs down. It is set apart from the animator, so
        // a pop-up without one leaves after the same time.
        notification.AbortToDeleteDuration = AbortToDeleteDuration;
        if (notification.Widget && notification.Widget->GetAnimator()) {
            notification.Widget->GetAnimator()->SetTrigger(ui::MissionNotificationWidget::AbortTrigger);
        }
        world.Del<MissionNotificationActive>(entity);
        world.Add<MissionNotificationAborted>(entity);
    }
}

// Ends the active pop-up at the maximum time, or at the minimum once others wait. One that has
// been up for 1 s with empty queues stays; if a mission is then queued, it leaves in that frame,
// as 1 is past 0.35. At 0.2 s it would stay until 0.35.
void GameplayMissionsNotificationSystem::UpdateActive(const MissionNotificationQueueComponent& queue) {
    EcsWorld& world = _active.World();
    const bool othersWait = !queue.QueuedCompletedNotifications.empty() || !queue.QueuedNotifications.empty();
    bool abort = false;
    for (const Entity entity : _active) {
        MissionNotificationComponent& notification = world.Get<MissionNotificationComponent>(entity);
        notification.ActivatedDuration += _shared->Time.Delta;
        abort = abort || notification.ActivatedDuration >= MaxActivationTime ||
                (notification.ActivatedDuration >= MinimumActivationTime && othersWait);
    }
    if (abort) {
        AbortActiveNotification();
    }
}

void GameplayMissionsNotificationSystem::RemoveAborted() {
    EcsWorld& world = _aborted.World();
    for (const Entity entity : _aborted) {
        MissionNotificationComponent& notification = world.Get<MissionNotificationComponent>(entity);
        // With frames of 0.4 s the countdown goes from 1 to 0.6, 0.2 and -0.2, so the third frame
        // removes the pop-up.
        notification.AbortToDeleteDuration -= _shared->Time.Delta;
        if (notification.AbortToDeleteDuration > 0) {
            continue;
        }
        // The widget goes back to the pool before the entity is deleted, because the reference to
        // it lives in the entity's component.
        if (notification.Widget) {
            _pool->Despawn(notification.Widget->Object());
        }
        world.DelEntity(entity);
    }
}

void GameplayMissionsNotificationSystem::Destroy(EcsSystems&) {
    EcsWorld& world = _progressed.World();
    if (const std::optional<Entity> queue = _queue.Unpack(world)) {
        world.DelEntity(*queue);
    }
    _queue = {};
    // The exchange empties the member, so each prefetched picture is dropped once even if Destroy
    // runs again.
    for (const std::shared_ptr<Sprite>& sprite : std::exchange(_prefetched, {})) {
        sprite->Picture().DropPrefetched();
    }
    _pool->TearDown();
}

} // namespace kestrel::run
