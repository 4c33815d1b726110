#pragma once

#include "engine/base/Signal.h"
#include "gamedata/records/Ladders.h"
#include "trials/Trial.h"
#include "ui/screens/ladders/trials/TrialWidgets.h"

namespace kestrel::economy {
class IUnlockService;
}
namespace kestrel::net {
class INetworkService;
class IRemoteContentService;
} // namespace kestrel::net
namespace kestrel::profile {
class IProfileService;
}
namespace kestrel::trials {
class ITrialsService;
}

namespace kestrel::ui {

class IUISpritesProvider;
class ScreenTrials;

/// The trials list's logic: what each card shows, which trials may be played, the countdowns, and what a tap opens.
/// Listens to the connection for the screen's whole life.
class ScreenTrialsPresenter {
public:
    ScreenTrialsPresenter(ScreenTrials& screen, trials::ITrialsService& trialsService,
                          const IUISpritesProvider& spritesProvider, const net::INetworkService& networkService,
                          const net::IRemoteContentService& remoteContentService,
                          profile::IProfileService& profileService, const economy::IUnlockService& unlockService,
                          const gamedata::PlayerLadder& levelRewards);

    [[nodiscard]] std::vector<trials::Trial> GetTrials() const;
    [[nodiscard]] TrialWidget::Context BuildContext(const trials::Trial& trial);
    /// Its district is the player's and its content is on the device.
    [[nodiscard]] bool IsUnlocked(const trials::Trial& trial) const;
    /// The countdown of that trial, or the offline face on every card while the servers' time is unknown.
    void RefreshTrialTimer(const std::string& trialId);
    void OnInternetAvailabilityChanged(bool isOnline);
    /// Opens the trial's ladder above the list; a trial that is gone does nothing.
    void PresentTrial(const std::string& trialId);
    /// Opens the rider selection of a playable trial; a locked or vanished one does nothing.
    void SelectTrial(const std::string& trialId);
    void ShowInfo();
    /// The key of what an empty list says: offline no trial can arrive, and below the trials' level none is given.
    [[nodiscard]] std::string_view EmptyNoticeKey() const;

private:
    /// Online for the trials' purposes: the countdowns count against the servers' clock.
    [[nodiscard]] bool KnowsServerTime() const;
    [[nodiscard]] std::string Name(const trials::Trial& trial) const;
    /// What the player must do to run a trial that they cannot run yet.
    [[nodiscard]] std::string LockedDescription(const trials::Trial& trial) const;

    ScreenTrials& _screen;
    trials::ITrialsService& _trialsService;
    const IUISpritesProvider& _spritesProvider;
    const net::INetworkService& _networkService;
    const net::IRemoteContentService& _remoteContentService;
    profile::IProfileService& _profileService;
    const economy::IUnlockService& _unlockService;
    const gamedata::PlayerLadder& _levelRewards;
    Subscription _connection;
};

} // namespace kestrel::ui
