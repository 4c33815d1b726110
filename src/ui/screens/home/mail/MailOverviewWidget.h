#pragma once

#include "account/mail/MailboxService.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/graphics/Label.h"

namespace kestrel::ui {

/// One row of the mailbox's list: the mail's header. A tap raises `OpenMailDetailsEvent` with the row's index.
class MailOverviewWidget final : public Component {
public:
    Signal<int> OpenMailDetailsEvent;

    void Setup(account::Mail mail, int mailID);
    void SetupMailOverviewContent();

    [[nodiscard]] const account::Mail& Mail() const { return _mail; }
    [[nodiscard]] int MailID() const { return _mailID; }

    KESTREL_FIELDS(_headerLabel, _button)

private:
    Ref<Label> _headerLabel;
    Ref<Button> _button;

    account::Mail _mail;
    int _mailID = -1;
    Subscription _click;
};

} // namespace kestrel::ui
