#pragma once

#include "account/mail/MailboxService.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/graphics/Label.h"

namespace kestrel::ui {

/// One mail read in full: its header and body, a back button, and, for a mail that asks for something (a survey),
/// an action button. Either button raises `CloseMailDetailsEvent`; `MailActionCompleted` then says whether the mail
/// has been dealt with, which reading alone does for a plain mail.
class MailDetailsWidget final : public Component {
public:
    struct Context {
        account::Mail Mail;
        int MailIndex = 0;
        std::string ActionButtonText;
        std::string ActionString;                                   ///< The mail's link.
        std::function<void(const std::string&)> ActionButtonAction; ///< Empty for a mail without an action.
        bool MailActionCompletedOnRead = false;
    };

    Signal<MailDetailsWidget&> CloseMailDetailsEvent;

    void Apply(const Context& context);
    void SetupActionButton(const Context& context);
    void FinishMailAction() { _mailActionCompleted = true; }

    [[nodiscard]] int MailID() const { return _mailID; }
    [[nodiscard]] bool MailActionCompleted() const { return _mailActionCompleted; }
    [[nodiscard]] const account::Mail& Mail() const { return _mail; }

    void OnEnable() override;
    void OnDisable() override;

    KESTREL_FIELDS(_header, _body, _backButton, _actionButton, _actionButtonLabel)

private:
    Ref<Label> _header;
    Ref<Label> _body;
    Ref<Button> _backButton;
    Ref<Button> _actionButton;
    Ref<Label> _actionButtonLabel;

    account::Mail _mail;
    int _mailID = -1;
    bool _mailActionCompleted = false;
    Subscription _backClick;
    Subscription _actionClick;
};

} // namespace kestrel::ui
