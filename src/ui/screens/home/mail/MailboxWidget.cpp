/*
 * Builds and tears down the rows of unread mail and reports taps, read mail and the close button
 * as events. Two lists run side by side: the holders keep a place for each row as it was opened,
 * while the unread mails shrink as mail is read. A row's index therefore finds its holder, and the
 * holder's mail id finds the entry among the unread.
 */
#include "ui/screens/home/mail/MailboxWidget.h"

#include "core/container/SceneObjectContext.h"
#include "engine/scene/Scene.h"
#include "ui/screens/home/mail/ScreenMailbox.h"

namespace kestrel::ui {

void MailboxWidget::Setup(const SceneObject& screen, const ScreenMailboxActivationContext& context) {
    SetupUnreadMails(screen, context);
}

void MailboxWidget::SetupUnreadMails(const SceneObject& screen, const ScreenMailboxActivationContext& context) {
    // Clearing first makes each index below equal the holder's position in `_mailHolders`, which
    // `Holder` relies on.
    CleanUpMailbox();
    for (int index = 0; index < std::ssize(context.UnreadMails); ++index) {
        AddMail(screen, context.UnreadMails[index], index);
    }
}

void MailboxWidget::AddMail(const SceneObject& screen, const account::Mail& mail, int index) {
    _unreadMails.push_back(mail);
    const Ref<MailOverviewWidget> row = AddMailOverview(screen, mail, index);
    _mailHolders.push_back({index, true, mail, row});
}

Ref<MailOverviewWidget> MailboxWidget::AddMailOverview(const SceneObject& screen, const account::Mail& mail, int id) {
    const Ref<MailOverviewWidget> row =
        core::DIHelpers::InstantiateWithContext(screen, _mailOverviewTemplate, _content);
    row->Object().SetName("Mail" + std::to_string(id));
    row->Object().SetActive(true);
    row->Setup(mail, id);
    _rowClicks.push_back(row->OpenMailDetailsEvent.Subscribe([this](int mailID) { OpenMailDetails(mailID); }));
    return row;
}

MailHolder* MailboxWidget::Holder(int mailID) {
    // An index outside the list, such as the -1 of a row not yet set up, gives null.
    return mailID >= 0 && mailID < std::ssize(_mailHolders) ? &_mailHolders[mailID] : nullptr;
}

void MailboxWidget::OpenMailDetails(int mailID) {
    // A removed row keeps its holder, so a late tap is stopped by the `Active` flag.
    if (const MailHolder* holder = Holder(mailID); holder && holder->Active) {
        OpenMailDetailsEvent.Raise(*holder);
    }
}

void MailboxWidget::DestroyMailOverviews(int mailID) {
    MailHolder* holder = Holder(mailID);
    if (!holder) {
        return;
    }
    holder->Active = false;
    if (holder->MailOverviewWidget) {
        Destroy(holder->MailOverviewWidget->Object());
    }
}

void MailboxWidget::FlagMailAsRead(int mailID) {
    const MailHolder* holder = Holder(mailID);
    if (!holder) {
        return;
    }
    const std::string id = holder->Mail.ID;
    const auto unread = std::ranges::find(_unreadMails, id, &account::Mail::ID);
    if (unread == _unreadMails.end()) {
        return;
    }
    // Only this list shrinks: after mail 1 of 0, 1 and 2 is read, it has two entries, yet index 2
    // still finds its holder. A second call for the same mail finds no entry with its id and
    // raises nothing.
    _unreadMails.erase(unread);
    // The id is a local copy, so it stays valid even if a listener clears the lists.
    ReadMailEvent.Raise(id);
}

void MailboxWidget::MarkMailRead(int mailID) {
    DestroyMailOverviews(mailID);
    FlagMailAsRead(mailID);
}

void MailboxWidget::CleanUpMailbox() {
    for (const MailHolder& holder : _mailHolders) {
        // Rows removed by `DestroyMailOverviews` are already inactive and are not destroyed a
        // second time.
        if (holder.Active && holder.MailOverviewWidget) {
            Destroy(holder.MailOverviewWidget->Object());
        }
    }
    _rowClicks.clear();
    _mailHolders.clear();
    _unreadMails.clear();
}

void MailboxWidget::EnableWidget() {
    _closeClick = _closeButton->Clicked.Subscribe([this] { HideMailboxScreenEvent.Raise(); });
}

void MailboxWidget::DisableWidget() {
    _closeClick.Reset();
}

} // namespace kestrel::ui
