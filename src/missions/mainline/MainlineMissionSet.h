#pragma once

#include "missions/Mission.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kestrel::missions {

/// A copy of one mainline set as the missions screen shows it.
struct MainlineMissionSet {
    enum class State { InProgress, Completed, Claimed };

    std::vector<MissionSnapshot> GameplayMissions;
    std::vector<MissionSnapshot> MetaMissions;
    std::vector<gamedata::Reward> MissionSetRewards;
    std::uint32_t Index = 0;
    bool IsLastSet = false;
    State MissionState = State::InProgress;

    /// The first gameplay mission, else the first meta mission.
    [[nodiscard]] std::optional<MissionSnapshot> TryGetFirstMission() const {
        if (!GameplayMissions.empty()) {
            return GameplayMissions.front();
        }
        if (!MetaMissions.empty()) {
            return MetaMissions.front();
        }
        return std::nullopt;
    }
};

} // namespace kestrel::missions
