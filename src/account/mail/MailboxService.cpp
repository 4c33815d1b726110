/*
 * Keeps the delivered mail by id and turns it into the records the screens show. The constructor
 * subscribes to the mailbox, so a fetch fills the map through AddMail and needs no return value.
 * The lists are not stored: each call parses the held mail again, and the events are decided from
 * the same lists.
 */
#include "account/mail/MailboxService.h"

#include "core/logging/Logs.h"
#include "net/http/IHttpRequester.h"

namespace kestrel::account {
namespace {

/// The link goes to the system's opener, which would run whatever another scheme stands for.
bool IsWebAddress(const std::string& text) {
    // The form is checked first, so a Uri is built only from text that passed.
    return Uri::IsWellFormedAbsolute(text) && (Uri(text).Scheme() == "http" || Uri(text).Scheme() == "https");
}

// The service is taken by value, so the coroutine keeps it alive although the caller does not
// wait. Network failures pass on to the task; others end here in the log.
Task<> FetchLoggingFailure(std::shared_ptr<IMailboxService> service) {
    try {
        co_await service->FetchMailAsync();
    } catch (const net::NetworkException&) {
        throw;
    } catch (const std::exception& error) {
        Logs::Mailbox().ErrorFormat("Could not fetch mail. Error: {0}", error);
        Logs::Mailbox().Exception(error);
    }
}

} // namespace

MailParser::Parsed MailParser::TryParseAsMail(const DefaultVornMail& mail) {
    Parsed parsed{{mail.Id.value_or(""), MailType::PlainText, mail.Header.value_or(""), mail.Body.value_or(""),
                   mail.SentDateTime, mail.ReadDateTime}};
    if (!mail.MailActions) {
        return parsed;
    }
    // Null actions are skipped. Only the first match counts: if its link has the scheme ftp, the
    // mail is not parsable even when a later action holds a web address.
    const auto survey = std::ranges::find_if(*mail.MailActions,
                                             [](const auto& action) { return action && action->Type == "SurveyLink"; });
    if (survey != mail.MailActions->end()) {
        const std::string link = (*survey)->Value.value_or("");
        parsed.IsParsable = IsWebAddress(link);
        if (parsed.IsParsable) {
            parsed.Mail.Type = MailType::Survey;
            parsed.Mail.Link = link;
        }
    }
    return parsed;
}

MailboxService::MailboxService(std::shared_ptr<MailboxSystem> mailboxSystem,
                               std::shared_ptr<IMetaEventBus> metaEventBus)
    : _mailbox(std::move(mailboxSystem)), _metaEventBus(std::move(metaEventBus)) {
    if (!_mailbox) {
        throw ArgumentException("mailboxSystem");
    }
    _onMailAdded = _mailbox->OnMailAdded.Subscribe([this](const auto& mail) { AddMail(mail); });
}

void MailboxService::AddMail(const std::shared_ptr<IMail>& mail) {
    const auto delivered = std::dynamic_pointer_cast<DefaultVornMail>(mail);
    if (!delivered) {
        return;
    }
    if (!delivered->Id) {
        throw ArgumentException("A mail has no id");
    }
    // Providers announce the same mail again with every answer, so a known id is normal here and
    // not an error.
    if (!_receivedMails.contains(*delivered->Id)) {
        _receivedMails.Append(*delivered->Id, delivered);
    }
}

std::vector<Mail> MailboxService::GetUnreadMails() const {
    std::vector<Mail> mails;
    for (const auto& [id, mail] : _receivedMails) {
        if (auto parsed = MailParser::TryParseAsMail(*mail); parsed.IsParsable && !mail->IsRead()) {
            mails.push_back(std::move(parsed.Mail));
        }
    }
    return mails;
}

// Takes read and unread mail alike. A mail that is read and parsable is in neither list.
std::vector<Mail> MailboxService::GetNonParsableMails() const {
    std::vector<Mail> mails;
    for (const auto& [id, mail] : _receivedMails) {
        if (auto parsed = MailParser::TryParseAsMail(*mail); !parsed.IsParsable) {
            mails.push_back(std::move(parsed.Mail));
        }
    }
    return mails;
}

Task<> MailboxService::FetchMailAsync() {
    co_await _mailbox->FetchMails();
    if (_metaEventBus && HasUnreadMail()) {
        _metaEventBus->Raise(FetchedUnreadMailsEvent());
    }
}

Task<> MailboxService::MarkAsReadAsync(std::string mailID) {
    if (!_receivedMails.contains(mailID)) {
        co_return;
    }
    // This copy of the pointer keeps the mail alive after the erase, for the MarkRead below.
    const auto mail = _receivedMails[mailID];
    _receivedMails.erase(mailID);
    // Unparsable mail does not count as unread, so the event is raised even while such mail is
    // still held.
    if (_metaEventBus && !HasUnreadMail()) {
        _metaEventBus->Raise(ReadAllMailEvent());
    }
    co_await mail->MarkRead();
}

void MailboxInitSystem::Init(EcsSystems&) {
    if (_networkService.IsOnline()) {
        FetchLoggingFailure(_mailboxService).Forget();
    }
}

} // namespace kestrel::account
