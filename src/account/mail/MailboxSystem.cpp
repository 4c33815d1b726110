/*
 * Joins several mail providers into one source. Registering a provider ties its three signals to
 * those of this class, so listeners subscribe once, and FetchMails then makes each provider update
 * in order of registration.
 */
#include "account/mail/MailboxSystem.h"

#include "engine/base/TypeName.h"

namespace kestrel::account {

void MailboxSystem::RegisterMailProvider(std::shared_ptr<IMailProvider> mailProvider) {
    // Providers are compared by pointer. Registering one twice would pass each of its signals on
    // twice.
    if (!mailProvider || std::ranges::count(_mailProviders, mailProvider) > 0) {
        return;
    }
    _subscriptions.push_back(mailProvider->OnUpdated.Subscribe([this] { OnMailProviderUpdated.Raise(); }));
    _subscriptions.push_back(mailProvider->OnMailAdded.Subscribe([this](auto mail) { OnMailAdded.Raise(mail); }));
    _subscriptions.push_back(mailProvider->OnMailRemoved.Subscribe([this](auto mail) { OnMailRemoved.Raise(mail); }));
    _mailProviders.push_back(std::move(mailProvider));
}

Task<> MailboxSystem::FetchMails() {
    if (_mailProviders.empty()) {
        const std::string message = "Mail providers have to be registered before calling FetchMails method.";
        _logger.Error(message);
        throw MailboxSystemException(MailboxException::MailProviderNotFound, message);
    }
    // The loop runs over a copy, because a provider registered during an await would otherwise
    // change the vector under the iteration.
    for (const auto providers = _mailProviders; const auto& entry : providers) {
        IMailProvider& provider = *entry;
        try {
            co_await provider.UpdateMails();
        } catch (const MailboxSystemException& error) {
            // The more specific type has to be caught first, or the general handler would take it.
            _logger.ErrorFormat("Error occured while fetching mail from this provider: {0},  {1} | {2}",
                                TypeName(typeid(provider)), error.ErrorMessage, ExceptionText(error));
        } catch (const std::exception& error) {
            _logger.ErrorFormat("Error occured {0} | {1}", error, ExceptionText(error));
        }
    }
}

} // namespace kestrel::account
