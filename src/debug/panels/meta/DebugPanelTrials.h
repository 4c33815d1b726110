#pragma once

#include "core/container/DiContainer.h"
#include "debug/menu/IDebugMenuBuilder.h"
#include "gamedata/GamedataService.h"
#include "run/flow/IGameModeService.h"
#include "run/flow/SharedData.h"
#include "trials/ITrialsService.h"
#include "trials/TrialScheduler.h"

namespace kestrel::debug {

/// Adds a trial schedule while the game runs, lists the schedules, and acts on each active trial: sets or completes
/// its progress, gives its riders a ticket each, and plays it at once with the profile's rider and no ticket.
class DebugPanelTrials final : public IDebugPanel {
public:
    using Dependencies =
        Needs<run::SharedData&, std::shared_ptr<run::IGameModeService>, std::shared_ptr<trials::ITrialsService>,
              std::shared_ptr<trials::ITrialScheduler>, std::shared_ptr<IGamedataService>>;
    DebugPanelTrials(run::SharedData& shared, std::shared_ptr<run::IGameModeService> gameModeService,
                     std::shared_ptr<trials::ITrialsService> trialsService,
                     std::shared_ptr<trials::ITrialScheduler> trialScheduler,
                     std::shared_ptr<IGamedataService> gameDataService);

    void BuildPanel(IDebugMenuBuilder& root) override;

    [[nodiscard]] std::vector<DebugItem>
    GetTrialItems(const std::vector<gamedata::TrialGameData>& trialGameDatas) const;
    /// The key of the first trial of the game data with that type; "Not Found" for none.
    [[nodiscard]] std::string GetTrialLocalizationKey(DataTag typeTag) const;
    /// The score that completes a trial: that of its last ladder step, or its progress when it has no step.
    [[nodiscard]] static int CompletionScore(const trials::Trial& trial);

    [[nodiscard]] const gamedata::TrialSchedule& NewSchedule() const { return _newSchedule; }

private:
    void BuildTrialCreatePanel(IDebugMenuBuilder& root);
    void BuildTrialSchedulePanel(IDebugMenuBuilder& root);
    void BuildActiveTrialsPanel(IDebugMenuBuilder& root);
    void Play(const trials::Trial& trial);

    run::SharedData& _shared;
    std::shared_ptr<run::IGameModeService> _gameModeService;
    std::shared_ptr<trials::ITrialsService> _trialsService;
    std::shared_ptr<trials::ITrialScheduler> _trialScheduler;
    std::shared_ptr<IGamedataService> _gameDataService;
    gamedata::TrialSchedule _newSchedule;
};

} // namespace kestrel::debug
