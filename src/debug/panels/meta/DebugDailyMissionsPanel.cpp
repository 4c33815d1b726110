/*
 * Builds controls that edit the daily missions through their services, and lists of the
 * difficulties in the game data. The meta and gameplay families go through the same template, each
 * with its own provider of possible missions and service of current ones. In a mission's row the
 * dropdown, slider and button share one Row record, so that after a replacement all three act on
 * the new mission. The callbacks given to the builder capture locals by reference and must run
 * before the builder call returns; the handlers bound for a mission's row run later and capture by
 * value.
 */
#include "debug/panels/meta/DebugDailyMissionsPanel.h"

#include <fmt/format.h>

namespace kestrel::debug {

DebugDailyMissionsPanel::DebugDailyMissionsPanel(
    std::shared_ptr<missions::IDailyMissionsService> dailyMissionsService,
    std::shared_ptr<const missions::DailyMissionsProvider> dailyMissionsProvider,
    std::shared_ptr<net::INetworkService> networkService, std::shared_ptr<profile::IProfileService> profileService,
    std::shared_ptr<IGamedataService> gamedataService)
    : _dailyMissionsService(std::move(dailyMissionsService)),
      _dailyMissionsProvider(std::move(dailyMissionsProvider)),
      _networkService(std::move(networkService)),
      _profileService(std::move(profileService)),
      _gamedataService(std::move(gamedataService)) {}

void DebugDailyMissionsPanel::BuildPanel(IDebugMenuBuilder& root) {
    const std::shared_ptr<IDebugMenuBuilder> content = root.Foldout("DAILY MISSIONS");
    content->Header("CURRENT MISSIONS");
    BuildCurrentMissionsPanel(*content->Group(), _dailyMissionsProvider->Meta(),
                              _dailyMissionsService->MetaMissionsService());
    BuildCurrentMissionsPanel(*content->Group(), _dailyMissionsProvider->Gameplay(),
                              _dailyMissionsService->GameplayMissionsService());
    content->Header("GAMEPLAY MISSION DIFFICULTIES");
    ShowPoolsOfMissionsWithDifficulties(*content->Group(), _dailyMissionsProvider->Gameplay());
    content->Header("MISSION SLOT DIFFICULTIES");
    ShowDifficultyOnMissionSlots(*content->Group());
    content->Button("RESET MISSIONS", [this](IDebugMenuButton& button) {
        button.onClick().Bind([service = _dailyMissionsService] { service->ResetMissions(true); });
    });
    content->Button("Test timer next minute",
                    [this](IDebugMenuButton& button) { button.onClick().Bind([this] { TestTimerNextMinute(); }); });
}

template <class T>
void DebugDailyMissionsPanel::BuildCurrentMissionsPanel(IDebugMenuBuilder& builder,
                                                        const missions::IMissionsProvider<T>& missionsProvider,
                                                        missions::IMissionsService<T>& missionsService) {
    for (const auto& mission : missionsService.GetMissions()) {
        // The mission that the row shows; a replacement puts the new one in its place.
        struct Row {
            DataTag Id;
            int AmountToComplete = 0;
            Ref<IDebugMenuSlider> Slider;
        };
        // Shared by the handlers of the three controls, which outlive this pass of the loop. The
        // slider is empty until the builder returns it below.
        const auto row = std::make_shared<Row>(Row{mission->Id(), mission->Data.AmountToComplete, {}});
        // The handlers hold this plain pointer, so the missions service has to outlive the
        // controls.
        missions::IMissionsService<T>* service = &missionsService;

        builder.Dropdown([&](IDebugDropdown& dropdown) {
            dropdown.SetItems(GetMissionsItems(missionsProvider.GetAllMissions(), row->Id));
            // The item's name is the mission's number as text, so "42" is parsed back to 42 and
            // made a DataTag.
            dropdown.onChange().Bind([service, row](const std::string& id) {
                service->RemoveMission(row->Id);
                if (const std::optional<T> added =
                        service->TryAddMission(DataTag(DebugMenuInputFieldTyped<int>::Parse(id)))) {
                    // The record changes before the slider, so a change event raised by the slider
                    // would already go to the new mission.
                    row->Id = added->MissionId;
                    row->AmountToComplete = added->AmountToComplete;
                    // The progress is asked of the service; zero stands in only when the mission
                    // is not found.
                    const auto now = service->TryGetMission(row->Id);
                    row->Slider->SetRange({0.0f, static_cast<float>(row->AmountToComplete)});
                    row->Slider->SetValue(now ? static_cast<float>(now->Progress.Progress) : 0.0f);
                }
            });
        });
        row->Slider = builder.Slider("Progress", [&](IDebugMenuSlider& slider) {
            slider.SetRange({0.0f, static_cast<float>(row->AmountToComplete)});
            slider.SetValue(static_cast<float>(mission->Progress.Progress));
            // The cast drops the fraction, so a slider at 2.9 sets a progress of 2.
            slider.onChange().Bind(
                [service, row](float value) { service->SetMissionProgress(row->Id, static_cast<int>(value), true); });
        });
        builder.Button("Complete", [&](IDebugMenuButton& button) {
            button.onClick().Bind([service, row] {
                service->SetMissionProgress(row->Id, row->AmountToComplete, true);
                // The slider is moved explicitly, since nothing here ties it to the progress that
                // the service holds.
                row->Slider->SetValue(static_cast<float>(row->AmountToComplete));
            });
        });
    }
}

// Adds one field and one dropdown per difficulty level. The dropdowns get no change handler here,
// so they serve only as lists.
template <class T>
void DebugDailyMissionsPanel::ShowPoolsOfMissionsWithDifficulties(
    IDebugMenuBuilder& builder, const missions::IMissionsProvider<T>& missionsProvider) {
    for (const gamedata::MissionDifficultyLevel level :
         {gamedata::MissionDifficultyLevel::Easy, gamedata::MissionDifficultyLevel::Medium,
          gamedata::MissionDifficultyLevel::Hard}) {
        std::vector<DebugItem> items;
        for (const T& mission : missionsProvider.GetAllMissionsOfDifficultyLevel(level)) {
            items.emplace_back(std::to_string(mission.MissionId.Id()), mission.LocalizationId);
        }
        builder.Field("DIFFICULTY LEVEL: ", EnumName(level));
        builder.Dropdown([&](IDebugDropdown& dropdown) { dropdown.SetItems(std::move(items)); });
    }
}

void DebugDailyMissionsPanel::ShowDifficultyOnMissionSlots(IDebugMenuBuilder& builder) {
    std::vector<DebugItem> items;
    const auto& slots = _gamedataService->Collection()->DailyMissionsCollection.MissionSlotDifficultyLevels;
    // Slots count from 0 in the data and from 1 on screen. Two slots of one difficulty share an
    // item name, which no handler here reads; the text tells them apart.
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        const std::string level = EnumName(slots[slot].DifficultyLevel);
        items.emplace_back(level, fmt::format("Slot Number: {} Difficulty: {}", slot + 1, level));
    }
    builder.Dropdown([&](IDebugDropdown& dropdown) { dropdown.SetItems(std::move(items)); });
}

DateTime DebugDailyMissionsPanel::NextMinute(DateTime serverTime) {
    // Cuts off the part of a minute, then a whole one is added: 12:34:56 becomes 12:34:00 and then
    // 12:35:00, while an exact 12:35:00 becomes 12:36:00.
    const std::int64_t ticks = serverTime.Ticks() - serverTime.Ticks() % TimeSpan::TicksPerMinute;
    return DateTime(ticks) + TimeSpan::FromMinutes(1);
}

// Changes the player's profile in place, through a reference, and writes it last so that both the
// reset time and the seen mark are set by then.
void DebugDailyMissionsPanel::TestTimerNextMinute() {
    profile::PlayerMissionsProfile& missions = _profileService->PlayerProfile().MissionsProfile();
    missions.SetDailyMissionsResetDateTime(NextMinute(_networkService->ServerTime()));
    missions.SetDailyMissionsResetSeen();
    _profileService->Write();
}

} // namespace kestrel::debug
