#pragma once

#include "account/mail/MailboxService.h"
#include "core/container/DiContainer.h"
#include "debug/menu/IDebugMenuBuilder.h"

namespace kestrel::debug {

/// Lists the unread mails and those that could not be read, newest first; fetches new mail and marks mails read. What
/// it shows is built again from the service after every fetch and every mark.
class DebugPanelMailbox final : public IDebugPanel, public std::enable_shared_from_this<DebugPanelMailbox> {
public:
    using Dependencies = Needs<std::shared_ptr<account::IMailboxService>>;
    /// Throws ArgumentException naming "mailbox" when it is missing.
    explicit DebugPanelMailbox(std::shared_ptr<account::IMailboxService> mailbox);

    /// Adds nothing while the mailbox is switched off.
    void BuildPanel(IDebugMenuBuilder& root) override;
    void RebuildUi(std::shared_ptr<IDebugMenuBuilder> builder, std::vector<account::Mail> unreadMails,
                   std::vector<account::Mail> errorMails);

    /// The header as a foldout shows it: at most 24 characters, a longer one cut to 21 and "...".
    [[nodiscard]] static std::string ShortHeader(std::string_view header);

private:
    /// A foldout for the mail; the builder of its content.
    std::shared_ptr<IDebugMenuBuilder> RenderMailSection(IDebugMenuBuilder& builder, const account::Mail& mail);
    void RenderReadSection(std::shared_ptr<IDebugMenuBuilder> section, std::shared_ptr<IDebugMenuBuilder> content,
                           std::string mailId);
    Task<> UpdateMailbox(std::shared_ptr<IDebugMenuBuilder> builder, CancellationToken token);
    Task<> MarkRead(std::shared_ptr<IDebugMenuBuilder> builder, std::string mailId, IDebugMenuButton* button,
                    CancellationToken token);

    std::shared_ptr<account::IMailboxService> _mailbox;
    TimeSpan _artificialDelay;
};

} // namespace kestrel::debug
