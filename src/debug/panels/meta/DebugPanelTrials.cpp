/*
 * Builds three foldouts from the trial services and the game data. The first edits _newSchedule
 * through its dropdown and fields and hands it to the scheduler on a click. The other two are
 * filled from what the services return at build time. Buttons and sliders on an active trial act
 * later, through the trials service or through Play, which starts a run and then hides the menu.
 */
#include "debug/panels/meta/DebugPanelTrials.h"

#include <fmt/format.h>

#include "debug/menu/DebugMenu.h"
#include "economy/districts/DistrictConfigs.h"
#include "engine/assets/Assets.h"
#include "gamedata/DataTags.h"
#include "profile/PlayerProfile.h"
#include "run/track/scheduling/SchedulerConfigs.h"
#include "ui/localization/Localization.h"
#include "ui/screens/trials/TrialsStrings.h"

namespace kestrel::debug {

DebugPanelTrials::DebugPanelTrials(run::SharedData& shared, std::shared_ptr<run::IGameModeService> gameModeService,
                                   std::shared_ptr<trials::ITrialsService> trialsService,
                                   std::shared_ptr<trials::ITrialScheduler> trialScheduler,
                                   std::shared_ptr<IGamedataService> gameDataService)
    : _shared(shared),
      _gameModeService(std::move(gameModeService)),
      _trialsService(std::move(trialsService)),
      _trialScheduler(std::move(trialScheduler)),
      _gameDataService(std::move(gameDataService)) {}

void DebugPanelTrials::BuildPanel(IDebugMenuBuilder& root) {
    const std::shared_ptr<IDebugMenuBuilder> content = root.Foldout("TRIALS");
    BuildTrialCreatePanel(*content);
    BuildTrialSchedulePanel(*content);
    BuildActiveTrialsPanel(*content);
}

// An item's id is the type tag's number as text, which the dropdown's change handler parses back
// into a tag. The item whose tag equals the one in _newSchedule is flagged, so that tag has to be
// set before this is called.
std::vector<DebugItem>
DebugPanelTrials::GetTrialItems(const std::vector<gamedata::TrialGameData>& trialGameDatas) const {
    std::vector<DebugItem> items;
    for (const gamedata::TrialGameData& trial : trialGameDatas) {
        items.emplace_back(std::to_string(trial.TypeTag.Id()), trial.LocalizationKey,
                           trial.TypeTag == _newSchedule.TypeTag);
    }
    return items;
}

std::string DebugPanelTrials::GetTrialLocalizationKey(DataTag typeTag) const {
    for (const gamedata::TrialGameData& trial : _gameDataService->Collection()->TrialCollection.Trials) {
        if (trial.TypeTag == typeTag) {
            return trial.LocalizationKey;
        }
    }
    return "Not Found";
}

// Takes the last step, not the highest: steps scoring 10, 25 and 50 give 50 because 50 stands
// last. Without steps, a trial at progress 7 gives 7, so completing it stores the progress it
// already had.
int DebugPanelTrials::CompletionScore(const trials::Trial& trial) {
    return trial.LadderSteps.empty() ? trial.Progress : trial.LadderSteps.back().Score;
}

void DebugPanelTrials::BuildTrialCreatePanel(IDebugMenuBuilder& root) {
    const std::shared_ptr<IDebugMenuBuilder> content = root.Foldout("NEW TRIAL SCHEDULE");
    // Set before the dropdown is built, so that GetTrialItems flags this type. Each build returns
    // the type to the first tag, while the start date and duration keep what was last entered. The
    // tag list must not be empty, since front() needs an element.
    _newSchedule.TypeTag = DataTags::Trials::Tags.front();
    content->Dropdown([this](IDebugDropdown& dropdown) {
        dropdown.SetItems(GetTrialItems(_gameDataService->Collection()->TrialCollection.Trials));
        dropdown.onChange().Bind([this](const std::string& id) {
            _newSchedule.TypeTag = DataTag(DebugMenuInputFieldTyped<int>::Parse(id));
        });
    });
    // Both texts are stored as typed when the edit ends; nothing here parses them.
    content->InputField("Start Date", _newSchedule.StartDate, [this](IDebugInputField<>& field) {
        field.OnEndEdit().Bind([this](const std::string& text) { _newSchedule.StartDate = text; });
    });
    content->InputField("Duration", _newSchedule.Duration, [this](IDebugInputField<>& field) {
        field.OnEndEdit().Bind([this](const std::string& text) { _newSchedule.Duration = text; });
    });
    content->Button("CREATE", [this](IDebugMenuButton& button) {
        // Reads _newSchedule at the click, so the schedule carries the latest finished edits and
        // not the values from build time.
        button.onClick().Bind([this] { _trialScheduler->CreateTrialScheduleRunTime(_newSchedule); });
    });
}

void DebugPanelTrials::BuildTrialSchedulePanel(IDebugMenuBuilder& root) {
    const std::shared_ptr<IDebugMenuBuilder> content = root.Foldout("SCHEDULES");
    // The rows show the schedules present when the panel is built; a type that the game data lacks
    // shows as "Not Found".
    for (const trials::TrialScheduleRunTime& schedule : _trialScheduler->Schedules()) {
        const std::shared_ptr<IDebugMenuBuilder> group = content->Group();
        group->Field("Type", GetTrialLocalizationKey(schedule.TypeTag));
        group->Field("Start Date", schedule.StartDate.ToString());
        group->Field("End Date", schedule.EndDate.ToString());
    }
}

void DebugPanelTrials::BuildActiveTrialsPanel(IDebugMenuBuilder& root) {
    const std::shared_ptr<IDebugMenuBuilder> content = root.Foldout("ACTIVE TRIALS");
    for (const trials::Trial& trial : _trialsService->GetTrials()) {
        // A trial's key names its texts; its name is the title among them.
        const std::string title = fmt::format(fmt::runtime(ui::TrialsStrings::Title), trial.LocalizationKey);
        // The key is looked up before its text is fetched; a missing or empty text leaves the name
        // empty, and the header falls back to a fixed word.
        const std::string name =
            ui::Localization::HasString(title) ? ui::Localization::GetString(title) : std::string();
        content->Header(name.empty() ? "test" : name);
        const int completion = CompletionScore(trial);
        // The outer callback captures by reference and so has to run within this loop pass. The
        // handler bound inside it runs later, so it copies the service pointer and the trial's id.
        const Ref<IDebugMenuSlider> slider = content->Slider("Progress", [&](IDebugMenuSlider& progress) {
            progress.SetRange({0.0f, static_cast<float>(completion)});
            progress.SetValue(static_cast<float>(trial.Progress));
            progress.onChange().Bind([service = _trialsService, id = trial.Id](float value) {
                // The cast drops the fraction: a slider at 12.9 stores 12.
                service->SetProgress(id, static_cast<int>(value));
            });
        });
        content->Button("Complete", [&](IDebugMenuButton& button) {
            button.onClick().Bind([service = _trialsService, id = trial.Id, completion, slider] {
                service->SetProgress(id, completion);
                // Moves the slider to the end of its range, so it agrees with the progress just
                // stored.
                slider->SetValue(static_cast<float>(completion));
            });
        });
        content->Button("Add tickets", [&](IDebugMenuButton& button) {
            button.onClick().Bind([service = _trialsService, id = trial.Id, riders = trial.GetRiderIds()] {
                for (const DataTag rider : riders) {
                    service->AddTicket(id, rider);
                }
            });
        });
        // Play needs the theme, chunkset and names as well as the id, so the click handler keeps a
        // copy of the whole trial.
        content->Button("PLAY",
                        [&](IDebugMenuButton& button) { button.onClick().Bind([this, trial] { Play(trial); }); });
    }
}

void DebugPanelTrials::Play(const trials::Trial& trial) {
    // The open menu holds game time paused, so it is released before the run is entered.
    _shared.Time.Paused = false;
    Assets& assets = PerGame<Assets>();
    _gameModeService->EnterFiniteGameMode({
        .Rider = _shared.Profile->ProgressionProfile().Character(),
        .District = assets.Load<economy::ThemeStackConfig>(trial.Theme.Address),
        .Chunkset = assets.Load<run::SchedulerChunksetSequentialConfig>(trial.Chunkset.Address),
        .TrialId = trial.Id,
        .TrialNameIdentifier = trial.NameIdentifier,
    });
    // Pushed last, once the game mode has been asked to start the run.
    _shared.Events.Push(HideDebugMenuEvent{});
}

} // namespace kestrel::debug
