#pragma once

#include "engine/ecs/Ecs.h"
#include "run/revive/ReviveHelper.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/localization/Localize.h"
#include "ui/screens/run/HudWidgets.h"
#include "ui/widgets/controls/ButtonWidgets.h"
#include "ui/widgets/counts/CountDownWidget.h"

namespace kestrel::core {
class EcsWorlds;
}

namespace kestrel::gamedata {
struct LadderCollection;
}

namespace kestrel::profile {
class IProfileService;
}

namespace kestrel::run {

/// Offers to go on for keys or for an advert. The keys of this very run can be spent too.
class ScreenRevive final : public ui::UIScreenOf<ScreenRevive>, public ui::IWithActivationContext {
public:
    using Dependencies = Needs<SharedData&, EcsWorlds&, std::shared_ptr<ReviveConfig>, ads::IAdService&,
                               LadderCollection&, net::INetworkService&, IGameModeService&, profile::IProfileService&>;
    ScreenRevive(SharedData& sharedData, EcsWorlds& worlds, std::shared_ptr<ReviveConfig> reviveConfig,
                 ads::IAdService& adService, LadderCollection& ladders, net::INetworkService& networkService,
                 IGameModeService& gameModeService, profile::IProfileService& profileService);
    /// The pattern in a template, which is only copied.
    ScreenRevive() = default;

    struct ReviveActivationContext : ui::UIActivationContext {
        std::function<void()> OnCancel;
        std::function<void()> OnReviveWithKeys;
        std::function<void()> OnReviveWithAd;
        /// An offer that cannot be shown is declined.
        void CannotShow() const override {
            if (OnCancel) {
                OnCancel();
            }
        }
    };

    void ApplyContext(const ui::UIActivationContext& context) override;
    /// Takes the offer away and counts down.
    void Resume(std::function<void()> onResume);
    /// For whoever answers the offer in the player's place.
    [[nodiscard]] Ref<Button> ReviveWithAdsButton() const { return _reviveWithAdsButton; }
    /// Turns the offer down, as a tap beside the buttons does; nothing happens while the buttons are not usable.
    void Decline();

    void OnEnable() override;
    void Update() override;

    KESTREL_FIELDS_AFTER(UIScreen, _animator, _animatorTag, _keysCost, _reviveWithKeysButton, _reviveWithAdsButton,
                         _buttonState, _tapToContinue, _reviveWithAdFailedTitle, _reviveWithAdFailedBody, _root,
                         _countDownWidget, _highScoreWidget)

private:
    [[nodiscard]] int AvailableKeys() const;
    /// The keys that this run has picked up, as it counts them; none outside a run.
    [[nodiscard]] Count* RunKeys() const;
    void PayWithKeys();
    void RequestAd();
    void OnError();
    void ShowOffer();
    void ActivateButtons(bool active);

    Ref<Animator> _animator;
    DataTag _animatorTag;
    Ref<Label> _keysCost;
    Ref<Button> _reviveWithKeysButton;
    Ref<Button> _reviveWithAdsButton;
    Ref<ui::UIButtonState> _buttonState;
    Ref<TouchArea> _tapToContinue;
    ui::LocalizationKey _reviveWithAdFailedTitle;
    ui::LocalizationKey _reviveWithAdFailedBody;
    Ref<SceneObject> _root;
    Ref<ui::CountDownWidget> _countDownWidget;
    Ref<HighScoreWidget> _highScoreWidget;

    ServiceRef<SharedData> _sharedData;
    ServiceRef<EcsWorlds> _worlds;
    ServiceRef<ReviveConfig> _reviveConfig;
    ServiceRef<ads::IAdService> _adService;
    ServiceRef<LadderCollection> _ladders;
    ServiceRef<profile::IProfileService> _profileService;
    std::optional<ReviveHelper> _reviveHelper; ///< Empty only in the pattern.
    ReviveActivationContext _context;
    std::vector<Subscription> _listeners;
    bool _hasSetCurrencyBar = false;
};

/// Shows the offer on a death that can be undone, and starts the timeline of the player's answer.
class ScreenReviveSystem final : public IEcsRunSystem {
public:
    ScreenReviveSystem(std::shared_ptr<ReviveConfig> config, profile::IProfileService& profileService)
        : _config(std::move(config)), _profileService(profileService) {}

    void Run(EcsSystems& systems) override;

private:
    void OnReviveWithKeysListener();
    void OnReviveWithAdListener();
    void OnGameOverListener();
    void Resume();
    void SetTimelines(DataTag tag);

    std::shared_ptr<ReviveConfig> _config;
    profile::IProfileService& _profileService;
    EcsShared<SharedData> _shared{this};
    EcsWorldRef _uiWorld{this, "ui"};
};

} // namespace kestrel::run
