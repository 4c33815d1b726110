/*
 * Fills and animates the panel on which a rider or board is upgraded. A context passed to the
 * panel goes to its texts and button at once, and to the perk row and the multiplier either in the
 * same call or later, when RefreshPerksAndMultiplier runs. That second step also works out which
 * animation the following upgrade will play, so PlayUpgrade must pick its timeline before it
 * refreshes. While the timeline runs, its signal is answered by opening the tooltip that was noted
 * when the timeline was picked. Init has to come before the first context, since the perk icons
 * are built from the services it hands over.
 */
#include "ui/screens/upgrades/UpgradePanelWidget.h"

#include "engine/base/Format.h"
#include "engine/canvas/graphics/Panel.h"
#include "engine/timeline/Tracks.h"
#include "gamedata/DataTags.h"
#include "run/timeline/TimelineTracks.h"
#include "ui/localization/CountFormat.h"
#include "ui/localization/Localization.h"
#include "ui/sprites/UISpritesProvider.h"

namespace kestrel::ui {
namespace {

constexpr AnimatorId NotEnoughCoins = "NotEnoughCoins";
constexpr AnimatorId EmptyState = "EmptyState";
constexpr AnimatorId Reset = "Reset";

} // namespace

void UpgradeButtonWidget::SetContext(const Context& context) {
    CostAmountText->SetText(ToText(context.UpgradeCoinCost, "N0"));
    XpAmountText->SetText(ToText(context.XpBonusAmount, "N0"));
    UpgradeSlider->SetMinValue(0);
    // At least 1, so that a cost of 0 still leaves the slider a range: 0 to 1 instead of 0 to 0.
    UpgradeSlider->SetMaxValue(static_cast<float>(std::max(context.UpgradeTokensCost, 1)));
    UpgradeSlider->SetValueWithoutNotify(static_cast<float>(context.CurrentTokensAmount));
    TokenAmountText->SetText(CountFormat(context.CurrentTokensAmount, context.UpgradeTokensCost));
    XpContent->SetActive(context.XpBonusAmount > 0);
}

// Changes only visibility and colours. An Inactive button keeps its click subscription, so a tap
// on it still raises OnUpgradeEvent, and the listener has to tell a refusal from a purchase.
void UpgradeButtonWidget::SetLayout(LayoutState state) {
    Object().SetActive(state != LayoutState::Hidden);
    const bool active = state == LayoutState::Active;
    BackgroundImage->Tint = active ? ActiveBackground : InactiveBackground;
    CostAmountText->Tint = active ? ActiveCostColor : InactiveCostColor;
    Focus->SetActive(active);
}

void UpgradeButtonWidget::PlayNotEnoughCoinsAnimation() const {
    if (ButtonAnimator) {
        ButtonAnimator->SetTrigger(NotEnoughCoins);
    }
}

void UpgradeButtonWidget::OnEnable() {
    _click = UpgradeButton->Clicked.Subscribe([this] { OnUpgradeEvent.Raise(); });
}

// Every entry for the state is applied in list order, so an image listed twice ends with its last
// colour. A state without an entry leaves the colours as they were.
void UpgradePanelBackgroundState::ChangeState(CharacterState changeTo) const {
    for (const StateAction& action : StateActions) {
        if (action.State != changeTo) {
            continue;
        }
        for (const ImageColored& image : action.Images) {
            if (image.Image) {
                image.Image->Tint = image.Color;
            }
        }
    }
}

void PerkWidget::SetContext(std::shared_ptr<Sprite> icon, std::function<void()> onClick) {
    // Copied here and moved on the next line; the other way round this image would be given an
    // empty pointer.
    DisabledIconImage->Sprite = icon;
    EnabledIconImage->Sprite = std::move(icon);
    _onClick = std::move(onClick);
}

void PerkWidget::SetUnlocked(bool isUnlocked) const {
    EnabledGroup->SetActive(isUnlocked);
    DisabledGroup->SetActive(!isUnlocked);
}

void PerkWidget::OnEnable() {
    // The handler is looked up at the tap, not now: a perk's copy is switched on before SetContext
    // gives it one, and a tap without a handler does nothing.
    _click = PerkButton->Clicked.Subscribe([this] {
        if (_onClick) {
            _onClick();
        }
    });
}

void PerkWidget::OnDisable() {
    _click = {};
    if (PerkAnimator) {
        PerkAnimator->SetTrigger(Reset);
    }
}

void PerksPanelWidget::Init(Services services, Ref<UpgradeTooltipWidget> tooltip, AttachSide side,
                            std::function<bool()> isAnimating) {
    _services = std::move(services);
    _tooltip = std::move(tooltip);
    _side = side;
    _isAnimating = std::move(isAnimating);
    // Icons made earlier hold presenters built on the former services, so they are dropped and
    // made anew at the next SetContext.
    Clear();
}

void PerksPanelWidget::Clear() {
    _perkToAnimate.reset();
    _perkUIReferences.clear();
    for (const Ref<SceneObject>& child : PerksContent->Children()) {
        Destroy(child);
    }
}

// Icons are kept while the element stays the same, so a new level only switches them between lit
// and unlit; another element starts with an empty row.
void PerksPanelWidget::SetContext(const economy::UpgradableElement& element,
                                  const std::vector<economy::PerkLayoutData>& perks) {
    if (_element && _element->DataTag != element.DataTag) {
        Clear();
    }
    // Stored before any icon is made, because an icon's tap handler dereferences it.
    _element = element;
    for (const economy::PerkLayoutData& perk : perks) {
        GetOrInstantiatePerk(perk).Widget->SetUnlocked(perk.IsUnlocked);
        if (perk.NextLevelUpgradeType != economy::NextLevelPerkUpgradeType::None) {
            // The last marked perk wins, the same choice that GetUpgradeAnimationType makes.
            // RefreshPerksAndMultiplier updates both from one layout, so the timeline and the icon
            // it moves belong together.
            _perkToAnimate = perk.DataTag;
        }
    }
}

// Makes a perk's icon once and returns the same entry for its tag afterwards. The sprite, title
// and description are therefore those of the first call until Clear; what may change with a level
// has to be set by the caller, as SetContext does with the lock.
PerksPanelWidget::PerkUIReferences& PerksPanelWidget::GetOrInstantiatePerk(const economy::PerkLayoutData& perk) {
    if (const auto found = _perkUIReferences.find(perk.DataTag); found != _perkUIReferences.end()) {
        return found->second;
    }
    const Ref<SceneObject> copy = Instantiate(PerkTemplate, PerksContent);
    copy->SetActive(true);
    const Ref<PerkWidget> widget = copy->GetComponent<PerkWidget>();
    auto presenter = std::make_shared<PerkTooltipWidgetPresenter>(*_services.Profile, *_services.Upgrades, perk.DataTag,
                                                                  _services.Perks);
    presenter->Init(perk.Title, perk.Description, perk.UpgradeElement.value_or(""));
    const DataTag tag = perk.DataTag;
    // The handler captures the tag and not the entry, which is added to the map only at the end of
    // this method.
    widget->SetContext(_services.Sprites->GetSprite(_services.Sprites->GetPerkSpriteReferences(tag)), [this, tag] {
        if (_isAnimating && _isAnimating()) {
            return;
        }
        const PerkUIReferences& references = _perkUIReferences.at(tag);
        PresentTooltip(*_tooltip, *references.TooltipPresenter, *_element, false,
                       Ref<SceneObject>(&references.Widget->Object()), _side);
    });
    // A std::map keeps its entries in place when others are added, so the returned reference stays
    // valid until Clear.
    return _perkUIReferences[tag] = {widget, std::move(presenter)};
}

const PerksPanelWidget::PerkUIReferences* PerksPanelWidget::TryGetPerkReferences() const {
    if (!_perkToAnimate) {
        return nullptr;
    }
    const auto found = _perkUIReferences.find(*_perkToAnimate);
    return found == _perkUIReferences.end() ? nullptr : &found->second;
}

namespace TimelineDirectorExtensions {

// Binds every track that carries the tag, so one animator can drive several tracks; a timeline
// without such a track is left alone.
void SetTrackAnimator(Director& director, const Ref<engine::Animator>& animator, DataTag animatorTag) {
    if (!director.Timeline) {
        return;
    }
    for (run::KestrelAnimationTrack* track : director.Timeline->TracksOf<run::KestrelAnimationTrack>()) {
        if (track->AnimatorTag == animatorTag) {
            director.SetBinding(*track, animator);
        }
    }
}

void SetSignalReceiver(Director& director, const Ref<Destructible>& receiver) {
    if (!director.Timeline) {
        return;
    }
    for (SignalTrack* track : director.Timeline->TracksOf<SignalTrack>()) {
        director.SetBinding(*track, receiver);
    }
}

} // namespace TimelineDirectorExtensions

void UpgradeTimelineDirector::StartTimeline(const std::shared_ptr<Timeline>& timeline,
                                            const Ref<engine::Animator>& element, const Ref<engine::Animator>& preview,
                                            const Ref<engine::Animator>& panel) const {
    if (!TimelineDirector) {
        return;
    }
    namespace Animation = DataTags::Animation;
    Director& director = *TimelineDirector;
    // Set first, since the binding helpers walk the tracks of the director's current timeline, and
    // played last, once the tracks have their animators and receiver.
    director.Timeline = timeline;
    TimelineDirectorExtensions::SetTrackAnimator(director, element, Animation::UpgradeWidgetAnimator);
    TimelineDirectorExtensions::SetTrackAnimator(director, preview, Animation::PlayerPreview);
    TimelineDirectorExtensions::SetTrackAnimator(director, panel, Animation::UpgradePanelUI);
    if (SignalReceiver) {
        TimelineDirectorExtensions::SetSignalReceiver(director, SignalReceiver->GetComponent<engine::SignalReceiver>());
    }
    director.Play();
}

void UpgradeTimelineDirector::Stop() const {
    if (TimelineDirector) {
        TimelineDirector->Stop();
    }
}

// The multiplier is only the starting value, which any changing perk overwrites. With a changing
// multiplier and perks marked Upgrade, None, Unlock, the type goes from MultiplierUpgrade to
// PerkUpgrade, stays there, and ends as PerkUnlock.
UpgradePanelWidget::UpgradeAnimationType GetUpgradeAnimationType(const economy::UpgradeStepLayoutData& layout) {
    using Type = UpgradePanelWidget::UpgradeAnimationType;
    Type type = layout.NextLevelMultiplierChanges ? Type::MultiplierUpgrade : Type::None;
    for (const economy::PerkLayoutData& perk : layout.PerksLayoutData) {
        if (perk.NextLevelUpgradeType == economy::NextLevelPerkUpgradeType::Upgrade) {
            type = Type::PerkUpgrade;
        } else if (perk.NextLevelUpgradeType == economy::NextLevelPerkUpgradeType::Unlock) {
            type = Type::PerkUnlock;
        }
    }
    return type;
}

// Shared by taps and by the timeline's signal; `upgrading` tells the presenter which of the two
// asks.
void PresentTooltip(UpgradeTooltipWidget& tooltip, const BaseTooltipWidgetPresenter& presenter,
                    const economy::UpgradableElement& element, bool upgrading, const Ref<SceneObject>& anchor,
                    AttachSide side) {
    if (const auto pages = presenter.Present(element, upgrading)) {
        tooltip.Show(anchor, side, pages->Current, pages->Next);
    }
}

void UpgradePanelWidget::Init(PerksPanelWidget::Services services, TooltipTexts multiplier, AttachSide perksSide,
                              std::function<bool()> isAnimating) {
    // Copied, because the perk row receives the original below. The services are moved there too,
    // so whatever the panel itself needs from them is read before that call.
    _isAnimating = isAnimating;
    _profile = services.Profile;
    _multiplierTexts = std::move(multiplier);
    _multiplierPresenter = std::make_shared<MultiplierTooltipWidgetPresenter>(*services.Profile, *services.Upgrades);
    _multiplierPresenter->Init(_multiplierTexts.Title, _multiplierTexts.Description, _multiplierTexts.UpgradeElement);
    PerksPanel->Init(std::move(services), UpgradeTooltip, perksSide, std::move(isAnimating));
}

void UpgradePanelWidget::PlayNotEnoughCoinsAnimation() const {
    UpgradeButton->PlayNotEnoughCoinsAnimation();
    // The shake does not depend on the text: it plays even when nothing is found lacking or there
    // is no notice.
    if (const std::string text = RefusalText(); Notice && !text.empty()) {
        Notice->Show(text);
    }
}

// Tokens are checked before coins, so when both fall short only the tokens are named. Tokens come
// from the panel's context, while coins are read from the profile at the time of the call.
std::string UpgradePanelWidget::RefusalText() const {
    const economy::UpgradeStepLayoutData& layout = _context.UpgradeStepLayoutData;
    if (layout.CurrentTokensAmount < layout.UpgradeTokensCost) {
        return Format(Localization::GetString("ui.upgrade_panel.not_enough_tokens"),
                      ToText(layout.UpgradeTokensCost - layout.CurrentTokensAmount, "N0"), layout.Name);
    }
    // Without a profile the price stands in for the balance, so no shortage of coins is reported.
    // With 350 coins against a price of 500, the text asks for 150.
    const int coins = _profile ? _profile->ShopProfile().GetOrAddCurrency(DataTags::Currencies::Coin).Count.Value()
                               : layout.UpgradeCoinCost;
    if (coins < layout.UpgradeCoinCost) {
        return Format(Localization::GetString("ui.upgrade_panel.not_enough_coins"),
                      ToText(layout.UpgradeCoinCost - coins, "N0"), layout.Name);
    }
    return {};
}

void UpgradePanelWidget::OnEnable() {
    _multiplierClick = MultiplierButton->Clicked.Subscribe([this] { ShowMultiplierTooltip(false); });
}

void UpgradePanelWidget::OnDisable() {
    _multiplierClick = {};
    // A screen hidden by code takes no deselection: without this its next showing opens on the old tooltip.
    UpgradeTooltip->Close();
    // A signal that arrives after the panel is hidden then finds no tooltip to open.
    _tooltipToAnimate = nullptr;
    for (const Ref<engine::Animator>& animator : {MultiplierAnimator, PanelAnimator}) {
        if (animator) {
            animator->SetTrigger(EmptyState);
        }
    }
}

void UpgradePanelWidget::ShowMultiplierTooltip(bool upgrading) {
    // Taps are ignored during an animation, but a call made for the upgrade itself gets through.
    if (_isAnimating && _isAnimating() && !upgrading) {
        return;
    }
    if (_multiplierPresenter) {
        PresentTooltip(*UpgradeTooltip, *_multiplierPresenter, _context.UpgradeStepLayoutData.UpgradableElement,
                       upgrading, Ref<SceneObject>(&MultiplierButton->Object()), _multiplierTexts.Side);
    }
}

// Leaves the perk row, the multiplier and the stored animation type at the previous layout until
// RefreshPerksAndMultiplier runs.
void UpgradePanelWidget::SetContextAndRefreshCoreLayout(Context context) {
    _context = std::move(context);
    RefreshTextsAndButtonLayout();
}

void UpgradePanelWidget::SetContextAndRefreshEntireLayout(Context context) {
    SetContextAndRefreshCoreLayout(std::move(context));
    RefreshPerksAndMultiplier();
}

void UpgradePanelWidget::RefreshTextsAndButtonLayout() {
    const economy::UpgradeStepLayoutData& layout = _context.UpgradeStepLayoutData;
    NameText->SetText(layout.Name);
    LevelText->SetText(Format(Localization::GetString("ui.screen_rider_details.level"), layout.CurrentLevel));
    LockedText->SetText(_context.LockedText);
    UpgradeButton->SetContext(
        {layout.UpgradeCoinCost, layout.CurrentTokensAmount, layout.UpgradeTokensCost, layout.XpBonusAmount});
    SetLayoutState(layout.State);
}

// A maximized element counts as unlocked, with its level and multiplier shown, but has no upgrade
// button. Unlocked without being upgradable keeps the button in its inactive colours.
void UpgradePanelWidget::SetLayoutState(economy::UpgradeState state) {
    using economy::UpgradeState;
    using Button = UpgradeButtonWidget::LayoutState;
    using Background = UpgradePanelBackgroundState::CharacterState;
    const bool unlocked = state == UpgradeState::Unlocked || state == UpgradeState::UnlockedAndUpgradable ||
                          state == UpgradeState::Maximized;
    UpgradeButton->SetLayout(state == UpgradeState::UnlockedAndUpgradable ? Button::Active
                             : state == UpgradeState::Unlocked            ? Button::Inactive
                                                                          : Button::Hidden);
    PanelBackgroundState->ChangeState(state == UpgradeState::Locked ? Background::Locked : Background::Unlocked);
    MultiplierButton->Object().SetActive(unlocked);
    LevelContent->SetActive(unlocked);
    LockedContent->SetActive(state == UpgradeState::Locked);
    // The starting board has no perk, and its row would stand empty in the middle of the panel.
    if (NoPerksContent) {
        NoPerksContent->SetActive(unlocked && _context.UpgradeStepLayoutData.PerksLayoutData.empty());
    }
}

// Has to follow an animated PlayUpgrade that was given a context; until then the row and the
// multiplier show the old level, and the next upgrade would pick its animation from the old step.
void UpgradePanelWidget::RefreshPerksAndMultiplier() {
    const economy::UpgradeStepLayoutData& layout = _context.UpgradeStepLayoutData;
    PerksPanel->SetContext(layout.UpgradableElement, layout.PerksLayoutData);
    MultiplierText->SetText(Format("x{0}", layout.CurrentMultiplier));
    _upgradeAnimationType = GetUpgradeAnimationType(layout);
}

bool UpgradePanelWidget::PlayUpgrade(UpgradeTimelineDirector& director, const Ref<engine::Animator>& model,
                                     std::optional<Context> context) {
    // Taken before the context changes: the stored type describes the step just paid for, and a
    // full refresh would replace it with that of the step after.
    const std::optional<AnimationAssets> assets = TryGetUpgradeAnimationAssets();
    const bool animated = assets && assets->Timeline;
    if (context) {
        if (animated) {
            SetContextAndRefreshCoreLayout(std::move(*context));
        } else {
            // With no timeline to wait for, the perks and the multiplier take the new level right
            // away.
            SetContextAndRefreshEntireLayout(std::move(*context));
        }
    }
    if (animated) {
        director.StartTimeline(assets->Timeline, assets->Animator, model, PanelAnimator);
    }
    return animated;
}

// Besides returning the timeline and animator, this notes the tooltip, its anchor and its side for
// TimelineCallbackPlayAnimatedTooltip, so it must run before the timeline starts.
std::optional<UpgradePanelWidget::AnimationAssets> UpgradePanelWidget::TryGetUpgradeAnimationAssets() {
    switch (_upgradeAnimationType) {
    case UpgradeAnimationType::PerkUpgrade:
    case UpgradeAnimationType::PerkUnlock: {
        const PerksPanelWidget::PerkUIReferences* perk = PerksPanel->TryGetPerkReferences();
        if (!perk) {
            return std::nullopt;
        }
        // A borrowed pointer: the presenter belongs to the perk's entry in the row.
        _tooltipToAnimate = perk->TooltipPresenter.get();
        _anchorToAnimate = Ref<SceneObject>(&perk->Widget->Object());
        // Fixed for the animation; a tapped perk uses the side given to Init instead.
        _sideToAnimate = AttachSide::Bottom;
        return AnimationAssets{_upgradeAnimationType == UpgradeAnimationType::PerkUpgrade ? PerkUpgradeTimeline
                                                                                          : PerkUnlockTimeline,
                               perk->Widget->PerkAnimator};
    }
    case UpgradeAnimationType::MultiplierUpgrade:
        _tooltipToAnimate = _multiplierPresenter.get();
        _anchorToAnimate = Ref<SceneObject>(&MultiplierButton->Object());
        _sideToAnimate = _multiplierTexts.Side;
        return AnimationAssets{MultiplierUpgradeTimeline, MultiplierAnimator};
    case UpgradeAnimationType::None:
        break;
    }
    return std::nullopt;
}

void UpgradePanelWidget::TimelineCallbackPlayAnimatedTooltip() {
    if (!_tooltipToAnimate) {
        return;
    }
    // Taken and cleared in one step, so a repeated signal does not open the tooltip again. It is
    // used up even when its anchor is gone and nothing is shown.
    const BaseTooltipWidgetPresenter* presenter = std::exchange(_tooltipToAnimate, nullptr);
    if (_anchorToAnimate) {
        PresentTooltip(*UpgradeTooltip, *presenter, _context.UpgradeStepLayoutData.UpgradableElement, true,
                       _anchorToAnimate, _sideToAnimate);
    }
}

} // namespace kestrel::ui
