#pragma once

#include "ui/screens/home/mail/MailDetailsWidget.h"
#include "ui/screens/home/mail/MailboxWidget.h"

namespace kestrel::ui {

class ScreenMailbox;

/// What a kind of mail does: the text and deed of its action button, and whether reading it is all that it asks.
class IMailTypeInfo {
public:
    virtual ~IMailTypeInfo() = default;
    [[nodiscard]] virtual std::string ActionButtonText() const = 0;
    /// Empty for a mail without an action.
    [[nodiscard]] virtual std::function<void(const std::string&)> ActionButtonAction() const = 0;
    [[nodiscard]] virtual bool MailActionCompletedOnRead() const = 0;
};

/// Opens the survey's address in the browser, which takes only web pages.
class MailTypeInfo_Survey final : public IMailTypeInfo {
public:
    [[nodiscard]] std::string ActionButtonText() const override;
    [[nodiscard]] std::function<void(const std::string&)> ActionButtonAction() const override;
    [[nodiscard]] bool MailActionCompletedOnRead() const override { return false; }

    /// Gives whether the browser took the address.
    static bool TryOpenLink(const std::string& link);
};

/// Nothing makes such mail yet, and how it would be claimed is open: it stays unread.
class MailTypeInfo_Reward final : public IMailTypeInfo {
public:
    [[nodiscard]] std::string ActionButtonText() const override;
    [[nodiscard]] std::function<void(const std::string&)> ActionButtonAction() const override { return {}; }
    [[nodiscard]] bool MailActionCompletedOnRead() const override { return false; }
};

class MailTypeInfo_PlainText final : public IMailTypeInfo {
public:
    [[nodiscard]] std::string ActionButtonText() const override { return {}; }
    [[nodiscard]] std::function<void(const std::string&)> ActionButtonAction() const override { return {}; }
    [[nodiscard]] bool MailActionCompletedOnRead() const override { return true; }
};

/// The mailbox's logic: which details a mail gets, and telling the service that a mail has been read.
class ScreenMailboxPresenter {
public:
    ScreenMailboxPresenter(ScreenMailbox& screen, account::IMailboxService& mailboxService)
        : _screenMailbox(screen), _mailboxService(mailboxService) {}

    void SetupAndOpenMailDetails(const MailHolder& mailHolder);
    /// Empty for a kind of mail that has no entry.
    [[nodiscard]] static std::optional<MailDetailsWidget::Context>
    GetMailDetailsWidgetContextFromMailType(const MailHolder& mailHolder);
    Task<> MarkMailAsReadAsync(std::string id);
    /// Back to the list while unread mail is left; else the screen closes.
    void UpdateScreenAfterReadingMail();

private:
    ScreenMailbox& _screenMailbox;
    account::IMailboxService& _mailboxService;
};

} // namespace kestrel::ui
