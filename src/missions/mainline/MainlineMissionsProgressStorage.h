/*
 * Passes the progress of mainline missions through to the profile and holds no copy, so each read
 * sees the profile's present state. `Set` and `Remove` change only memory, while `SetAndWrite` and
 * `Clear` also write.
 */
#pragma once

#include "missions/IMissionsProgressionStorage.h"
#include "profile/ProfileService.h"

namespace kestrel::missions {

/// The progress of the mainline missions of every set reached, in the profile's missions part.
class MainlineMissionsProgressStorage final : public IMissionsProgressionStorage {
public:
    explicit MainlineMissionsProgressStorage(profile::IProfileService& profileService)
        : _profileService(profileService) {}

    void Set(const MissionProgress& missionProgress) override { Part().SetMainlineMission(missionProgress); }
    void SetAndWrite(const MissionProgress& missionProgress) override;
    void Clear() override;
    // Counts gameplay and meta missions together, so it can exceed the number of records that
    // `Get` returns for one namespace.
    int Count() const override { return static_cast<int>(Part().GetMainlineMissions().size()); }
    Records Get(DataTagNamespace missionNamespace) const override;
    void Remove(DataTag missionId) override { Part().RemoveMainlineMission(missionId); }

private:
    // Looked up on each call and not stored, so no reference to a profile part is kept between
    // calls.
    [[nodiscard]] profile::PlayerMissionsProfile& Part() const {
        return _profileService.PlayerProfile().MissionsProfile();
    }

    profile::IProfileService& _profileService;
};

} // namespace kestrel::missions
