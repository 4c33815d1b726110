#pragma once

#include "engine/base/Signal.h"
#include "engine/base/TimeSpan.h"
#include "ui/screens/ladders/trials/TrialWidgets.h"
#include "ui/screens/trials/TrialScreenLinks.h"

#include <memory>
#include <string>

namespace kestrel::ads {
class IAdService;
}
namespace kestrel::economy {
class CharactersDataConfig;
class IRiderService;
} // namespace kestrel::economy
namespace kestrel::net {
class INetworkService;
}
namespace kestrel::run {
class IGameModeService;
}
namespace kestrel::trials {
class ITrialsService;
struct Trial;
} // namespace kestrel::trials

namespace kestrel::ui {

class IUISpritesProvider;

/// What the play area shows for the chosen rider.
enum class PlayButtonState { Playable, Locked, Spent, WatchAd, WatchAdOffline, Expired };

struct UpdatePlayButtonContext {
    bool RiderUnlocked = false;
    bool RiderSpent = false; ///< No ticket left.
    bool HasWatchedAd = false;
    bool IsOnline = false;
    bool IsExpired = false;
    std::string UnlockRiderRequirementDescription;
};

/// An ended trial first; then a locked rider, whatever its tickets, so that no advert plays one; then a spent one.
[[nodiscard]] PlayButtonState ChoosePlayButtonState(const UpdatePlayButtonContext& context);

/// What the presenter asks of the trial rider selection.
class ITrialRiderSelectionView {
public:
    virtual ~ITrialRiderSelectionView() = default;
    virtual void SetTrialName(std::string_view name) = 0;
    virtual void SetBanner(std::shared_ptr<Sprite> banner) = 0;
    virtual void ClearRiderWidgets() = 0;
    virtual void CreateRiderWidget(const TrialRiderSelectionWidget::WidgetContext& context) = 0;
    virtual void UpdateRiderWidget(DataTag rider, bool selected, bool unlocked, bool spent, bool hasWatchedAd) = 0;
    /// Shows the panel or button of `state`, and nothing else of the play area.
    virtual void ShowPlayState(PlayButtonState state, std::string_view unlockRequirement) = 0;
    virtual void SetTriesLeft(int tickets) = 0;
    virtual void SetTimer(TimeSpan left) = 0;
    virtual void SetOffline() = 0;
    virtual void SetPlayInteractable(bool interactable) = 0;
    virtual void SetAdInteractable(bool interactable) = 0;
    /// Shows the character of that configuration in 3D, in place of the one before.
    virtual void ShowRider(const AssetRef& character) = 0;
    /// In place of this screen.
    virtual void ShowLadder(const TrialLadderRequest& request) = 0;
    virtual void Close() = 0;
};

/// The logic of the trial rider selection: which rider is chosen, what the play area offers for it, the countdown to
/// the end of the trial, and the start of a try, paid by a ticket or, once per rider, by an advert.
///
/// Held in a shared pointer: a video that ends after the screen has gone still pays its try and starts the run.
class ScreenTrialRiderSelectionPresenter : public std::enable_shared_from_this<ScreenTrialRiderSelectionPresenter> {
public:
    ScreenTrialRiderSelectionPresenter(ITrialRiderSelectionView& view, trials::ITrialsService& trials,
                                       run::IGameModeService& gameModes, economy::IRiderService& riders,
                                       ads::IAdService& ads, const net::INetworkService& network,
                                       const IUISpritesProvider& sprites,
                                       const economy::CharactersDataConfig& characters);

    /// Builds the screen for the trial; a trial that the service does not hold leaves it empty.
    void Present(std::string trialId, std::string nameIdentifier);
    /// Leaves the view alone from now on, and stops listening.
    void TearDown();

    /// Starts a try with the chosen rider, paid by one of its tickets. Once accepted, further taps do nothing.
    void OnContinue();
    /// For a rider with no ticket left and no advert watched yet: one video buys one try with this rider.
    void OnPlayWithAd();
    void OnOfflineAd();
    void OnRewards();
    void OnCancel();
    void OnRiderSelected(DataTag rider);
    void RefreshTimer();
    void UpdatePlayButtonState();

    [[nodiscard]] DataTag SelectedRider() const { return _selectedRider; }
    [[nodiscard]] PlayButtonState State() const { return _state; }
    [[nodiscard]] bool IsAdRunning() const { return _adRunning; }

private:
    [[nodiscard]] static std::string Title(const trials::Trial& trial);
    [[nodiscard]] TrialRiderSelectionWidget::WidgetContext WidgetContext(DataTag rider);
    /// Online with the server's time; without it no countdown can be trusted.
    [[nodiscard]] bool HasTrustedTime() const;
    [[nodiscard]] TimeSpan TimeLeft() const;
    void UpdateTriesLeft();
    void UpdateWidgets();
    void ShowSelectedRider();
    /// Pays one of the rider's tickets for the trial's run and starts it; false, with nothing taken, when the player
    /// has no ticket or the run cannot be made.
    bool StartTrialRun(const trials::Trial& trial, DataTag rider);
    void ShowState(PlayButtonState state, std::string_view unlockRequirement = {});

    ITrialRiderSelectionView* _view;
    trials::ITrialsService& _trials;
    run::IGameModeService& _gameModes;
    economy::IRiderService& _riders;
    ads::IAdService& _ads;
    const net::INetworkService& _network;
    const IUISpritesProvider& _sprites;
    const economy::CharactersDataConfig& _characters;

    std::string _trialId;
    std::string _nameIdentifier;
    DataTag _selectedRider = DataTag::None;
    PlayButtonState _state = PlayButtonState::Locked;
    bool _starting = false;
    bool _adRunning = false;
    Subscription _connection;
};

} // namespace kestrel::ui
