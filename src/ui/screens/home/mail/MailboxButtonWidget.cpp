/*
 * Shows or hides home's mailbox button as the presenter reports mail, and opens the mailbox screen
 * on a tap. Enabling starts the presenter, sets the button once from the present state and then
 * follows its two signals; disabling drops the subscriptions and disposes the presenter.
 */
#include "ui/screens/home/mail/MailboxButtonWidget.h"

#include "ui/screens/home/mail/ScreenMailbox.h"

namespace kestrel::ui {

MailboxButtonWidget::MailboxButtonWidget(account::IMailboxService& mailboxService,
                                         profile::IProfileService& profileService, IMetaEventBus& metaEventBus)
    : _mailboxButtonWidgetPresenter(
          std::make_unique<MailboxButtonWidgetPresenter>(mailboxService, profileService, metaEventBus)) {}

void MailboxButtonWidget::OnEnable() {
    MailboxButtonWidgetPresenter& presenter = *_mailboxButtonWidgetPresenter;
    presenter.Setup();
    if (!presenter.IsMailboxAvailable()) {
        // Returning here leaves both signals unsubscribed, so new mail cannot bring the button up
        // before the next enabling.
        DeactivateButton();
        return;
    }
    // The state is read once by hand, since the signals tell only of later changes.
    SetupMailbox();
    _updated = presenter.OnMailboxUpdated.Subscribe([this] { SetupMailbox(); });
    _emptied = presenter.OnMailboxEmptied.Subscribe([this] { DeactivateButton(); });
}

void MailboxButtonWidget::OnDisable() {
    _click.Reset();
    _updated.Reset();
    _emptied.Reset();
    _mailboxButtonWidgetPresenter->Dispose();
}

void MailboxButtonWidget::SetupMailbox() {
    SetMailBoxActivationState(_mailboxButtonWidgetPresenter->HasUnreadMail());
}

void MailboxButtonWidget::SetMailBoxActivationState(bool activate) {
    if (activate) {
        ActivateButton();
    } else {
        DeactivateButton();
    }
}

void MailboxButtonWidget::ActivateButton() {
    // As home's other buttons do, it hides when the layout lacks the screen that it leads to.
    if (!UILayouts::Get(DataTags::Layouts::MainMenu).Contains(ScreenMailbox::Tag)) {
        DeactivateButton();
        return;
    }
    // Each mail update can come through here again; the single `_click` slot holds the newest
    // subscription.
    _click = _mailboxButton->Clicked.Subscribe([this] { OpenMailbox(); });
    _mailboxButton->Object().SetActive(true);
}

void MailboxButtonWidget::DeactivateButton() {
    if (_mailboxButton) {
        _click.Reset();
        _mailboxButton->Object().SetActive(false);
    }
}

void MailboxButtonWidget::OpenMailbox() {
    auto context = std::make_shared<ScreenMailboxActivationContext>();
    // The list is fetched at the tap, so it includes mail that came after the button appeared.
    context->UnreadMails = _mailboxButtonWidgetPresenter->UnreadMails();
    UILayouts::Get(DataTags::Layouts::MainMenu).Show(ScreenMailbox::Tag, std::move(context));
}

} // namespace kestrel::ui
