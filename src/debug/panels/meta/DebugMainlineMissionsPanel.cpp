/*
 * Shows the missions of the set that the profile names as current, with a slider each, and buttons
 * that unlock the next set or reset the missions. BuildPanel looks the set up by CurrentSetIndex
 * and hands each mission to AddMission with the service of its family, gameplay before meta.
 * Slider changes go straight to that service.
 */
#include "debug/panels/meta/DebugMainlineMissionsPanel.h"

namespace kestrel::debug {

void DebugMainlineMissionsPanel::BuildPanel(IDebugMenuBuilder& root) {
    const std::shared_ptr<IDebugMenuBuilder> content = root.Foldout("MAINLINE MISSIONS");
    // Without a set for the index no missions are listed, but the index and the buttons are still
    // added.
    if (const std::optional<missions::MainlineMissionSet> set =
            _mainlineMissionsService->TryGetMissionSet(CurrentSetIndex())) {
        for (const missions::MissionSnapshot& mission : set->GameplayMissions) {
            AddMission(*content, mission, _mainlineMissionsService->GameplayMissionsService());
        }
        for (const missions::MissionSnapshot& mission : set->MetaMissions) {
            AddMission(*content, mission, _mainlineMissionsService->MetaMissionsService());
        }
    }
    const Ref<IDebugField> index = content->Field("MISSION SET", std::to_string(CurrentSetIndex()));
    content->Button("Unlock Next Mission Set", [&](IDebugMenuButton& button) {
        button.onClick().Bind([this, index] {
            _mainlineMissionsService->UnlockNextMissionSet();
            // Read from the profile again after the unlock; the mission rows stay as they were
            // built.
            index->SetValue(std::to_string(CurrentSetIndex()));
        });
    });
    content->Button("Reset", [&](IDebugMenuButton& button) {
        button.onClick().Bind([service = _mainlineMissionsService] { service->Reset(); });
    });
}

template <class T>
void DebugMainlineMissionsPanel::AddMission(IDebugMenuBuilder& builder, const missions::MissionSnapshot& mission,
                                            missions::IMissionsService<T>& missionsService) {
    builder.Header(mission.Data.LocalizationId);
    builder.Slider("Progress", [&](IDebugMenuSlider& slider) {
        slider.SetRange({0.0f, static_cast<float>(mission.Data.AmountToComplete)});
        slider.SetValue(static_cast<float>(mission.Progress.Progress));
        // The id is captured by value because the snapshot belongs to a set that is local to
        // BuildPanel and gone when the slider moves.
        slider.onChange().Bind([service = &missionsService, id = mission.Id()](float value) {
            service->SetMissionProgress(id, static_cast<int>(value), true);
        });
    });
}

std::uint32_t DebugMainlineMissionsPanel::CurrentSetIndex() const {
    return _profileService->PlayerProfile().MissionsProfile().GetCurrentMainlineMissionSetIndex();
}

} // namespace kestrel::debug
