#pragma once
// The surroundings of the missions services: a profile whose writes are counted, a network whose clock the test sets,
// and records of what the services hand to their listeners and analytics.

#include "economy/unlocks/UnlockService.h"
#include "gamedata/DataTags.h"
#include "missions/analytics/IMissionsAnalyticsService.h"
#include "missions/meta/IMetaMissionsHandlerService.h"
#include "net/connection/INetworkService.h"
#include "profile/ProfileService.h"
#include "profile/level/PlayerLevelService.h"
#include "profile/storage/ProfileStorages.h"
#include "support/TestRuntime.h"

namespace kestrel::missions {

namespace Gameplay = DataTags::GameplayMissions;
using gamedata::GameplayMissionData;
using gamedata::GameplayMissionPropertyType;
using gamedata::MetaMissionData;
using gamedata::MissionDifficultyLevel;

/// Keeps the last profile written and counts the writes.
class CountingProfileStorage final : public profile::IProfileStorage {
public:
    // Reading gives back the last written profile, which is an empty one until the first write.
    Task<profile::StoredProfile> Read(CancellationToken) override {
        return TaskFromResult(profile::StoredProfile{Written});
    }
    profile::StoredProfile Read() override { return {Written}; }
    // Runs the synchronous write at once, so both ways of writing raise the same counter and the
    // task is already complete on return.
    Task<> Write(profile::Profile profile, CancellationToken) override {
        Write(profile);
        return CompletedTask();
    }
    void Write(const profile::Profile& profile) override {
        Written = profile;
        ++Writes;
    }
    // Deleting and setting aside leave both Written and Writes as they are.
    Task<> Delete(CancellationToken) override { return CompletedTask(); }
    void Delete() override {}
    std::string SetAside() override { return {}; }
    std::string KeepCopyAside() override { return {}; }
    void DeleteSetAside() override {}

    profile::Profile Written = profile::Profile::Empty();
    int Writes = 0;
};

// Offline by default. Server time needs both switches, so a test can also have a connection that
// does not know the time.
struct FakeNetwork final : net::INetworkService {
    bool Online = false;
    bool KnowsTime = true;
    DateTime Now{2027, 3, 1, 12, 0, 0, DateTimeKind::Utc};

    bool IsOnline() const override { return Online; }
    net::NetworkStatus NetworkStatus() const override { return {}; }
    bool HasServerTime() const override { return Online && KnowsTime; }
    // Without server time this returns the minimum date instead of Now, so callers have to ask
    // HasServerTime first.
    DateTime ServerTime() const override { return HasServerTime() ? Now : DateTime::MinValue(); }
    Task<bool> CheckConnection(TimeSpan, CancellationToken) override { return TaskFromResult(Online); }
    Task<bool> CheckConnection(CancellationToken) override { return TaskFromResult(Online); }
};

/// The player's level as the test sets it, from 1.
struct FakeLevels final : profile::IPlayerLevelService {
    int Level = 1;

    int XP() const override { return 0; }
    int LevelIndex() const override { return Level - 1; }
    int MaxProgression() const override { return 0; }
    void SetXp(int) override {}
    void AddXp(int, profile::XpSource) override {}
    // The interface counts levels from zero while Level counts from one: SetLevel(4) stores 5, and
    // LevelIndex returns 4 again.
    void SetLevel(int value) override { Level = value + 1; }
    void LevelUp(int) override {}
    void UpdateLevel() override {}
    int GetXpRemainingToNextLevel() const override { return 0; }
    int GetXpRequirementForNextLevel() const override { return 0; }
    bool HasPendingLevelUp() const override { return false; }
    int GetProgressRequiredFor(int) const override { return 0; }
    NextLevel CalculateNextLevel(int, int) const override { return {}; }
};

// Accepts each mission without looking at its type or unlock entry, so Handled shows exactly what
// the service asked to listen for.
struct RecordingHandlers final : IMetaMissionsHandlerService {
    std::vector<DataTag> Handled;
    int Clears = 0;

    bool TryAddHandler(const MetaMissionData& data, IMetaMissionsService&, DataTag) override {
        Handled.push_back(data.MissionId);
        return true;
    }
    void ClearHandlers() override {
        // Emptied along with the count, so Handled lists only the missions added since the last
        // clear.
        Handled.clear();
        ++Clears;
    }
};

struct RecordingAnalytics final : IMissionsAnalyticsService {
    std::vector<DataTag> Assigned;
    std::vector<std::pair<DataTag, bool>> Completed;
    MissionsProgression LastProgression;

    void SendMissionAssignedEvent(const GameplayMissionData& data) override { Assigned.push_back(data.MissionId); }
    void SendMissionAssignedEvent(const MetaMissionData& data) override { Assigned.push_back(data.MissionId); }
    // Completions pile up with their set flag, while only the progression of the latest one is
    // kept.
    void SendMissionCompletedEvent(const gamedata::IMissionData& data, const MissionsProgression& progression,
                                   bool setComplete) override {
        Completed.emplace_back(data.MissionId, setComplete);
        LastProgression = progression;
    }
};

/// A profile service over a counting storage.
class ProfileFixture {
public:
    ProfileFixture()
        : _storage(std::make_shared<CountingProfileStorage>()),
          Profiles(Log::Null, _storage, std::make_shared<profile::PlayerProfile>(), nullptr) {}

    [[nodiscard]] int Writes() const { return _storage->Writes; }
    [[nodiscard]] const profile::Profile& Written() const { return _storage->Written; }
    // The live part of the profile. Changing it here writes nothing, so Written stays behind until
    // the service writes.
    [[nodiscard]] profile::PlayerMissionsProfile& Part() { return Profiles.PlayerProfile().MissionsProfile(); }
    [[nodiscard]] const TestRuntime& Game() const { return _game; }

private:
    TestRuntime _game;
    std::shared_ptr<CountingProfileStorage> _storage;

public:
    // Must stay below the storage pointer: members are built in declaration order, and this one
    // receives that pointer in its constructor.
    profile::ProfileService Profiles;
};

/// Unlocked for every player.
inline economy::UnlocksCollectionConfig OpenUnlocks() {
    economy::UnlocksCollectionConfig config;
    // The second field is left empty, so no condition stands in the way.
    config.UnlockEntries.push_back({DataTags::UnlockEntries::DailyMissions, {}});
    config.UnlockEntries.push_back({DataTags::UnlockEntries::MainlineMissions, {}});
    return config;
}

// Other fields, such as the rider tag and the rewards, keep their defaults; tests that need them
// fill them in afterwards.
inline GameplayMissionData GameplayMission(DataTag id, int amount,
                                           std::vector<GameplayMissionPropertyType> properties = {},
                                           MissionDifficultyLevel level = MissionDifficultyLevel::Easy) {
    GameplayMissionData data;
    data.MissionId = id;
    data.AmountToComplete = amount;
    data.ProgressProperties = std::move(properties);
    data.DifficultyLevel = level;
    return data;
}

// Sets no currency, product or rider tag and no reward.
inline MetaMissionData MetaMission(DataTag id, int amount, gamedata::MetaMissionType type) {
    MetaMissionData data;
    data.MissionId = id;
    data.AmountToComplete = amount;
    data.Type = type;
    return data;
}

} // namespace kestrel::missions
