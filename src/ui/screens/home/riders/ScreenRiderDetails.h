#pragma once

#include "engine/canvas/Canvas.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/controls/Pointer.h"
#include "engine/tasks/Cancellation.h"
#include "gamedata/DataTags.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/screens/preview/CharacterPreviewStage.h"
#include "ui/screens/upgrades/UpgradePanelWidget.h"

namespace kestrel::economy {
class CharactersDataConfig;
class IBoardService;
class IRiderService;
class IUpgradeService;
} // namespace kestrel::economy
namespace kestrel::run {
class IGameModeService;
struct SharedData;
} // namespace kestrel::run

namespace kestrel::ui {

class IUISpritesProvider;

/// What the rider details are opened on.
struct ScreenRiderDetailContext : UIActivationContext {
    DataTag RiderDataTag;
    std::string LockedMessage; ///< What the panel says while the rider is locked.
    bool ShowNewBoardTooltip = false;
};

/// One rider in 3D, turned by a drag, with its upgrade panel, Select and Board. The screen stays invisible, and takes
/// no touch, until the model greets; a missing configuration, a failed load or a greeting that never comes hides it
/// again with one logged error. A showing while a rider is shown keeps that rider.
class ScreenRiderDetails final : public UIScreenOf<ScreenRiderDetails>,
                                 public IWithActivationContext,
                                 public IDragHandler {
public:
    static constexpr DataTag Tag = DataTags::Screens::RiderDetail;

    using Dependencies = Needs<run::SharedData&, const economy::CharactersDataConfig&, PerksCollection, EcsWorld&,
                               economy::IBoardService&, run::IGameModeService&, economy::IUpgradeService&,
                               economy::IRiderService&, const IUISpritesProvider&>;
    ScreenRiderDetails(run::SharedData& sharedData, const economy::CharactersDataConfig& characters,
                       PerksCollection perks, EcsWorld& ecsWorld, economy::IBoardService& boardService,
                       run::IGameModeService& gameModeService, economy::IUpgradeService& upgradeService,
                       economy::IRiderService& riderService, const IUISpritesProvider& spritesProvider);
    /// The pattern in a template, which is only copied.
    ScreenRiderDetails() = default;

    void ApplyContext(const UIActivationContext& context) override;
    void OnDrag(const PointerEvent& event) override;

    void OnClose();
    void ShowBoardSelectionScreen();
    void EquipedBoard(DataTag board);
    void CloseBoardSelection();
    void OnSelectCharacter();
    void OnRiderUpgrade();
    void TimelineCallbackPlayAnimatedTooltip();
    void TimelineCallbackRefreshPerksAndMultiplier();
    [[nodiscard]] bool IsAnimating() const { return _playingBoardAnimation; }
    /// Shown and done preparing.
    [[nodiscard]] bool IsReady() const { return _ready; }
    [[nodiscard]] DataTag ShownRider() const { return _riderDataTag; }
    [[nodiscard]] const CharacterPreviewStage& Preview() const { return *_preview; }
    [[nodiscard]] const UpgradePanelWidget& UpgradePanel() const { return *_upgradePanelWidget; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    KESTREL_FIELDS_AFTER(UIScreen, _close, _select, _selectLabel, _selectedLabel, _canvasGroup, _blobLocked,
                         _blobUnlocked, _upgradePanelWidget, _upgradeTimelinePlayer, _boardSelectionButton,
                         _boardSelectionIcon, _breadcrumbOnBoardSelection, _newBoardAnimation, _previewImage, _preview,
                         _greetTimeout, _selectedTint)
    KESTREL_METHODS(&ScreenRiderDetails::TimelineCallbackPlayAnimatedTooltip,
                    &ScreenRiderDetails::TimelineCallbackRefreshPerksAndMultiplier)

private:
    Task<> PrepareRiderDetails(ScreenRiderDetailContext context, CancellationToken token);
    Task<> EnterGameMode(DataTag previousRider);
    Task<> RestPreviewWhileCovered(int covering);
    void Uncover();
    void Fail(std::string_view message);
    void SetVisible(bool visible);
    void UpdateSelectButton();
    void UpdateBoardIcon(DataTag board);
    void UpdateBreadcrumbOnBoardSelectionButton();
    [[nodiscard]] std::optional<UpgradePanelWidget::Context> TryGetUpgradePanelContext() const;
    void RefreshEntireUpgradePanel();

    Ref<Button> _close;
    Ref<Button> _select;
    Ref<SceneObject> _selectLabel;
    Ref<SceneObject> _selectedLabel;
    Ref<CanvasGroup> _canvasGroup;
    Ref<SceneObject> _blobLocked;
    Ref<SceneObject> _blobUnlocked;
    Ref<UpgradePanelWidget> _upgradePanelWidget;
    Ref<UpgradeTimelineDirector> _upgradeTimelinePlayer;
    Ref<Button> _boardSelectionButton;
    Ref<Image> _boardSelectionIcon;
    Ref<SceneObject> _breadcrumbOnBoardSelection;
    Ref<engine::Animator> _newBoardAnimation;
    Ref<RawImage> _previewImage;
    Ref<CharacterPreviewStage> _preview;
    float _greetTimeout = 4; ///< Seconds to wait for the greeting.
    Color _selectedTint{0.66f, 0.7f, 0.82f, 1};

    run::SharedData* _sharedData = nullptr;
    const economy::CharactersDataConfig* _characters = nullptr;
    PerksCollection _perks;
    EcsWorld* _ecsWorld = nullptr;
    economy::IBoardService* _boardService = nullptr;
    run::IGameModeService* _gameModeService = nullptr;
    economy::IUpgradeService* _upgradeService = nullptr;
    economy::IRiderService* _riderService = nullptr;
    const IUISpritesProvider* _spritesProvider = nullptr;

    DataTag _riderDataTag = DataTag::None;
    std::string _lockedString;
    bool _playingBoardAnimation = false;
    bool _ready = false;
    bool _selecting = false;
    int _covering = 0; ///< Moves on whenever the boards go, which ends the wait of the last opening.
    std::optional<CancellationSource> _preparation;
    Subscription _closeClick;
    Subscription _selectClick;
    Subscription _boardClick;
};

} // namespace kestrel::ui
