/*
 * Each run asks the profile service for a save failure and returns at once when there is none.
 * Otherwise it makes the toast if there is none yet, and shows the formatted reason.
 */
#include "ui/screens/SaveNoticeSystem.h"

#include "ui/library/UIView.h"
#include "ui/localization/Localization.h"

namespace kestrel::ui {

void SaveNoticeSystem::Run(EcsSystems&) {
    const std::optional<std::string> reason = _profiles.TakeSaveFailure();
    if (!reason) {
        return;
    }
    if (!_toast) {
        // Above the pop-ups, so that it is seen over any screen of home or of a run.
        _notice = Instantiate(LoadTemplate(Template), UIViews::Get(Views::Popup).Root());
        _notice->SetActive(true);
        _toast = _notice->GetComponent<Toast>();
        if (!_toast) {
            throw ContentException(fmt::format("{} holds no Toast", Template));
        }
        _toast->Seconds = NoticeSeconds;
    }
    const std::string text = Format(Localization::GetString(ProgressNotSaved), *reason);
    // Skipped only if the same text is showing with nothing waiting behind it; another reason
    // still goes to the toast.
    const bool onScreen = _toast->IsShowing() && _toast->Waiting() == 0 && _toast->Text && _toast->Text->Text() == text;
    if (!onScreen) {
        _toast->Show(text);
    }
}

void SaveNoticeSystem::Destroy(EcsSystems&) {
    // Qualified because the member of the same name hides the free function here.
    engine::Destroy(_notice);
}

} // namespace kestrel::ui
