/*
 * Carries a trial run from the home screen to its end scene. At home, one system opens the
 * finished trial's screen, starts a requested run and refreshes the trials. In the run, another
 * turns a triggered finishing line into the closing timeline. The last one waits for the
 * end-of-run position event and then arranges the crew, the camera and the rider. They share no
 * fields and meet only through components and events.
 */
#include "run/trials/TrialSystems.h"

#include "engine/render/ShaderValues.h"
#include "engine/scene/Layers.h"
#include "gamedata/DataTags.h"
#include "run/character/CharacterComponents.h"
#include "run/flow/GameIntent.h"
#include "run/flow/RunData.h"
#include "run/flow/RunEvents.h"
#include "run/timeline/TimelineEvents.h"
#include "run/track/objects/LevelObjectComponents.h"
#include "run/trials/TrialsScreenContext.h"
#include "run/triggers/TriggerComponents.h"
#include "trials/ITrialsService.h"
#include "ui/library/UILayouts.h"

namespace kestrel::run {

void TrialHomeScreenFlowSystem::Init(EcsSystems&) {
    _started = false;
    // The last run of the history is the one just finished: after a trial run, home opens on that trial.
    const RunDataHistory* history = EcsSingleton<RunDataHistory>(World()).TryGet();
    if (!history) {
        return;
    }
    const std::optional<RunDataHistoryEntry> last = history->TryGetLastEntry();
    // An empty trial id marks a run that was not a trial, and home then opens as usual.
    if (!last || last->TrialId.empty()) {
        return;
    }
    auto context = std::make_shared<TrialsScreenContext>();
    context->TrialId = last->TrialId;
    ui::UILayouts::Get(gamedata::DataTags::Layouts::MainMenu).Show(gamedata::DataTags::Screens::Trials, context);
}

void TrialHomeScreenFlowSystem::Run(EcsSystems&) {
    const GameIntent intent = World().FirstComponentOrFallback<GameIntent>();
    // The intent can stay ready over several frames, so without the flag each of them would push
    // another state change.
    if (!_started && intent.Mode == GameMode::TrialRun && intent.Ready()) {
        // Once per visit: the state changes at the end of the frame.
        _started = true;
        _shared->Events.Push(StateChangeEvent{GameState::HomeToRun});
    }
    // While the player looks at the trials, the list does not change under their finger.
    if (ui::UILayouts::Get(gamedata::DataTags::Layouts::MainMenu).IsShowing(gamedata::DataTags::Screens::Trials)) {
        return;
    }
    // Time spent on the trials screen is not counted, because the return above comes first.
    _timeAccumulated += _shared->Time.Delta;
    if (_timeAccumulated < RefreshInterval) {
        return;
    }
    // The excess is dropped: with frames of 0.4 seconds the sum reaches 1.2, one refresh is tried,
    // and counting starts again from 0 rather than 0.2.
    _timeAccumulated = 0;
    _trials.TryRefreshTrials();
}

void TrialEndSystem::Run(EcsSystems& systems) {
    EcsQuery& finishes = World().Filter<TrialEndComponent, TriggeredComponent>();
    // The line keeps its TriggeredComponent when the mode is not a trial run.
    if (finishes.Empty() || World().FirstComponentOrFallback<GameIntent>().Mode != GameMode::TrialRun) {
        return;
    }
    SharedData& shared = systems.Shared<SharedData>();
    // The animators are pushed ahead of the timeline event below, which needs the player's
    // animator to play on.
    for (const Entity player : World().Filter<PlayerReferencesComponent>()) {
        shared.TimelineEvents.Push(AddTimelineAnimatorEvent{gamedata::DataTags::Animation::Player,
                                                            World().Get<PlayerReferencesComponent>(player).Animator});
    }
    // Taking the mark off makes this happen once per crossing; otherwise the next frame would play
    // the ending again.
    for (const Entity finish : finishes) {
        World().Del<TriggeredComponent>(finish);
    }
    PerGame<ShaderGlobals>().SetColor("_OverrideColor", Color(0, 0, 0, 0));
    TimelineEvent{.Tag = gamedata::DataTags::Timelines::TrialEnd}.Push(shared);
}

void TrialRunOverSystem::Run(EcsSystems&) {
    for (const Entity positioned : World().Filter<EventComponent<EndRunPositionEvent>>()) {
        auto& events = World().Get<EventComponent<EndRunPositionEvent>>(positioned);
        if (events.Empty()) {
            continue;
        }
        for (const Entity crewEntity : World().Filter<TrialCrew>()) {
            const TrialCrew& crew = World().Get<TrialCrew>(crewEntity);
            // The camera and the crew are independent: a crew entry with just a camera still gets
            // its close-up.
            if (crew.CrewCloseUpCamera) {
                crew.CrewCloseUpCamera->SetActive(true);
            }
            if (!crew.Crew) {
                continue;
            }
            crew.Crew->SetLocalScale(Vec3(1, 1, 1));
            crew.Crew->SetLayerRecursively(engine::Layers::Character);
            for (const Entity player : World().Filter<PlayerReferencesComponent>()) {
                const auto& references = World().Get<PlayerReferencesComponent>(player);
                if (references.SceneObject) {
                    // The rider takes the crew's exact position. With several crews the last one
                    // visited decides.
                    references.SceneObject->SetPosition(crew.Crew->Position());
                    references.SceneObject->SetLayerRecursively(engine::Layers::Character);
                }
            }
        }
        // Reset only after all crews are done. The events would otherwise still be there next
        // frame and the scene would be arranged again.
        events.Reset();
    }
}

} // namespace kestrel::run
