/*
 * Drives the game from the engine's frame. Update runs the early systems, those of the current
 * state and then the late ones; at the end of the frame SwitchStates starts the change that an
 * event asked for, so no system begins one in the middle of a run. Guarded logs what these steps
 * throw and blames it on the content in use.
 */
#include "run/flow/GameSystems.h"

#include "engine/assets/Assets.h"
#include "engine/assets/ContentFaults.h"
#include "engine/base/Application.h"
#include "engine/base/FrameLoop.h"
#include "run/flow/RunEvents.h"

namespace kestrel::run {

Task<> GameSystems::Initialize(GameState initial) {
    // Neither group is initialised until both have loaded. The first state comes last, so it
    // starts with both groups in place.
    const Task<> early = EcsSystemsExtensions::Load(*Early.InitSystems);
    co_await WhenAll(early, EcsSystemsExtensions::Load(*Late.InitSystems));
    Early.InitSystems->Init();
    Late.InitSystems->Init();
    co_await States.SwitchTo(initial);
}

void GameSystems::Run() {
    StateData& state = Shared->State;
    // The old value moves to Previous as Current takes the new one, so HasChanged holds for one
    // run. After a change from Home to Run it compares Home with Run, and a frame later Run with
    // Run.
    state.Previous = std::exchange(state.Current, States.Current());
    state.HasChanged = state.Previous != state.Current;
    Early.RunSystems->Run();
    States.Run();
    Late.RunSystems->Run();
}

Task<> GameSystems::MaybeTransition() {
    // The request is read before the reset clears the events. If several were pushed in one frame
    // the last wins: Home and then RunOver leads to RunOver.
    const std::optional<StateChangeEvent> change = Shared->Events.Last<StateChangeEvent>();
    Shared->Events.ResetAll();
    return change ? States.SwitchTo(change->NextState) : CompletedTask();
}

void GameSystems::Refocus(bool isPause) {
    EcsSystemsExtensions::Refocus(*Early.DefocusSystems, isPause);
    States.Defocus(isPause);
    EcsSystemsExtensions::Refocus(*Late.DefocusSystems, isPause);
}

Ref<GameSystemsRunner> GameSystemsRunner::Run(std::shared_ptr<GameSystems> systems, Log logger) {
    return SceneObject::Create("GameSystemsRunner")->AddComponent<GameSystemsRunner>([&](GameSystemsRunner& runner) {
        runner.Logger = std::move(logger);
        runner.Systems = std::move(systems);
    });
}

template <class Action>
void GameSystemsRunner::Guarded(std::string_view complaint, Action action) const {
    // What the systems read while they run, and what they hold: every asset of the game, which they reach through its
    // references and services. A fault is the content's that they were using, whatever its message says.
    ContentTrail read;
    try {
        // The use ends with the try block, while the trail is declared outside it and can still be
        // read in the catch.
        const ContentUse use(read);
        action();
    } catch (const std::exception& error) {
        Logger.Error(complaint);
        Logger.Exception(error);
        PerGame<ContentFaults>().Blame({&read, &PerGame<Assets>().Given()},
                                       fmt::format("{} {}", complaint, error.what()));
    }
}

void GameSystemsRunner::OnEnable() {
    Application& application = PerGame<Application>();
    _notices.push_back(PerGame<FrameLoop>().On(FramePhase::EndOfFrame, [this] { SwitchStates().Forget(); }));
    // Focus is negated and pause is not, so that losing focus and pausing both reach Refocus as
    // true.
    _notices.push_back(application.FocusChanged.Subscribe(
        [this](bool focused) { Guarded("Unhandled error while defocusing:", [&] { Systems->Refocus(!focused); }); }));
    _notices.push_back(application.PauseChanged.Subscribe(
        [this](bool paused) { Guarded("Unhandled error while pausing:", [&] { Systems->Refocus(paused); }); }));
}

void GameSystemsRunner::Update() {
    Guarded("Unhandled error while running systems:", [this] { Systems->Run(); });
}

Task<> GameSystemsRunner::SwitchStates() {
    const Task<> change = Systems->MaybeTransition();
    // Done only waits. Result then throws the stored error inside Guarded, which takes a plain
    // call and could not await the change itself.
    co_await change.Done();
    Guarded("Unhandled error while switching states:", [&] { change.Result(); });
}

} // namespace kestrel::run
