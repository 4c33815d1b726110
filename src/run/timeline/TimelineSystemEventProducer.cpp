/*
 * Turns the signals of a timeline into changes to the game: events pushed to the shared data or to
 * entities, components added to the player, and screens shown or hidden. `Init` has to come first,
 * since the operations that reach the shared data or the world do so through `Shared` and `World`,
 * which throw until it has stored both pointers. Signals that take a wrapper asset read their
 * settings from it and refuse a null one.
 */
#include "run/timeline/TimelineSystemEventProducer.h"

#include "gamedata/DataTags.h"
#include "run/effects/VfxEventListener.h"
#include "run/flow/RunEvents.h"
#include "run/flow/SharedData.h"
#include "run/player/MovementComponents.h"
#include "run/trials/TrialOverContext.h"
#include "ui/library/UILayouts.h"
#include "ui/library/UISystem.h"

namespace kestrel::run {
namespace {

// Turns a null pointer into an exception with the given text, so that callers can work with a
// reference.
template <class T>
T& Required(T* value, const char* complaint) {
    if (!value) {
        throw InvalidOperationException(complaint);
    }
    return *value;
}

constexpr const char* NoArgument = "The signal needs an argument";
constexpr const char* NotInitialised = "A signal arrived before its receiver was given the game";

} // namespace

void TimelineSystemEventProducer::Init(SharedData& sharedData, EcsWorld& world) {
    _shared = &sharedData;
    _world = &world;
}

SharedData& TimelineSystemEventProducer::Shared() const {
    return Required(_shared, NotInitialised);
}

EcsWorld& TimelineSystemEventProducer::World() const {
    return Required(_world, NotInitialised);
}

void TimelineSystemEventProducer::ChangeState(const std::shared_ptr<GameStateWrapper>& gameState) {
    Shared().Events.Push(StateChangeEvent{Required(gameState.get(), NoArgument).State});
}

void TimelineSystemEventProducer::PlayVFX(const std::shared_ptr<FxEventObject>& fxEvent) {
    // The flag tells a start from a stop; apart from it this call and the one in `StopVFX` are the
    // same.
    PushPlayerFx(World(), {fxEvent, true});
}

void TimelineSystemEventProducer::StopVFX(const std::shared_ptr<FxEventObject>& fxEvent) {
    PushPlayerFx(World(), {fxEvent, false});
}

void TimelineSystemEventProducer::Pause() {
    // The flag is set before the event is pushed, so whoever handles the event finds the game
    // already paused.
    Shared().Time.Paused = true;
    Shared().Events.Push(GamePausedEvent{});
}

void TimelineSystemEventProducer::SendScreenEvent(const std::shared_ptr<UIScreenWrapper>& screenWrapper) {
    const UIScreenWrapper& screen = Required(screenWrapper.get(), NoArgument);
    World().FirstComponentOrThrow<EventComponent<ui::UIScreenEvent>>().Push({screen.ScreenTag, true, screen.Activate});
}

void TimelineSystemEventProducer::ScreenLayout(const std::shared_ptr<UIScreenWrapper>& screenWrapper) {
    const UIScreenWrapper& screen = Required(screenWrapper.get(), NoArgument);
    const ui::UILayoutCommands layout = ui::UILayouts::Get(screen.LayoutTag);
    if (screen.Activate) {
        layout.Show(screen.ScreenTag);
    } else {
        layout.Hide(screen.ScreenTag);
    }
}

void TimelineSystemEventProducer::OnRevived() {
    for (const Entity player : World().Filter<Player>()) {
        // A player who is already reviving keeps the component, so a repeated signal adds nothing.
        World().GetOrAdd<Reviving>(player);
    }
}

void TimelineSystemEventProducer::PositionPlayerGuardEvent() {
    if (Shared().State.Current == GameState::Run) {
        TrialSetupCharacters();
    }
}

void TimelineSystemEventProducer::ShowTrialEndScreen() {
    ui::UILayouts::Get(DataTags::Layouts::MainMenu).Show(DataTags::Screens::MainTop);
    const RunData& run = Shared().Run;
    auto context = std::make_shared<TrialOverContext>(run.Coins, run.Score, run.XP);
    // The try is credited as the run-over state begins, which comes before this screen.
    context->OnCannotShow = [this] {
        // The state is read when the callback runs, not when the screen is asked for, so a game
        // that has left `RunOver` by then is not sent to `Transition`.
        if (Shared().State.Current == GameState::RunOver) {
            Shared().Events.Push(StateChangeEvent{GameState::Transition});
        }
    };
    ui::UILayouts::Get(DataTags::Layouts::InRun).Show(DataTags::Screens::TrialOver, std::move(context));
}

void TimelineSystemEventProducer::TrialSetupCharacters() {
    for (const Entity entity : World().Filter<EventComponent<EndRunPositionEvent>>()) {
        World().Get<EventComponent<EndRunPositionEvent>>(entity).Push();
    }
}

} // namespace kestrel::run
