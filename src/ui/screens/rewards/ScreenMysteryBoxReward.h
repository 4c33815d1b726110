#pragma once

#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/graphics/UIParticles.h"
#include "engine/render/QualitySettings.h"
#include "engine/timeline/Director.h"
#include "gamedata/DataTags.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/library/UIScreen.h"
#include "ui/screens/rewards/RewardContexts.h"
#include "ui/widgets/RewardWidgets.h"

namespace kestrel::economy {
class IRewardService;
}
namespace kestrel::profile {
class IProfileService;
}
namespace kestrel::run {
struct SharedData;
}

namespace kestrel::ui {

/// Presents rewards that are already granted, one a tap: optionally a box first, which a tap opens (its timeline's
/// signal starts the rewards), then each reward in the widget of its base currency, counted into the screen's own
/// currency bar, and, for a list of several, an overview of them all. Rider and board unlocks are handed to their own
/// screens, and the list goes on when those close. A reward that cannot be shown is skipped, leaving nothing
/// registered as not yet shown. While it is shown, drawing follows its own pipeline. The screen is unloaded whenever it
/// hides.
class ScreenMysteryBoxReward final : public UIScreenOf<ScreenMysteryBoxReward>, public IWithActivationContext {
public:
    static constexpr DataTag Tag = DataTags::Screens::MysteryBoxRewards;

    enum class RewardStep { First, Reward, Last };

    /// Which template shows a box.
    struct MysteryBoxWidget {
        DataTag DataTag;
        Ref<SceneObject> MysteryBoxWidgetTemplate; ///< With an animator, which the opening timeline drives.
        KESTREL_FIELDS(DataTag, MysteryBoxWidgetTemplate)
    };

    using Dependencies = Needs<run::SharedData&, profile::IProfileService&, economy::IRewardService&>;
    ScreenMysteryBoxReward(run::SharedData& shared, profile::IProfileService& profileService,
                           economy::IRewardService& rewardService)
        : _shared(shared), _profileService(profileService), _rewardService(rewardService) {}
    /// The pattern in a template, which is only copied.
    ScreenMysteryBoxReward() = default;

    void ApplyContext(const UIActivationContext& context) override;
    /// Runs the step that is due now, unless one is already waiting. The opening timeline calls it once the box is
    /// open.
    void RunRewardSequence();
    /// The next step, a delay after now; what a reward's tap calls.
    void RunRewardSequenceDelayed();
    /// A reward widget or an unlock screen has finished.
    void OnClosedRewardAction();

    [[nodiscard]] std::span<const MysteryBoxWidget> MysteryBoxWidgets() const { return _mysteryBoxWidgets; }
    [[nodiscard]] std::span<const economy::ClaimResult> ClaimedRewards() const { return _claimedRewards; }
    [[nodiscard]] int Step() const { return _step; }
    [[nodiscard]] std::span<const Ref<RewardWidget>> RewardWidgets() const { return _rewardWidgets; }
    [[nodiscard]] Ref<engine::Animator> BoxAnimator() const { return _mysteryBoxAnimator; }
    [[nodiscard]] bool IsWaiting() const { return static_cast<bool>(_delayedStepAction); }

    /// The opening timeline must call `RunRewardSequence`, or an opened box would show nothing.
    void Check() const override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    KESTREL_FIELDS_AFTER(UIScreen, _tapToOpenButton, _tapToOpenText, _tapToContinueText, _currencyBarWidget,
                         _mysteryBoxWidgets, _firstStep, _rewardStep, _lastStep, _rewardRoot, _currencyToReward,
                         _jackpotParticles, _rewardDelay, _overviewRoot, _scale, _overviewShowDelay, _playableDirector,
                         _overrideRenderPipelineAsset)
    KESTREL_METHODS(&ScreenMysteryBoxReward::RunRewardSequence)

private:
    enum class StepResult { Waiting, Done, Skipped };
    using StepFunction = StepResult (ScreenMysteryBoxReward::*)();

    [[nodiscard]] RewardStep GetRewardStep() const;
    [[nodiscard]] int RewardCount() const { return static_cast<int>(_claimedRewards.size()); }
    void UpdateStep();
    StepResult FirstStep();
    StepResult NextRewardStep();
    StepResult LastStep();
    /// Leaves no widget for a reward that cannot be shown, and nothing of it registered as not yet shown.
    StepResult SkipReward(const economy::ClaimResult& result, const Ref<RewardWidget>& widget);
    void OnUnlockScreenClosed();
    void BeginTimeline();
    void ShowTapToContinueText();
    void ArrangeOverview();
    void Hide();
    void ClearRewardWidgets();

    Ref<Button> _tapToOpenButton;
    Ref<SceneObject> _tapToOpenText;
    Ref<SceneObject> _tapToContinueText;
    Ref<CurrencyBarWidget> _currencyBarWidget;
    std::vector<MysteryBoxWidget> _mysteryBoxWidgets;
    Ref<SceneObject> _firstStep;
    Ref<SceneObject> _rewardStep;
    Ref<SceneObject> _lastStep;
    Ref<SceneObject> _rewardRoot;
    std::vector<CurrencyToReward> _currencyToReward;
    Ref<UIParticles> _jackpotParticles;
    float _rewardDelay = 1;
    Ref<SceneObject> _overviewRoot;
    float _scale = 0.8f; ///< The largest scale of a reward in the overview; more rewards are drawn smaller.
    float _overviewShowDelay = 1;
    Ref<engine::Director> _playableDirector;
    std::shared_ptr<engine::RenderPipeline> _overrideRenderPipelineAsset; ///< None keeps the level's own.

    ServiceRef<run::SharedData> _shared;
    ServiceRef<profile::IProfileService> _profileService;
    ServiceRef<economy::IRewardService> _rewardService;

    Ref<SceneObject> _mysteryBox;
    Ref<engine::Animator> _mysteryBoxAnimator;
    std::optional<ScreenMysteryBoxRewardContext> _context;
    std::vector<economy::ClaimResult> _claimedRewards;
    int _step = 0;
    int _rewardOverviewIndex = 0;
    float _currentDelay = 0;
    bool _timelineStarted = false;
    bool _overviewLaidOut = false;
    bool _hidePending = false;
    bool _overriding = false;
    StepFunction _delayedStepAction = nullptr;
    std::vector<Ref<RewardWidget>> _rewardWidgets;
    std::function<void()> _onRewardSequenceEnd;
    Subscription _tapToOpen;
    Subscription _presentationChanged;
};

} // namespace kestrel::ui
