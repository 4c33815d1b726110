#pragma once

#include "ui/screens/home/mail/MailOverviewWidget.h"

namespace kestrel::ui {

struct ScreenMailboxActivationContext;

/// One row of the list, kept after its row is gone so that the indices of the others stay valid.
struct MailHolder {
    int MailIndex = 0;  ///< The row's position in the list as it was opened.
    bool Active = true; ///< Cleared when the row is removed.
    account::Mail Mail;
    Ref<MailOverviewWidget> MailOverviewWidget;
};

/// The list of unread mail: a row per mail, made from the row template in the order given, and a close button.
/// It raises what the player asks for; the screen decides.
class MailboxWidget final : public Component {
public:
    Signal<const MailHolder&> OpenMailDetailsEvent;
    Signal<> HideMailboxScreenEvent;
    Signal<const std::string&> ReadMailEvent; ///< With the mail's id.

    /// Makes the rows through the container of `screen`, replacing any that are left.
    void Setup(const SceneObject& screen, const ScreenMailboxActivationContext& context);
    void SetupUnreadMails(const SceneObject& screen, const ScreenMailboxActivationContext& context);
    void AddMail(const SceneObject& screen, const account::Mail& mail, int index);
    Ref<MailOverviewWidget> AddMailOverview(const SceneObject& screen, const account::Mail& mail, int id);

    void OpenMailDetails(int mailID);
    void DestroyMailOverviews(int mailID);
    void FlagMailAsRead(int mailID);
    /// The row goes, then the mail leaves the unread ones and `ReadMailEvent` is raised.
    void MarkMailRead(int mailID);
    void CleanUpMailbox();

    /// The close button raises `HideMailboxScreenEvent` while the widget is enabled.
    void EnableWidget();
    void DisableWidget();

    [[nodiscard]] const std::vector<account::Mail>& UnreadMails() const { return _unreadMails; }
    [[nodiscard]] const std::vector<MailHolder>& MailHolders() const { return _mailHolders; }

    KESTREL_FIELDS(_closeButton, _mailOverviewTemplate, _content)

private:
    [[nodiscard]] MailHolder* Holder(int mailID);

    Ref<Button> _closeButton;
    Ref<MailOverviewWidget> _mailOverviewTemplate;
    Ref<SceneObject> _content;

    std::vector<account::Mail> _unreadMails;
    std::vector<MailHolder> _mailHolders; ///< Indexed by MailIndex.
    std::vector<Subscription> _rowClicks;
    Subscription _closeClick;
};

} // namespace kestrel::ui
