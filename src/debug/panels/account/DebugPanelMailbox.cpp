/*
 * Shows the mailbox as two groups, unread mails and error mails, inside one foldout. BuildPanel
 * draws what the service already holds and starts no fetch; UpdateMailbox and MarkRead wait for
 * the service and then hand its current lists to RebuildUi. RebuildUi clears the foldout and draws
 * all of it again, so a button or section from an earlier drawing must not be used after it.
 */
#include "debug/panels/account/DebugPanelMailbox.h"

#include <fmt/format.h>

#include "core/features/FeatureFlags.h"
#include "debug/panels/DebugPanelText.h"
#include "engine/base/StableSort.h"

namespace kestrel::debug {
namespace {

// Sent times of 10, 30 and 20 ticks give the keys -10, -30 and -20, which sort to 30, 20, 10.
void NewestFirst(std::vector<account::Mail>& mails) {
    // Ascending by the negated ticks is descending by time, with equals in their order.
    StableSort(mails, [](const account::Mail& mail) { return -mail.UtcSentTime.Ticks(); });
}

} // namespace

DebugPanelMailbox::DebugPanelMailbox(std::shared_ptr<account::IMailboxService> mailbox)
    : _mailbox(RequireArgument(std::move(mailbox), "mailbox")) {}

void DebugPanelMailbox::BuildPanel(IDebugMenuBuilder& root) {
    if (!FeatureFlags::IsEnabled(Feature::Mailbox)) {
        return;
    }
    RebuildUi(root.Foldout("MAILBOX"), _mailbox->GetUnreadMails(), _mailbox->GetNonParsableMails());
}

std::string DebugPanelMailbox::ShortHeader(std::string_view header) {
    constexpr std::size_t Limit = 24;
    // The dots count towards the limit: 24 characters stay whole, while 25 become 21 plus 3, which
    // is 24 again.
    return header.size() <= Limit ? std::string(header) : std::string(header.substr(0, Limit - 3)) + "...";
}

void DebugPanelMailbox::RebuildUi(std::shared_ptr<IDebugMenuBuilder> builder, std::vector<account::Mail> unreadMails,
                                  std::vector<account::Mail> errorMails) {
    builder->Clear();
    // Both groups are made before either is filled, which fixes their order; the unnamed one
    // between them stays empty.
    const std::shared_ptr<IDebugMenuBuilder> unread = builder->Group();
    builder->Group();
    const std::shared_ptr<IDebugMenuBuilder> errors = builder->Group();
    unread->Header(fmt::format("Unread ({})", unreadMails.size()));
    errors->Header(fmt::format("Error mails ({})", errorMails.size()));
    NewestFirst(unreadMails);
    NewestFirst(errorMails);
    for (const account::Mail& mail : unreadMails) {
        // The button goes into the mail's own section but gets the whole foldout's builder, since
        // a mark redraws both lists.
        RenderReadSection(RenderMailSection(*unread, mail), builder, mail.ID);
    }
    for (const account::Mail& mail : errorMails) {
        RenderReadSection(RenderMailSection(*errors, mail), builder, mail.ID);
    }
    builder->Button("Update Mailbox", [&](IDebugMenuButton& button) {
        button.onClick().Bind([weak = weak_from_this(), builder](CancellationToken token) {
            const auto self = weak.lock();
            return self ? self->UpdateMailbox(builder, std::move(token)) : CompletedTask();
        });
    });
}

std::shared_ptr<IDebugMenuBuilder> DebugPanelMailbox::RenderMailSection(IDebugMenuBuilder& builder,
                                                                        const account::Mail& mail) {
    std::shared_ptr<IDebugMenuBuilder> section = builder.Foldout(ShortHeader(mail.Header));
    section->InputField("Body", mail.Body);
    section->Field("Created (Utc)", mail.UtcSentTime.ToString("yyyy-M-d"));
    return section;
}

void DebugPanelMailbox::RenderReadSection(std::shared_ptr<IDebugMenuBuilder> section,
                                          std::shared_ptr<IDebugMenuBuilder> content, std::string mailId) {
    section->Button("Mark Read", [&](IDebugMenuButton& button) {
        button.onClick().Bind([weak = weak_from_this(), content, mailId, &button](CancellationToken token) {
            const auto self = weak.lock();
            return self ? self->MarkRead(content, mailId, &button, std::move(token)) : CompletedTask();
        });
    });
}

Task<> DebugPanelMailbox::UpdateMailbox(std::shared_ptr<IDebugMenuBuilder> builder, CancellationToken token) {
    // The fetch takes no token, so a cancellation during it is noticed only afterwards; the lists
    // already shown are then left alone.
    co_await _mailbox->FetchMailAsync();
    if (token.IsCancellationRequested()) {
        co_return;
    }
    RebuildUi(builder, _mailbox->GetUnreadMails(), _mailbox->GetNonParsableMails());
}

Task<> DebugPanelMailbox::MarkRead(std::shared_ptr<IDebugMenuBuilder> builder, std::string mailId,
                                   IDebugMenuButton* button, CancellationToken token) {
    // Set before the first wait, while the clicked button still exists; nothing in this method
    // touches it after that.
    button->SetLabel("Sending ...");
    co_await Delay(_artificialDelay, token);
    // The token reaches the delay but not this call, so a cancellation from here on does not stop
    // the mark and only skips the redraw.
    co_await _mailbox->MarkAsReadAsync(mailId);
    // The button may have gone with the panel meanwhile; the mailbox's own foldout is rebuilt only while it lives.
    if (!token.IsCancellationRequested()) {
        RebuildUi(builder, _mailbox->GetUnreadMails(), _mailbox->GetNonParsableMails());
    }
}

} // namespace kestrel::debug
