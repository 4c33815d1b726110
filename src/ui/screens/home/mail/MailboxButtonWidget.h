#pragma once

#include "engine/canvas/controls/Controls.h"
#include "engine/scene/ComponentServices.h"
#include "ui/screens/home/mail/MailboxButtonWidgetPresenter.h"

namespace kestrel::ui {

/// Home's mailbox button. It stays hidden until the player has finished a run, and then shows while unread mail
/// waits; a tap opens the mailbox with that mail. It listens for mail only while it is active.
class MailboxButtonWidget final : public Component {
public:
    using Dependencies = Needs<account::IMailboxService&, profile::IProfileService&, IMetaEventBus&>;
    MailboxButtonWidget(account::IMailboxService& mailboxService, profile::IProfileService& profileService,
                        IMetaEventBus& metaEventBus);
    /// The pattern in a template, which is only copied.
    MailboxButtonWidget() = default;

    void SetupMailbox();
    void ActivateButton();
    void DeactivateButton();
    void SetMailBoxActivationState(bool activate);
    void OpenMailbox();

    [[nodiscard]] const MailboxButtonWidgetPresenter& Presenter() const { return *_mailboxButtonWidgetPresenter; }

    void OnEnable() override;
    void OnDisable() override;

    KESTREL_FIELDS(_mailboxButton)

private:
    Ref<Button> _mailboxButton;

    std::unique_ptr<MailboxButtonWidgetPresenter> _mailboxButtonWidgetPresenter;
    Subscription _click;
    Subscription _updated;
    Subscription _emptied;
};

} // namespace kestrel::ui
