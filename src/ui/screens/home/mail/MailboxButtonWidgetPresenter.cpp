/*
 * Passes two mail events from the meta bus on as the presenter's own signals, between `Setup` and
 * `Dispose`, and opens the mailbox to players with at least one run.
 */
#include "ui/screens/home/mail/MailboxButtonWidgetPresenter.h"

#include "profile/PlayerProfile.h"
#include "profile/ProfileService.h"

namespace kestrel::ui {

void MailboxButtonWidgetPresenter::Setup() {
    _metaEventBus.Subscribe(this, &MailboxButtonWidgetPresenter::UpdateEmptyMailbox);
    _metaEventBus.Subscribe(this, &MailboxButtonWidgetPresenter::UpdateMailBox);
    _listening = true;
}

void MailboxButtonWidgetPresenter::Dispose() {
    // `OnDisable` and the destructor both come here; the flag is cleared as it is read, so only
    // the first call after a `Setup` unsubscribes.
    if (!std::exchange(_listening, false)) {
        return;
    }
    _metaEventBus.Unsubscribe(this, &MailboxButtonWidgetPresenter::UpdateEmptyMailbox);
    _metaEventBus.Unsubscribe(this, &MailboxButtonWidgetPresenter::UpdateMailBox);
}

bool MailboxButtonWidgetPresenter::IsMailboxAvailable() const {
    return _profileService.PlayerProfile().ProgressionProfile().Runs() > 0;
}

} // namespace kestrel::ui
