#pragma once
// A meta mission counts what happens in the menus: one handler per active mission listens for one kind of meta event
// and turns it into progress of its mission. Every counted event writes the profile.

#include "core/events/MetaEventBus.h"
#include "core/logging/Logs.h"
#include "economy/unlocks/UnlockService.h"
#include "missions/IMissionsService.h"
#include "profile/ProfileService.h"

namespace kestrel::missions {

class IMetaMissionHandler {
public:
    virtual ~IMetaMissionHandler() = default;
    /// Stops listening; the handler must not be used after.
    virtual void Dispose() = 0;
};

template <std::derived_from<core::IMetaEvent> TEvent>
class MetaMissionHandler : public IMetaMissionHandler {
public:
    MetaMissionHandler(const gamedata::MetaMissionData& metaMissionData, IMetaMissionsService& missionsService,
                       profile::IProfileService& profileService, const core::IMetaEventBus& eventBus,
                       const economy::UnlocksCollectionConfig& unlocksCollectionConfig, DataTag missionUnlockEntry)
        : _metaMissionData(metaMissionData),
          _profileService(profileService),
          _missionsService(&missionsService),
          _eventBus(&eventBus),
          _unlocksCollectionConfig(unlocksCollectionConfig),
          _missionUnlockEntry(missionUnlockEntry) {
        _eventBus->Subscribe(this, &MetaMissionHandler::OnEvent);
    }
    MetaMissionHandler(const MetaMissionHandler&) = delete;
    MetaMissionHandler& operator=(const MetaMissionHandler&) = delete;
    ~MetaMissionHandler() override { Dispose(); }

    void Dispose() override {
        if (_eventBus != nullptr) {
            _eventBus->Unsubscribe(this, &MetaMissionHandler::OnEvent);
        }
        _eventBus = nullptr;
        _missionsService = nullptr;
    }

protected:
    virtual void OnMetaEvent(const TEvent& event) = 0;

    /// Counts only while the mission's unlock holds: what happens before is lost, not kept for later.
    void AddProgress(int progress) {
        if (_missionsService != nullptr &&
            economy::UnlocksCollectionHelper::IsUnlocked(_unlocksCollectionConfig, _missionUnlockEntry,
                                                         _profileService.PlayerProfile())) {
            _missionsService->AddMissionProgress(_metaMissionData.MissionId, progress, true);
        }
    }
    /// Whatever the unlock.
    void SetProgress(int progress) {
        if (_missionsService != nullptr) {
            _missionsService->SetMissionProgress(_metaMissionData.MissionId, progress, true);
        }
    }

    Log _logger = Logs::Meta();
    gamedata::MetaMissionData _metaMissionData;
    profile::IProfileService& _profileService;

private:
    void OnEvent(const TEvent& event) { OnMetaEvent(event); }

    IMetaMissionsService* _missionsService;
    const core::IMetaEventBus* _eventBus;
    const economy::UnlocksCollectionConfig& _unlocksCollectionConfig;
    DataTag _missionUnlockEntry;
};

} // namespace kestrel::missions
