/*
 * Builds the list of tests that decides whether a mission record may fill a daily slot. Each rule
 * is written as `Test`, and the shared base sends both virtual overloads, gameplay and meta, to it
 * at compile time. A rule gets the missions active now and the candidate. The rules on history,
 * district and rider also ask a service or profile on each call and cache no answer, so a change
 * there counts from the next test on.
 */
#include "missions/daily/MissionSelectionRequirements.h"

#include <algorithm>

namespace kestrel::missions {
namespace {

using gamedata::GameplayMissionData;
using gamedata::MetaMissionData;

/// One rule for both kinds of mission.
template <class Derived>
class Requirement : public IMissionSelectionRequirement {
public:
    // The cast holds only because each rule below names itself as `Derived`; naming another class
    // would be undefined behaviour. A rule whose `Test` accepts just one of the two record types
    // does not compile.
    bool IsRequirementFulfilled(const ActiveMissions<GameplayMissionData>& current,
                                const GameplayMissionData& missionData) const override {
        return static_cast<const Derived&>(*this).Test(current, missionData);
    }
    bool IsRequirementFulfilled(const ActiveMissions<MetaMissionData>& current,
                                const MetaMissionData& missionData) const override {
        return static_cast<const Derived&>(*this).Test(current, missionData);
    }
};

class NotActiveRequirement final : public Requirement<NotActiveRequirement> {
public:
    template <class T>
    bool Test(const ActiveMissions<T>& current, const T& missionData) const {
        // With no active mission `none_of` is true, so the first mission chosen for an empty set
        // passes.
        return std::ranges::none_of(current,
                                    [&](const auto& mission) { return mission->Id() == missionData.MissionId; });
    }
};

class NotInHistoryRequirement final : public Requirement<NotInHistoryRequirement> {
public:
    explicit NotInHistoryRequirement(const IMissionHistoryService& history) : _history(history) {}
    template <class T>
    bool Test(const ActiveMissions<T>&, const T& missionData) const {
        // One occurrence is enough to refuse the mission. An id that the history holds twice stays
        // refused until both entries are removed.
        return !_history.IsMissionInHistory(missionData.MissionId);
    }

private:
    const IMissionHistoryService& _history;
};

class DistrictUnlockedRequirement final : public Requirement<DistrictUnlockedRequirement> {
public:
    explicit DistrictUnlockedRequirement(profile::PlayerProfile& playerProfile) : _playerProfile(playerProfile) {}
    template <class T>
    bool Test(const ActiveMissions<T>&, const T& missionData) const {
        // `None` marks a mission tied to no district. It is tested first, so such a mission passes
        // without a question to the profile.
        return missionData.DistrictTag == DataTag::None ||
               _playerProfile.DistrictProfile().IsDistrictUnlocked(missionData.DistrictTag);
    }

private:
    profile::PlayerProfile& _playerProfile;
};

class RiderUnlockedRequirement final : public Requirement<RiderUnlockedRequirement> {
public:
    explicit RiderUnlockedRequirement(profile::PlayerProfile& playerProfile) : _playerProfile(playerProfile) {}
    template <class T>
    bool Test(const ActiveMissions<T>&, const T& missionData) const {
        // As with the district: a mission that names no rider passes before the profile is asked.
        return missionData.RiderTag == DataTag::None ||
               _playerProfile.RidersProfile().IsRiderUnlocked(missionData.RiderTag);
    }

private:
    profile::PlayerProfile& _playerProfile;
};

// Has two separate overloads in place of a template, since a meta record carries one `Type` and a
// gameplay record a list of them.
class NoDuplicateProgressionPropertyTypesRequirement final
    : public Requirement<NoDuplicateProgressionPropertyTypesRequirement> {
public:
    bool Test(const ActiveMissions<MetaMissionData>& current, const MetaMissionData& missionData) const {
        return std::ranges::none_of(current,
                                    [&](const auto& mission) { return mission->Data.Type == missionData.Type; });
    }
    bool Test(const ActiveMissions<GameplayMissionData>& current, const GameplayMissionData& missionData) const {
        // One shared type refuses the candidate: with an active mission on types A and B, a
        // candidate on B and C fails, while one on C and D passes. A candidate with an empty list
        // shares nothing and passes.
        return std::ranges::none_of(current, [&](const auto& mission) {
            return std::ranges::any_of(missionData.ProgressProperties, [&](gamedata::GameplayMissionPropertyType type) {
                return std::ranges::find(mission->Data.ProgressProperties, type) !=
                       mission->Data.ProgressProperties.end();
            });
        });
    }
};

} // namespace

std::vector<std::unique_ptr<IMissionSelectionRequirement>>
MakeSelectionRequirements(const IMissionHistoryService& history, profile::PlayerProfile& playerProfile) {
    // The vector owns the rules, but the rules keep references to `history` and `playerProfile`,
    // so both must outlive it.
    std::vector<std::unique_ptr<IMissionSelectionRequirement>> requirements;
    requirements.push_back(std::make_unique<NotActiveRequirement>());
    requirements.push_back(std::make_unique<NotInHistoryRequirement>(history));
    requirements.push_back(std::make_unique<DistrictUnlockedRequirement>(playerProfile));
    requirements.push_back(std::make_unique<RiderUnlockedRequirement>(playerProfile));
    requirements.push_back(std::make_unique<NoDuplicateProgressionPropertyTypesRequirement>());
    return requirements;
}

} // namespace kestrel::missions
