/*
 * Switches the mailbox screen between its list and the details of one mail. A row's tap goes
 * through the presenter, which calls back with the context for the details; closing those either
 * returns to the list or marks the mail read and lets the presenter choose between list and
 * closing. Row taps are heard only while the list is open.
 */
#include "ui/screens/home/mail/ScreenMailbox.h"

#include "core/container/SceneObjectContext.h"
#include "core/logging/Logs.h"
#include "net/http/IHttpRequester.h"

namespace kestrel::ui {

ScreenMailbox::ScreenMailbox(account::IMailboxService& mailboxService)
    : _screenMailboxPresenter(std::make_shared<ScreenMailboxPresenter>(*this, mailboxService)) {}

void ScreenMailbox::ApplyContext(const UIActivationContext& context) {
    const auto* mailbox = dynamic_cast<const ScreenMailboxActivationContext*>(&context);
    if (!mailbox) {
        return;
    }
    _mailboxWidget->SetupUnreadMails(Object(), *mailbox);
    // These two subscriptions are renewed with each context and are not dropped in `OnDisable`,
    // unlike the row taps.
    _hideRequests = _mailboxWidget->HideMailboxScreenEvent.Subscribe([this] { HideScreen(); });
    _readRequests =
        _mailboxWidget->ReadMailEvent.Subscribe([this](const std::string& id) { ReadMailAsync(id).Forget(); });
}

void ScreenMailbox::ListenForRowTaps(bool listen) {
    if (!listen) {
        _rowTaps.Reset();
    } else if (!_rowTaps) {
        // Opening a list that is already open keeps the present subscription, so one tap opens one
        // set of details. The handler holds a bare pointer to the presenter; `_rowTaps` is
        // declared after the presenter and is thus destroyed before it.
        _rowTaps = _mailboxWidget->OpenMailDetailsEvent.Subscribe(
            [presenter = _screenMailboxPresenter.get()](const MailHolder& holder) {
                presenter->SetupAndOpenMailDetails(holder);
            });
    }
}

void ScreenMailbox::OpenMailboxWidget() {
    _mailboxWindow->SetActive(true);
    _mailboxWidget->EnableWidget();
    ListenForRowTaps(true);
}

void ScreenMailbox::CloseMailBoxWidget() {
    _mailboxWindow->SetActive(false);
    _mailboxWidget->DisableWidget();
    ListenForRowTaps(false);
}

void ScreenMailbox::CreateMailDetails(const MailDetailsWidget::Context& context) {
    _shownMailDetails = core::DIHelpers::InstantiateWithContext(Object(), _mailDetailsWidget, _mailDetailsParent);
    _shownMailDetails->Object().SetActive(true);
    _shownMailDetails->Apply(context);
    _detailsClosing = _shownMailDetails->CloseMailDetailsEvent.Subscribe(
        [this](MailDetailsWidget& details) { CloseMailDetails(details); });
    // The list gives way only once the details are filled and their closing is heard.
    CloseMailBoxWidget();
}

void ScreenMailbox::CloseMailDetails(MailDetailsWidget& mailDetailsWidget) {
    // Two taps in one frame reach here twice before the widget is gone; only the first counts.
    if (!_shownMailDetails || &*_shownMailDetails != &mailDetailsWidget) {
        return;
    }
    _detailsClosing.Reset();
    _shownMailDetails = {};
    // The widget is still read below, so this relies on `Destroy` taking effect later and not at
    // once.
    Destroy(mailDetailsWidget.Object());
    if (!mailDetailsWidget.MailActionCompleted()) {
        OpenMailboxWidget();
        return;
    }
    // Marking comes first, because the presenter then asks the service whether unread mail is
    // left.
    _mailboxWidget->MarkMailRead(mailDetailsWidget.MailID());
    _screenMailboxPresenter->UpdateScreenAfterReadingMail();
}

void ScreenMailbox::HideScreen() {
    _mailboxWidget->CleanUpMailbox();
    CloseMailboxScreen();
}

void ScreenMailbox::CloseMailboxScreen() {
    OwnLayout().Hide(Tag);
    ListenForRowTaps(false);
}

Task<> ScreenMailbox::ReadMailAsync(std::string id) {
    try {
        co_await _screenMailboxPresenter->MarkMailAsReadAsync(std::move(id));
    } catch (const net::NetworkException&) {
        // Handlers are tried in order: matched here first, a network failure leaves through the
        // task and skips the logging below.
        throw;
    } catch (const std::exception& error) {
        Logs::Mailbox().ErrorFormat("Could not read mail. Exception: {0}", error.what());
        Logs::Mailbox().Exception(error);
    }
}

void ScreenMailbox::OnDisable() {
    // Hidden from outside (a run starting): nothing of this showing may be left for the next.
    if (_shownMailDetails) {
        _detailsClosing.Reset();
        Destroy(_shownMailDetails->Object());
        _shownMailDetails = {};
    }
    // After `HideScreen` the lists are already empty, and a second cleaning does nothing.
    _mailboxWidget->CleanUpMailbox();
    _mailboxWidget->DisableWidget();
    ListenForRowTaps(false);
}

} // namespace kestrel::ui
