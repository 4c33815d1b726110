#pragma once

#include "core/container/DiContainer.h"
#include "debug/menu/IDebugMenuBuilder.h"
#include "missions/mainline/IMainlineMissionsService.h"
#include "profile/ProfileService.h"

namespace kestrel::debug {

/// The progress of the current mainline set's missions, which can be set; the set's index; opening the next set and
/// starting the programme again.
class DebugMainlineMissionsPanel final : public IDebugPanel {
public:
    using Dependencies =
        Needs<std::shared_ptr<missions::IMainlineMissionsService>, std::shared_ptr<profile::IProfileService>>;
    DebugMainlineMissionsPanel(std::shared_ptr<missions::IMainlineMissionsService> mainlineMissionsService,
                               std::shared_ptr<profile::IProfileService> profileService)
        : _mainlineMissionsService(std::move(mainlineMissionsService)), _profileService(std::move(profileService)) {}

    void BuildPanel(IDebugMenuBuilder& root) override;

private:
    template <class T>
    void AddMission(IDebugMenuBuilder& builder, const missions::MissionSnapshot& mission,
                    missions::IMissionsService<T>& missionsService);
    [[nodiscard]] std::uint32_t CurrentSetIndex() const;

    std::shared_ptr<missions::IMainlineMissionsService> _mainlineMissionsService;
    std::shared_ptr<profile::IProfileService> _profileService;
};

} // namespace kestrel::debug
