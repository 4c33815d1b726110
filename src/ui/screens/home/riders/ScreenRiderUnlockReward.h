#pragma once

#include "engine/canvas/Canvas.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/graphics/Label.h"
#include "engine/tasks/Cancellation.h"
#include "engine/timeline/Director.h"
#include "gamedata/DataTags.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/screens/preview/CharacterPreviewStage.h"

#include <functional>

namespace kestrel::economy {
class CharactersDataConfig;
}
namespace kestrel::run {
struct SharedData;
}

namespace kestrel::ui {

/// What a rider won as a reward is presented with.
struct RiderUnlockContext final : UIActivationContext {
    DataTag Value;                           ///< The rider won.
    std::function<void()> OnDisableCallback; ///< Runs once when the screen is next hidden; may be empty.
    bool UseTransparentBackground = false;
    void CannotShow() const override {
        if (OnDisableCallback) {
            OnDisableCallback();
        }
    }
};

/// Presents a rider that the player has won: the rider comes out of the dark on a stage while the unlock timeline
/// plays around it, then the player closes the screen or tries the rider, which opens its details. The screen stays
/// invisible, and takes no touch, until the rider has struck its unlock pose; a rider that cannot be shown hides it
/// again with one logged error. Every hide, however it comes, runs the callbacks of the contexts shown since the last.
class ScreenRiderUnlockReward final : public UIScreenOf<ScreenRiderUnlockReward>, public IWithActivationContext {
public:
    static constexpr DataTag Tag = DataTags::Screens::RiderUnlockReward;

    using Dependencies = Needs<const economy::CharactersDataConfig&, run::SharedData&, EcsWorld&>;
    ScreenRiderUnlockReward(const economy::CharactersDataConfig& characters, run::SharedData& sharedData,
                            EcsWorld& ecsWorld)
        : _characters(&characters), _sharedData(&sharedData), _ecsWorld(&ecsWorld) {}
    /// The pattern in a template, which is only copied.
    ScreenRiderUnlockReward() = default;

    void ApplyContext(const UIActivationContext& context) override;

    void OnClose();
    void OnTryRider();
    /// The timeline's signal: the rider's colours come back over `_revealTime`.
    void TimelineCallbackReveal();

    [[nodiscard]] bool IsReady() const { return _ready; }
    [[nodiscard]] DataTag ShownRider() const { return _characterTag; }
    [[nodiscard]] const CharacterPreviewStage& Preview() const { return *_preview; }
    /// How dark the rider is drawn, from 1 (a silhouette) to 0.
    [[nodiscard]] float Darkness() const { return _darkness; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    KESTREL_FIELDS_AFTER(UIScreen, _previewImage, _preview, _close, _try, _name, _playableDirector, _animator,
                         _canvasGroup, _burst, _greetTimeout, _revealTime)
    KESTREL_METHODS(&ScreenRiderUnlockReward::TimelineCallbackReveal)

private:
    Task<> PrepareRiderDetails(DataTag character, bool useTransparentBackground, CancellationToken token);
    void Fail(std::string_view message);
    void SetVisible(bool visible);
    void SetDarkness(float darkness);
    void StartTimeline();
    void DeleteTimeline();

    Ref<RawImage> _previewImage;
    Ref<CharacterPreviewStage> _preview;
    Ref<Button> _close;
    Ref<Button> _try;
    Ref<Label> _name;
    Ref<engine::Director> _playableDirector;
    Ref<engine::Animator> _animator;
    Ref<CanvasGroup> _canvasGroup;
    Ref<engine::Animator> _burst; ///< What the timeline's own track moves.
    float _greetTimeout = 4;      ///< Seconds to wait for the unlock pose.
    float _revealTime = 0.6f;

    const economy::CharactersDataConfig* _characters = nullptr;
    run::SharedData* _sharedData = nullptr;
    EcsWorld* _ecsWorld = nullptr;

    DataTag _characterTag = DataTag::None;
    std::vector<std::function<void()>> _onDisableCallbacks;
    std::optional<CancellationSource> _preparation;
    bool _ready = false;
    float _darkness = 1;
    bool _revealing = false;
    Subscription _closeClick;
    Subscription _tryClick;
};

} // namespace kestrel::ui
