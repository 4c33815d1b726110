#pragma once

#include "economy/perks/PerkReferenceConfig.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/graphics/Panel.h"
#include "engine/timeline/Director.h"
#include "ui/screens/upgrades/UpgradeTooltipWidget.h"
#include "ui/widgets/controls/Toast.h"

namespace kestrel::ui {

class IUISpritesProvider;

/// The upgrade button: the coin price, the tokens held against those needed, and the experience of the next level.
class UpgradeButtonWidget final : public Component {
public:
    struct Context {
        int UpgradeCoinCost = 0;
        int CurrentTokensAmount = 0;
        int UpgradeTokensCost = 0;
        int XpBonusAmount = 0;
    };
    enum class LayoutState { Active, Inactive, Hidden };

    Ref<Label> CostAmountText;
    Ref<Label> TokenAmountText;
    Ref<Label> XpAmountText;
    Ref<Panel> BackgroundImage;
    Ref<SceneObject> Focus;
    Ref<SceneObject> XpContent;
    Ref<Slider> UpgradeSlider;
    Ref<Button> UpgradeButton;
    Ref<engine::Animator> ButtonAnimator;
    Color ActiveBackground = Color::White;
    Color InactiveBackground = Color::White;
    Color ActiveCostColor = Color::White;
    Color InactiveCostColor = Color::White;
    KESTREL_FIELDS(CostAmountText, TokenAmountText, XpAmountText, BackgroundImage, Focus, XpContent, UpgradeSlider,
                   UpgradeButton, ButtonAnimator, ActiveBackground, InactiveBackground, ActiveCostColor,
                   InactiveCostColor)

    Signal<> OnUpgradeEvent;

    void SetContext(const Context& context);
    void SetLayout(LayoutState state);
    void PlayNotEnoughCoinsAnimation() const;
    void OnEnable() override;
    void OnDisable() override { _click = {}; }

private:
    Subscription _click;
};

/// Colours of the panel's parts for a locked or an unlocked element.
class UpgradePanelBackgroundState final : public Component {
public:
    enum class CharacterState { None, Unlocked, Locked };
    BOOST_DESCRIBE_NESTED_ENUM(CharacterState, None, Unlocked, Locked)
    struct ImageColored {
        Ref<Graphic> Image;
        engine::Color Color = Color::White;
        KESTREL_FIELDS(Image, Color)
    };
    struct StateAction {
        std::vector<ImageColored> Images;
        CharacterState State = CharacterState::None;
        KESTREL_FIELDS(Images, State)
    };
    std::vector<StateAction> StateActions;
    KESTREL_FIELDS(StateActions)

    void ChangeState(CharacterState changeTo) const;
};

/// A perk's icon, lit once the perk is unlocked.
class PerkWidget final : public Component {
public:
    Ref<SceneObject> DisabledGroup;
    Ref<SceneObject> EnabledGroup;
    Ref<Image> DisabledIconImage;
    Ref<Image> EnabledIconImage;
    Ref<Button> PerkButton;
    Ref<engine::Animator> PerkAnimator;
    KESTREL_FIELDS(DisabledGroup, EnabledGroup, DisabledIconImage, EnabledIconImage, PerkButton, PerkAnimator)

    void SetContext(std::shared_ptr<Sprite> icon, std::function<void()> onClick);
    void SetUnlocked(bool isUnlocked) const;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::function<void()> _onClick;
    Subscription _click;
};

/// The row of an element's perk icons; a tap on one opens its tooltip.
class PerksPanelWidget final : public Component {
public:
    struct PerkUIReferences {
        Ref<PerkWidget> Widget;
        std::shared_ptr<PerkTooltipWidgetPresenter> TooltipPresenter;
    };
    Ref<SceneObject> PerkTemplate;
    Ref<SceneObject> PerksContent;
    KESTREL_FIELDS(PerkTemplate, PerksContent)

    struct Services {
        profile::PlayerProfile* Profile = nullptr;
        const economy::IUpgradeService* Upgrades = nullptr;
        const IUISpritesProvider* Sprites = nullptr;
        PerksCollection Perks;
    };
    void Init(Services services, Ref<UpgradeTooltipWidget> tooltip, AttachSide side, std::function<bool()> isAnimating);
    void SetContext(const economy::UpgradableElement& element, const std::vector<economy::PerkLayoutData>& perks);
    /// The perk that the next upgrade changes.
    [[nodiscard]] const PerkUIReferences* TryGetPerkReferences() const;
    [[nodiscard]] int Count() const { return static_cast<int>(_perkUIReferences.size()); }

private:
    void Clear();
    PerkUIReferences& GetOrInstantiatePerk(const economy::PerkLayoutData& perk);

    Services _services;
    Ref<UpgradeTooltipWidget> _tooltip;
    AttachSide _side = AttachSide::Bottom;
    std::function<bool()> _isAnimating;
    std::optional<economy::UpgradableElement> _element;
    std::map<DataTag, PerkUIReferences> _perkUIReferences;
    std::optional<DataTag> _perkToAnimate;
};

/// Plays an upgrade's timeline with the animators that it drives and the receiver of its signals.
class UpgradeTimelineDirector final : public Component {
public:
    Ref<Director> TimelineDirector;
    Ref<SceneObject> SignalReceiver; ///< Where the timeline's signals are heard: the screen.
    KESTREL_FIELDS(TimelineDirector, SignalReceiver)

