#pragma once

#include "core/container/DiContainer.h"
#include "debug/menu/IDebugMenuBuilder.h"
#include "gamedata/GamedataService.h"
#include "missions/daily/DailyMissionsProvider.h"
#include "missions/daily/IDailyMissionsService.h"
#include "net/connection/INetworkService.h"
#include "profile/ProfileService.h"

namespace kestrel::debug {

/// The current daily missions, whose progress can be set or completed and each of which can be replaced by any of
/// its family; the daily pools by difficulty and the slots' difficulties; a reset of the missions, and a next reset
/// that falls due at the start of the next minute of server time.
class DebugDailyMissionsPanel final : public IDebugPanel {
public:
    using Dependencies =
        Needs<std::shared_ptr<missions::IDailyMissionsService>, std::shared_ptr<const missions::DailyMissionsProvider>,
              std::shared_ptr<net::INetworkService>, std::shared_ptr<profile::IProfileService>,
              std::shared_ptr<IGamedataService>>;
    DebugDailyMissionsPanel(std::shared_ptr<missions::IDailyMissionsService> dailyMissionsService,
                            std::shared_ptr<const missions::DailyMissionsProvider> dailyMissionsProvider,
                            std::shared_ptr<net::INetworkService> networkService,
                            std::shared_ptr<profile::IProfileService> profileService,
                            std::shared_ptr<IGamedataService> gamedataService);

    void BuildPanel(IDebugMenuBuilder& root) override;

    /// The start of the minute after `serverTime`, with the same clock reading and no time zone.
    [[nodiscard]] static DateTime NextMinute(DateTime serverTime);

    template <class T>
    [[nodiscard]] static std::vector<DebugItem> GetMissionsItems(const std::vector<T>& missions, DataTag selected) {
        std::vector<DebugItem> items;
        for (const T& mission : missions) {
            items.emplace_back(std::to_string(mission.MissionId.Id()), mission.LocalizationId,
                               mission.MissionId == selected);
        }
        return items;
    }

private:
    template <class T>
    void BuildCurrentMissionsPanel(IDebugMenuBuilder& builder, const missions::IMissionsProvider<T>& missionsProvider,
                                   missions::IMissionsService<T>& missionsService);
    template <class T>
    void ShowPoolsOfMissionsWithDifficulties(IDebugMenuBuilder& builder,
                                             const missions::IMissionsProvider<T>& missionsProvider);
    void ShowDifficultyOnMissionSlots(IDebugMenuBuilder& builder);
    void TestTimerNextMinute();

    std::shared_ptr<missions::IDailyMissionsService> _dailyMissionsService;
    std::shared_ptr<const missions::DailyMissionsProvider> _dailyMissionsProvider;
    std::shared_ptr<net::INetworkService> _networkService;
    std::shared_ptr<profile::IProfileService> _profileService;
    std::shared_ptr<IGamedataService> _gamedataService;
};

} // namespace kestrel::debug
