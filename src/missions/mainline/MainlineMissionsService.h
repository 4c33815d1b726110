/*
 * Declares the service that runs the mainline sets and the bundle of services that it works with.
 * The current index and claimed flag are read from the profile each time and never cached here, so
 * the short accessors below and the longer methods agree on one state. Methods that change this
 * state do so in memory, and a write follows only where a method makes one itself.
 */
#pragma once

#include "economy/unlocks/UnlockService.h"
#include "missions/IMissionsProgressionStorage.h"
#include "missions/analytics/IMissionsAnalyticsService.h"
#include "missions/mainline/IMainlineMissionsService.h"
#include "missions/meta/IMetaMissionsHandlerService.h"
#include "profile/ProfileService.h"

namespace kestrel::missions {

/// Everything the mainline programme works with; each outlives the service.
struct MainlineMissionsCollaborators {
    IGameplayMissionsService& GameplayMissions;
    IMetaMissionsService& MetaMissions;
    IMetaMissionsHandlerService& MetaMissionHandlers;
    // Used by the service only to wipe the stored progress in `Reset`.
    IMissionsProgressionStorage& Storage;
    profile::IProfileService& ProfileService;
    // Held by value, unlike the references around it, so the list passed in need not outlive the
    // service. Its order is the order of play, and a position in it is the set index stored in the
    // profile.
    std::vector<gamedata::MainlineMissionSetData> MissionSets;
    const economy::UnlocksCollectionConfig& Unlocks;
    IMissionsAnalyticsService& Analytics;
};

class MainlineMissionsService final : public IMainlineMissionsService {
public:
    /// Gives a new player the first set; otherwise listens again for the meta missions in progress, and opens the next
    /// set when the current one was claimed before the game data added it.
    explicit MainlineMissionsService(MainlineMissionsCollaborators collaborators);

    IGameplayMissionsService& GameplayMissionsService() override { return _c.GameplayMissions; }
    IMetaMissionsService& MetaMissionsService() override { return _c.MetaMissions; }
    std::optional<MainlineMissionSet> TryGetMissionSet(std::uint32_t setIndex) const override;
    MainlineMissionSet::State GetMissionSetState(std::uint32_t setIndex) const override;
    std::uint32_t CurrentSetIndex() const override { return Part().GetCurrentMainlineMissionSetIndex(); }
    // The zero test comes first because `SetCount() - 1` would wrap to the largest unsigned value.
    // With 4 sets, index 3 and anything above it count as last.
    bool IsLastSet(std::uint32_t setIndex) const override { return SetCount() == 0 || setIndex >= SetCount() - 1; }
    bool IsCurrentSetCompleted() const override;
    bool IsSetCompleted() const override;
    // Adds to the index where a subtraction from the count could wrap, so with no sets the test is
    // 1 < 0 and false.
    bool HasSetToUnlock() const override { return CurrentSetIndex() + 1 < SetCount(); }
    void ClaimCurrentSet() override { Part().SetCurrentMainlineMissionSetClaimed(true); }
    bool ClaimCurrentSet(const std::function<void(const std::vector<gamedata::Reward>&)>& grant) override;
    bool TryUnlockNextMissionSet() override;
    void UnlockNextMissionSet() override;
    bool IsUnlocked() const override;
    bool IsAnyMissionCompleteAndNotClaimed() const override;
    bool HasPendingUpdate() const override;
    void Reset() override;

private:
    [[nodiscard]] profile::PlayerMissionsProfile& Part() const {
        return _c.ProfileService.PlayerProfile().MissionsProfile();
    }
    // Narrowed to the type of the stored index, so that comparisons between the two stay unsigned
    // and of one width.
    [[nodiscard]] std::uint32_t SetCount() const { return static_cast<std::uint32_t>(_c.MissionSets.size()); }
    void InitializeMissions();
    void AddMissionsFromSet(std::uint32_t setIndex);
    // Defined in the source file, which is enough because only the members there call it.
    template <class T>
    void AddMission(const T& mission, IMissionsService<T>& missionsService);
    void OnMissionCompleted(const gamedata::IMissionData& missionData);

    MainlineMissionsCollaborators _c;
    // The callbacks behind both subscriptions capture `this`, so the handles are members and live
    // no longer than the service.
    Subscription _onMetaCompleted;
    Subscription _onGameplayCompleted;
};

} // namespace kestrel::missions