    void StartTimeline(const std::shared_ptr<Timeline>& timeline, const Ref<engine::Animator>& element,
                       const Ref<engine::Animator>& preview, const Ref<engine::Animator>& panel) const;
    void Stop() const;
    [[nodiscard]] bool IsPlaying() const { return TimelineDirector && TimelineDirector->IsPlaying(); }
};

/// Binds animators and signal receivers to the tracks of a director's timeline.
namespace TimelineDirectorExtensions {
void SetTrackAnimator(Director& director, const Ref<engine::Animator>& animator, DataTag animatorTag);
void SetSignalReceiver(Director& director, const Ref<Destructible>& receiver);
} // namespace TimelineDirectorExtensions

/// A rider's or a board's name, level, upgrade button, multiplier and perks, and the tooltip that they open.
class UpgradePanelWidget final : public Component {
public:
    struct Context {
        economy::UpgradeStepLayoutData UpgradeStepLayoutData;
        std::string LockedText;
    };
    enum class UpgradeAnimationType { None, MultiplierUpgrade, PerkUnlock, PerkUpgrade };
    struct TooltipTexts {
        std::string Title;
        std::string Description;
        std::string UpgradeElement;
        AttachSide Side = AttachSide::Top;
    };

    Ref<Label> NameText;
    Ref<Label> LevelText;
    Ref<SceneObject> LevelContent;
    Ref<Label> LockedText;
    Ref<SceneObject> LockedContent;
    Ref<UpgradePanelBackgroundState> PanelBackgroundState;
    Ref<UpgradeButtonWidget> UpgradeButton;
    Ref<UpgradeTooltipWidget> UpgradeTooltip;
    Ref<PerksPanelWidget> PerksPanel;
    Ref<Button> MultiplierButton;
    Ref<Label> MultiplierText;
    Ref<engine::Animator> MultiplierAnimator;
    std::shared_ptr<Timeline> MultiplierUpgradeTimeline;
    std::shared_ptr<Timeline> PerkUpgradeTimeline;
    std::shared_ptr<Timeline> PerkUnlockTimeline;
    Ref<engine::Animator> PanelAnimator;
    Ref<SceneObject> NoPerksContent; ///< Shown in the perks' place for an unlocked element that has none; optional.
    Ref<Toast> Notice;               ///< Says what a refused upgrade lacks; optional.
    KESTREL_FIELDS(NameText, LevelText, LevelContent, LockedText, LockedContent, PanelBackgroundState, UpgradeButton,
                   UpgradeTooltip, PerksPanel, MultiplierButton, MultiplierText, MultiplierAnimator,
                   MultiplierUpgradeTimeline, PerkUpgradeTimeline, PerkUnlockTimeline, PanelAnimator, NoPerksContent,
                   Notice)

    struct AnimationAssets {
        std::shared_ptr<Timeline> Timeline;
        Ref<engine::Animator> Animator;
    };

    /// The upgrade button was tapped.
    [[nodiscard]] Signal<>& OnUpgradeEvent() const { return UpgradeButton->OnUpgradeEvent; }

    void Init(PerksPanelWidget::Services services, TooltipTexts multiplier, AttachSide perksSide,
              std::function<bool()> isAnimating);
    /// Texts and button only; the perks and the multiplier wait for the timeline.
    void SetContextAndRefreshCoreLayout(Context context);
    void SetContextAndRefreshEntireLayout(Context context);
    void RefreshPerksAndMultiplier();
    [[nodiscard]] std::optional<AnimationAssets> TryGetUpgradeAnimationAssets();
    void TimelineCallbackPlayAnimatedTooltip();
    /// The button shakes, and the notice says what the upgrade lacks and where to find it.
    void PlayNotEnoughCoinsAnimation() const;
    /// "You need 40 more tokens ..." or "... more coins ...", or empty when nothing is lacking.
    [[nodiscard]] std::string RefusalText() const;
    /// Shows an upgrade just paid for. When a timeline fits what it raised, the panel's core takes the new level at
    /// once and the timeline plays over the panel and `model`, whose signals end it: true. Otherwise the whole panel is
    /// refreshed: false.
    bool PlayUpgrade(UpgradeTimelineDirector& director, const Ref<engine::Animator>& model,
                     std::optional<Context> context);
    void ShowMultiplierTooltip(bool upgrading);
    [[nodiscard]] const Context& CurrentContext() const { return _context; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void RefreshTextsAndButtonLayout();
    void SetLayoutState(economy::UpgradeState state);

    std::shared_ptr<MultiplierTooltipWidgetPresenter> _multiplierPresenter;
    TooltipTexts _multiplierTexts;
    const BaseTooltipWidgetPresenter* _tooltipToAnimate = nullptr;
    Ref<SceneObject> _anchorToAnimate;
    AttachSide _sideToAnimate = AttachSide::Top;
    UpgradeAnimationType _upgradeAnimationType = UpgradeAnimationType::None;
    Context _context;
    std::function<bool()> _isAnimating;
    Subscription _multiplierClick;
    profile::PlayerProfile* _profile = nullptr;
};

/// The animation that the next upgrade of this layout plays: a changing perk wins over the multiplier, and the last
/// changing perk over earlier ones.
[[nodiscard]] UpgradePanelWidget::UpgradeAnimationType
GetUpgradeAnimationType(const economy::UpgradeStepLayoutData& layout);

/// Presents a tooltip's pages at its anchor; does nothing when the presenter finds no layout.
void PresentTooltip(UpgradeTooltipWidget& tooltip, const BaseTooltipWidgetPresenter& presenter,
                    const economy::UpgradableElement& element, bool upgrading, const Ref<SceneObject>& anchor,
                    AttachSide side);

} // namespace kestrel::ui
