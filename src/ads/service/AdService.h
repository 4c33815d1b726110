#pragma once

#include "ads/library/AdRequests.h"
#include "ads/service/IAdService.h"
#include "core/container/DiContainer.h"

namespace kestrel::engine {
class TypeRegistry;
}

namespace kestrel::profile {
class PlayerSettingsService;
}

namespace kestrel::ads {

class IAdAudioController {
public:
    virtual ~IAdAudioController() = default;
    virtual void MuteGame() = 0;
    virtual void UnmuteGame() = 0;
};

/// Silences the game through the player's settings in memory, and puts back what the player had chosen.
class AdAudioController final : public IAdAudioController {
public:
    using Dependencies = Needs<profile::PlayerSettingsService&>;
    explicit AdAudioController(profile::PlayerSettingsService& settings) : _playerSettingsService(settings) {}

    void MuteGame() override;
    void UnmuteGame() override;

private:
    struct AudioControlledState {
        bool WasMusicEnabled = false;
        bool WasEffectsEnabled = false;
    };

    profile::PlayerSettingsService& _playerSettingsService;
    std::optional<AudioControlledState> _audioControlledState;
};

/// Plays rewarded videos through the ad manager, behind a loading screen and with the game muted.
class AdService final : public IAdService {
public:
    explicit AdService(IAdAudioController& adAudioController) : _adAudioController(adAudioController) {}

    /// Throws AdManagerInitException for an empty id or an impossible age. Videos are on offer a little later, once
    /// the SDK has reported ready.
    void Initialize(std::string userID, int age, bool consentGiven,
                    std::shared_ptr<AdPlacementConfig> adPlacementConfig, Log logger);

    [[nodiscard]] const AdPlacementConfig& Placements() const override { return *_adPlacementConfig; }
    [[nodiscard]] bool CanRequestAd(const std::string& placement) const override;
    void RequestRewardedVideoAd(RewardedVideoContext context) override;

private:
    class RewardAdListener;

    void PlayAd(const RewardedVideoContext& context);
    void OnAdResponse(const AdResponse& response, const RewardedVideoContext& context);

    IAdAudioController& _adAudioController;
    std::shared_ptr<AdPlacementConfig> _adPlacementConfig;
    Log _logger;
    bool _requesting = false;
};

/// The configuration assets of the ad library, the adapter and the simulated ads.
void RegisterAdTypes(TypeRegistry& types);

} // namespace kestrel::ads
