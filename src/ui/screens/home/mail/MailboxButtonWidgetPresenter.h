#pragma once

#include "account/mail/MailboxService.h"
#include "core/events/MetaEventBus.h"

namespace kestrel::profile {
class IProfileService;
}

namespace kestrel::ui {

/// What home's mailbox button needs to know: whether the mailbox is open to the player at all, whether mail waits,
/// and, while it listens, when mail has come or the last has been read.
class MailboxButtonWidgetPresenter {
public:
    MailboxButtonWidgetPresenter(account::IMailboxService& mailboxService, profile::IProfileService& profileService,
                                 IMetaEventBus& metaEventBus)
        : _mailboxService(mailboxService), _profileService(profileService), _metaEventBus(metaEventBus) {}
    ~MailboxButtonWidgetPresenter() { Dispose(); }
    MailboxButtonWidgetPresenter(const MailboxButtonWidgetPresenter&) = delete;
    MailboxButtonWidgetPresenter& operator=(const MailboxButtonWidgetPresenter&) = delete;

    Signal<> OnMailboxUpdated;
    Signal<> OnMailboxEmptied;

    /// Starts listening to both mail events; `Dispose` stops both, so that an inactive button hears nothing.
    void Setup();
    void Dispose();

    /// Only after the first finished run.
    [[nodiscard]] bool IsMailboxAvailable() const;
    [[nodiscard]] bool HasUnreadMail() const { return _mailboxService.HasUnreadMail(); }
    [[nodiscard]] std::vector<account::Mail> UnreadMails() const { return _mailboxService.GetUnreadMails(); }

    void UpdateMailBox(const FetchedUnreadMailsEvent&) { OnMailboxUpdated.Raise(); }
    void UpdateEmptyMailbox(const ReadAllMailEvent&) { OnMailboxEmptied.Raise(); }

private:
    account::IMailboxService& _mailboxService;
    profile::IProfileService& _profileService;
    IMetaEventBus& _metaEventBus;
    bool _listening = false;
};

} // namespace kestrel::ui
