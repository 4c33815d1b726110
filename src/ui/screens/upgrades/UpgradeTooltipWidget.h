#pragma once

#include "engine/animation/Animator.h"
#include "engine/canvas/Box2.h"
#include "engine/canvas/controls/Pointer.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Label.h"
#include "ui/widgets/TooltipPresenters.h"

namespace kestrel::ui {

/// The tooltip's edge that faces its anchor: Bottom puts the tooltip above the anchor.
enum class AttachSide { Bottom, Left, Right, Top };
BOOST_DESCRIBE_ENUM(AttachSide, Bottom, Left, Right, Top)

/// Where a tooltip goes beside its anchor, in canvas units.
namespace TooltipPlacement {

/// The position of the pivot of a rectangle of `size` that puts it on `side` of `anchor`.
[[nodiscard]] Vec2 Beside(AttachSide side, Vec2 pivot, const Box2& anchor, Vec2 size);
/// The centre of `rect` once moved inside `window`; a rectangle larger than the window keeps its left or bottom edge
/// on the window's.
[[nodiscard]] Vec2 AlignWithWindow(Box2 rect, const Box2& window);
/// The gap between anchor and tooltip that the arrow fills, as an offset of the tooltip.
[[nodiscard]] Vec2 Gap(AttachSide side, Vec2 arrowSize);
[[nodiscard]] float ArrowDegrees(AttachSide side);

} // namespace TooltipPlacement

/// One level on a tooltip's bar. Its clip "Upgrade" must call `UpdateInfo` where the tooltip turns to the new level.
class UpgradeStepWidget final : public Component {
public:
    Ref<Label> UpgradeInfo;
    Color ActiveColor = Color::White;
    Color NextColor = Color::White;
    Ref<SceneObject> UnlockedHighlight;
    Ref<SceneObject> NextAndAvailableHighlight;
    Ref<engine::Animator> StepAnimator;
    std::string NextActiveTrigger = "NextActive";
    std::string UpgradeTrigger = "Upgrade";
    KESTREL_FIELDS(UpgradeInfo, ActiveColor, NextColor, UnlockedHighlight, NextAndAvailableHighlight, StepAnimator,
                   NextActiveTrigger, UpgradeTrigger)
    KESTREL_METHODS(&UpgradeStepWidget::UpdateInfo)

    void SetContext(const UpgradeTooltipPage::Step& step, std::function<void()> updateInfo);
    void UpdateInfo();

private:
    std::function<void()> _updateInfo;
};

/// The row of an element's levels on a tooltip.
class UpgradeBarWidget final : public Component {
public:
    Ref<Label> HeaderText;
    Ref<SceneObject> Content;
    Ref<SceneObject> StepTemplate;
    KESTREL_FIELDS(HeaderText, Content, StepTemplate)

    void SetContext(const std::vector<UpgradeTooltipPage::Step>& steps, const std::string& header,
                    const std::function<void()>& onClick);
    [[nodiscard]] std::vector<Ref<UpgradeStepWidget>> Steps() const;
};

/// The one tooltip of an upgrade panel. It closes when a touch lands anywhere but on it, and when its screen goes.
class UpgradeTooltipWidget final : public Component, public IPointerHandler {
public:
    Ref<Graphic> Background;
    Ref<Image> ArrowImage;
    Ref<Label> Title;
    Ref<Label> Description;
    Vec2 WindowOffset{-24, -24}; ///< Added to the size of the window that the tooltip stays inside.
    Ref<Label> UnlocksAt;
    Ref<SceneObject> UnlocksAtRoot;
    Ref<SceneObject> Separator;
    Ref<SceneObject> UpgradeScaleRoot;
    Ref<UpgradeBarWidget> UpgradeBar;
    Ref<SceneObject> Arrow;
    Vec2 ArrowOffset{0, -8};
    Color BackgroundActive = Color::White;
    Color BackgroundInactive = Color::White;
    Color TitleActive = Color::White;
    Color TitleInactive = Color::White;
    Color DescriptionActive = Color::White;
    Color DescriptionInactive = Color::White;
    KESTREL_FIELDS(Background, ArrowImage, Title, Description, WindowOffset, UnlocksAt, UnlocksAtRoot, Separator,
                   UpgradeScaleRoot, UpgradeBar, Arrow, ArrowOffset, BackgroundActive, BackgroundInactive, TitleActive,
                   TitleInactive, DescriptionActive, DescriptionInactive)

    /// Opens beside `attachTo`; `next` is the page that an upgrading step turns it to.
    void Show(const Ref<SceneObject>& attachTo, AttachSide side, const UpgradeTooltipPage& page,
              std::optional<UpgradeTooltipPage> next);
    void SetContext(const UpgradeTooltipPage& page);
    void SetNextInfoTooltip();
    void Close();
    [[nodiscard]] bool IsOpen() const { return Object().ActiveSelf(); }

    void Awake() override { Close(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnDeselect() override;
    void OnPointerEnter(const PointerEvent&) override;
    void OnPointerExit(const PointerEvent&) override;

private:
    void Place(const Ref<SceneObject>& attachTo, AttachSide side);

    bool _pointerIsOver = false;
    std::optional<UpgradeTooltipPage> _nextTooltipInfo;
    UpgradeTooltipPage _page;
    Ref<SceneObject> _lastAttachTo;
};

} // namespace kestrel::ui
