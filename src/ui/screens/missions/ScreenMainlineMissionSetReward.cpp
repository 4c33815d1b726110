/*
 * Fills the picture and the name from the kept context each time it is enabled, and runs the close
 * callback at most once per applied context. A context must be applied before the screen is
 * enabled, because OnEnable is the one place that reads it.
 */
#include "ui/screens/missions/ScreenMainlineMissionSetReward.h"

namespace kestrel::ui {

void ScreenMainlineMissionSetReward::ApplyContext(const UIActivationContext& context) {
    if (const auto* set = dynamic_cast<const MainlineMissionSetRewardContext*>(&context)) {
        _context = *set;
        // Held apart from the copied context, so that OnClose can empty it while the picture and
        // name stay for a later enable.
        _onClose = set->OnCloseCallback;
    }
}

void ScreenMainlineMissionSetReward::OnPolaroidClick() {
    if (_animator) {
        _animator->Play(AnimatorId("Click"));
    }
}

void ScreenMainlineMissionSetReward::OnClose() {
    // Taken before it runs: the callback may show screens, and a second close must find nothing to run.
    if (std::function<void()> onClose = std::exchange(_onClose, nullptr)) {
        onClose();
    }
    OwnLayout().Hide(Layout.ScreenID);
}

void ScreenMainlineMissionSetReward::OnEnable() {
    _closeClick = _closeButton->Clicked.Subscribe([this] { OnClose(); });
    _polaroidClick = _polaroidButton->Clicked.Subscribe([this] { OnPolaroidClick(); });
    if (_context) {
        _missionSetImage->Sprite = _context->Sprite;
        _missionSetText->SetText(_context->Name);
        if (_animator) {
            _animator->Play(AnimatorId("Reset"));
        }
    }
}

void ScreenMainlineMissionSetReward::OnDisable() {
    _closeClick.Reset();
    _polaroidClick.Reset();
}

} // namespace kestrel::ui
