#pragma once
// The mainline missions: a fixed sequence of sets. The player works on one set at a time; once each of its missions is
// claimed, the set itself is claimed for its rewards and the next set opens.

#include "missions/IMissionsService.h"
#include "missions/mainline/MainlineMissionSet.h"

#include <cstdint>
#include <optional>

namespace kestrel::missions {

class IMainlineMissionsService {
public:
    virtual ~IMainlineMissionsService() = default;

    [[nodiscard]] virtual IGameplayMissionsService& GameplayMissionsService() = 0;
    [[nodiscard]] virtual IMetaMissionsService& MetaMissionsService() = 0;

    /// Nothing for an index past the last set.
    [[nodiscard]] virtual std::optional<MainlineMissionSet> TryGetMissionSet(std::uint32_t setIndex) const = 0;
    [[nodiscard]] virtual MainlineMissionSet::State GetMissionSetState(std::uint32_t setIndex) const = 0;
    [[nodiscard]] virtual std::uint32_t CurrentSetIndex() const = 0;
    [[nodiscard]] virtual bool IsLastSet(std::uint32_t setIndex) const = 0;
    /// Every mission held is claimed.
    [[nodiscard]] virtual bool IsCurrentSetCompleted() const = 0;
    /// The current set waits for its own claim.
    [[nodiscard]] virtual bool IsSetCompleted() const = 0;
    [[nodiscard]] virtual bool HasSetToUnlock() const = 0;
    /// Marks the current set claimed, without a write and without paying.
    virtual void ClaimCurrentSet() = 0;
    /// When the current set is completed and not yet claimed: pays its rewards through `grant`, marks it claimed and
    /// writes the profile once; true only then, so a second close or an old context pays nothing.
    virtual bool ClaimCurrentSet(const std::function<void(const std::vector<gamedata::Reward>&)>& grant) = 0;
    /// Opens the next set when the current one is completed and a next one exists.
    virtual bool TryUnlockNextMissionSet() = 0;
    virtual void UnlockNextMissionSet() = 0;
    [[nodiscard]] virtual bool IsUnlocked() const = 0;
    [[nodiscard]] virtual bool IsAnyMissionCompleteAndNotClaimed() const = 0;
    /// The missions badge of home's navigation.
    [[nodiscard]] virtual bool HasPendingUpdate() const = 0;
    /// Back to the first set, every mission at 0.
    virtual void Reset() = 0;
};

} // namespace kestrel::missions
