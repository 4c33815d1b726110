#pragma once

#include "gamedata/DataTags.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/library/UIScreen.h"
#include "ui/widgets/RewardWidgets.h"

#include <optional>

namespace kestrel::profile {
class IProfileService;
}

namespace kestrel::ui {

/// Takes a coin or key result out of the rewards that the bars are yet to count; for a reward that no widget will
/// present. Other currencies are never held back, and are left alone.
void ForgetUnshownCurrency(const economy::ClaimResult& result);

/// Presents one reward that is already in the wallet: the widget of its base currency shows it, counts it up into
/// the screen's own currency bar after the player's tap, and the screen hides when the widget has finished. A showing
/// that cannot present its reward (no context, no widget for the currency) hides again at once with a logged error
/// and leaves nothing registered as not yet shown, so the rewards layer never stays over home. A tap anywhere beside
/// the widget counts as one on it, as the screen's "Tap to continue" says.
class ScreenReward final : public UIScreenOf<ScreenReward>, public IWithActivationContext {
public:
    static constexpr DataTag Tag = DataTags::Screens::ScreenReward;

    using Dependencies = Needs<profile::IProfileService&>;
    explicit ScreenReward(profile::IProfileService& profileService) : _profileService(profileService) {}
    /// The pattern in a template, which is only copied.
    ScreenReward() = default;

    /// Keeps a `RewardContext`; any other context leaves the kept one as it was.
    void ApplyContext(const UIActivationContext& context) override;
    void RefreshTopBarWidget();
    void OnClose();

    /// Null while no reward is shown.
    [[nodiscard]] Ref<RewardWidget> Widget() const { return _widget; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    KESTREL_FIELDS_AFTER(UIScreen, _currencyToReward, _root, _currencyBarWidget, _tapArea)

private:
    void Abandon(std::string_view message);

    std::vector<CurrencyToReward> _currencyToReward;
    Ref<SceneObject> _root;
    Ref<CurrencyBarWidget> _currencyBarWidget;
    Ref<Button> _tapArea;

    ServiceRef<profile::IProfileService> _profileService;
    std::optional<RewardContext> _context;
    Ref<RewardWidget> _widget;
    Subscription _presentationChanged;
    Subscription _taps;
    bool _hidePending = false;
};

} // namespace kestrel::ui
