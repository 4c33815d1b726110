#pragma once

#include "engine/assets/Assets.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Label.h"
#include "engine/tasks/Task.h"
#include "gamedata/DataTags.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/library/UITouchable.h"
#include "ui/widgets/previews/DistrictPreviewStage.h"

namespace kestrel::run {
class IDistrictDataProvider;
class IGameModeService;
struct SharedData;
} // namespace kestrel::run

namespace kestrel::ui {

class UITransition;

/// Presents a district that the player has won: behind a wipe it loads the district's preview stage, which draws a
/// piece of the district in the district's own look, and names the district; a tap anywhere wipes again, makes it
/// the district of the next run, and leads home, where the run is prepared anew.
///
/// One preview at a time: a context that comes while one is being opened, shown or closed is ignored. No district or
/// one that is not known, a preview that does not load and a template without a preview stage are logged; then what
/// was made is released, the screen is hidden and unloaded, and the wipe goes out again, so the player is never stuck.
class ScreenDistrictUnlockReward final : public UIScreenOf<ScreenDistrictUnlockReward>, public IWithActivationContext {
public:
    static constexpr DataTag Tag = DataTags::Screens::DistrictUnlockReward;
    static constexpr std::string_view ExplanationKey = "ui.screen_district_unlock.district_explanation";
    static constexpr int PreviewPixels = 1024;

    enum class Phase { Idle, Opening, Shown, Closing };

    using Dependencies = Needs<run::IGameModeService&, const run::IDistrictDataProvider&, run::SharedData&, EcsWorld&,
                               std::shared_ptr<UITransition>>;
    ScreenDistrictUnlockReward(run::IGameModeService& gameModeService,
                               const run::IDistrictDataProvider& districtDataProvider, run::SharedData& shared,
                               EcsWorld& world, std::shared_ptr<UITransition> transition);
    /// The pattern in a template, which is only copied.
    ScreenDistrictUnlockReward() = default;

    void ApplyContext(const UIActivationContext& context) override;

    /// Start the Async forms and log their failure.
    void DisplayPreview();
    void ClosePreview();
    Task<> DisplayPreviewAsync();
    Task<> ClosePreviewAsync();

    [[nodiscard]] Phase CurrentPhase() const { return _phase; }
    [[nodiscard]] DataTag District() const { return _id; }
    /// Null while no preview is up.
    [[nodiscard]] Ref<DistrictPreviewStage> Stage() const { return _preview; }

    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override { Release(); }

    KESTREL_FIELDS_AFTER(UIScreen, _previewImage, _close, _districtTitleText, _districtDescText)

private:
    /// Releases the preview's template, its instance and the texture; each at most once.
    void Release();
    /// Leaves nothing behind of a preview that could not be shown, and takes the screen and the wipe away.
    Task<> Abandon();
    void OnTouched();

    Ref<RawImage> _previewImage;
    Ref<UITouchable> _close;
    Ref<Label> _districtTitleText;
    Ref<Label> _districtDescText;

    ServiceRef<run::IGameModeService> _gameModeService;
    ServiceRef<const run::IDistrictDataProvider> _districtDataProvider;
    ServiceRef<run::SharedData> _shared;
    ServiceRef<EcsWorld> _world;
    std::shared_ptr<UITransition> _uiTransition;

    DataTag _id = DataTag::None;
    Phase _phase = Phase::Idle;
    bool _lookTaken = false; ///< The world wears the district's look for the preview.
    int _generation = 0;     ///< Moves on when a preview is abandoned, which its opening then notices.
    AssetHandle _previewAssetHandle;
    Ref<SceneObject> _previewAsset;
    Ref<DistrictPreviewStage> _preview;
    std::shared_ptr<RenderTexture> _rt;
    Subscription _closeTouch;
};

} // namespace kestrel::ui
