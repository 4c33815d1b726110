#pragma once

#include "account/mail/MailboxSystem.h"
#include "core/container/DiContainer.h"
#include "core/events/MetaEventBus.h"
#include "engine/base/OrderedMap.h"
#include "engine/ecs/EcsSystems.h"
#include "net/connection/NetworkService.h"

namespace kestrel::account {

enum class MailType { Survey, Reward, PlainText };

/// A mail as the screens show it.
struct Mail {
    std::string ID;
    MailType Type = MailType::PlainText;
    std::string Header;
    std::string Body;
    DateTime UtcSentTime;
    std::optional<DateTime> UtcReadTime;
    std::string Link; ///< An http or https address for a survey, else empty.
};

struct MailParser {
    struct Parsed {
        account::Mail Mail;
        bool IsParsable = true;
    };

    /// A mail is a survey by its first "SurveyLink" action, and not parsable when that holds no web address.
    [[nodiscard]] static Parsed TryParseAsMail(const DefaultVornMail& mail);
};

class IMailboxService {
public:
    virtual ~IMailboxService() = default;

    [[nodiscard]] virtual std::vector<Mail> GetUnreadMails() const = 0;
    [[nodiscard]] virtual std::vector<Mail> GetNonParsableMails() const = 0;
    /// Raises FetchedUnreadMailsEvent whenever it leaves unread mail.
    virtual Task<> FetchMailAsync() = 0;
    /// The mail leaves the lists, and the last one raises ReadAllMailEvent, before the server is told.
    virtual Task<> MarkAsReadAsync(std::string mailID) = 0;
    [[nodiscard]] bool HasUnreadMail() const { return !GetUnreadMails().empty(); }
};

/// Holds every mail delivered since start until it is marked read. Of two with one id the first stays.
class MailboxService : public IMailboxService, public std::enable_shared_from_this<MailboxService> {
public:
    /// The bus may be null.
    MailboxService(std::shared_ptr<MailboxSystem> mailboxSystem, std::shared_ptr<IMetaEventBus> metaEventBus);

    [[nodiscard]] std::vector<Mail> GetUnreadMails() const override;
    [[nodiscard]] std::vector<Mail> GetNonParsableMails() const override;
    Task<> FetchMailAsync() override;
    Task<> MarkAsReadAsync(std::string mailID) override;

private:
    void AddMail(const std::shared_ptr<IMail>& mail);

    std::shared_ptr<MailboxSystem> _mailbox;
    std::shared_ptr<IMetaEventBus> _metaEventBus;
    OrderedMap<std::string, std::shared_ptr<DefaultVornMail>> _receivedMails;
    Subscription _onMailAdded;
};

/// Serves while the mailbox is switched off.
class NullMailboxService : public IMailboxService {
public:
    [[nodiscard]] std::vector<Mail> GetUnreadMails() const override { return {}; }
    [[nodiscard]] std::vector<Mail> GetNonParsableMails() const override { return {}; }
    Task<> FetchMailAsync() override { return {}; }
    Task<> MarkAsReadAsync(std::string) override { throw NotSupportedException("There is no mail to mark as read"); }
};

/// Fetches the mail, without waiting for it, each time the player comes home online.
class MailboxInitSystem final : public IEcsInitSystem {
public:
    using Dependencies = Needs<std::shared_ptr<IMailboxService>, net::NetworkService&>;
    MailboxInitSystem(std::shared_ptr<IMailboxService> mailboxService, net::NetworkService& networkService)
        : _mailboxService(std::move(mailboxService)), _networkService(networkService) {}

    void Init(EcsSystems&) override;

private:
    std::shared_ptr<IMailboxService> _mailboxService;
    net::NetworkService& _networkService;
};

} // namespace kestrel::account
