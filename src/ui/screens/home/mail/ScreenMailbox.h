#pragma once

#include "engine/scene/ComponentServices.h"
#include "gamedata/DataTags.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/screens/home/mail/ScreenMailboxPresenter.h"

namespace kestrel::ui {

struct ScreenMailboxActivationContext final : UIActivationContext {
    std::vector<account::Mail> UnreadMails;
};

/// The player's unread mail, opened by home's mailbox button. It shows either the list or one mail's details;
/// closing the details of a mail that has been dealt with marks it read, and the screen closes once none is left.
class ScreenMailbox final : public UIScreenOf<ScreenMailbox>, public IWithActivationContext {
public:
    static constexpr DataTag Tag = DataTags::Screens::Mailbox;

    using Dependencies = Needs<account::IMailboxService&>;
    explicit ScreenMailbox(account::IMailboxService& mailboxService);
    /// The pattern in a template, which is only copied.
    ScreenMailbox() = default;

    /// Builds the list; does nothing unless the context is a `ScreenMailboxActivationContext`.
    void ApplyContext(const UIActivationContext& context) override;

    void OpenMailboxWidget();
    void ShowScreen() { OpenMailboxWidget(); }
    void CloseMailBoxWidget();
    void CreateMailDetails(const MailDetailsWidget::Context& context);
    void CloseMailDetails(MailDetailsWidget& mailDetailsWidget);
    void HideScreen();
    void CloseMailboxScreen();
    /// Not awaited by anyone: the screen has moved on by the time that the server answers.
    Task<> ReadMailAsync(std::string id);

    [[nodiscard]] const MailboxWidget& Mailbox() const { return *_mailboxWidget; }
    /// The mail being read, or null while the list shows.
    [[nodiscard]] Ref<MailDetailsWidget> MailDetails() const { return _shownMailDetails; }

    void OnEnable() override { OpenMailboxWidget(); }
    void OnDisable() override;

    KESTREL_FIELDS_AFTER(UIScreen, _mailboxWindow, _mailboxWidget, _mailDetailsWidget, _mailDetailsParent)

private:
    void ListenForRowTaps(bool listen);

    Ref<SceneObject> _mailboxWindow;
    Ref<MailboxWidget> _mailboxWidget;
    Ref<MailDetailsWidget> _mailDetailsWidget; ///< The template of the details.
    Ref<SceneObject> _mailDetailsParent;

    std::shared_ptr<ScreenMailboxPresenter> _screenMailboxPresenter;
    Ref<MailDetailsWidget> _shownMailDetails;
    Subscription _rowTaps;
    Subscription _hideRequests;
    Subscription _readRequests;
    Subscription _detailsClosing;
};

} // namespace kestrel::ui
