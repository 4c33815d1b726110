#pragma once

#include "engine/animation/Animator.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Label.h"
#include "gamedata/DataTags.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/screens/missions/MainlineMissionSetRewardContext.h"

namespace kestrel::ui {

/// Celebrates a completed mainline set: its polaroid, covered until the player taps it, and its name. Closing it runs
/// the context's callback, which pays the set; the callback is dropped once it has run, so a second close pays
/// nothing.
class ScreenMainlineMissionSetReward final : public UIScreenOf<ScreenMainlineMissionSetReward>,
                                             public IWithActivationContext {
public:
    static constexpr DataTag Tag = DataTags::Screens::MainlineMissionSetReward;

    /// Keeps a set's context; any other leaves the kept one.
    void ApplyContext(const UIActivationContext& context) override;
    void OnPolaroidClick();
    void OnClose();

    void OnEnable() override;
    void OnDisable() override;

    KESTREL_FIELDS_AFTER(UIScreen, _missionSetImage, _missionSetText, _polaroidButton, _closeButton, _animator)

private:
    Ref<Image> _missionSetImage;
    Ref<Label> _missionSetText;
    Ref<Button> _polaroidButton;
    Ref<Button> _closeButton;
    Ref<Animator> _animator;

    std::optional<MainlineMissionSetRewardContext> _context;
    std::function<void()> _onClose; ///< Until it has run once.
    Subscription _closeClick;
    Subscription _polaroidClick;
};

} // namespace kestrel::ui
