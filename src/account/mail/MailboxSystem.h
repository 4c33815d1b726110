#pragma once

#include <boost/describe/enum.hpp>

#include "account/mail/VornMail.h"
#include "core/logging/Log.h"

namespace kestrel::account {

enum class MailboxException {
    Initialize,
    Serialize,
    MailNotFound,
    MailProviderNotFound,
    HttpRequestError,
    Authentication,
    LanguageCultureCodeError
};
BOOST_DESCRIBE_ENUM(MailboxException, Initialize, Serialize, MailNotFound, MailProviderNotFound, HttpRequestError,
                    Authentication, LanguageCultureCodeError)

class MailboxSystemException : public Exception {
public:
    MailboxSystemException(MailboxException code, const std::string& message, int responseCode = -1)
        : Exception(Format("{0} : {1}", code, message)), ResponseCode(responseCode), ErrorMessage(message) {}

    int ResponseCode; ///< The HTTP status; -1 when the error did not come from an answer.
    std::string ErrorMessage;
};

/// Fetches from any number of providers in turn, and passes on what they announce.
class MailboxSystem : public std::enable_shared_from_this<MailboxSystem> {
public:
    explicit MailboxSystem(Log logger) : _logger(std::move(logger)) {}

    /// Null, and one that is already registered, are ignored.
    void RegisterMailProvider(std::shared_ptr<IMailProvider> mailProvider);
    /// Fails only when there is no provider. A provider's failure is logged, and the next is asked.
    Task<> FetchMails();

    Signal<> OnMailProviderUpdated;
    Signal<std::shared_ptr<IMail>> OnMailAdded;
    Signal<std::shared_ptr<IMail>> OnMailRemoved;

private:
    Log _logger;
    std::vector<std::shared_ptr<IMailProvider>> _mailProviders;
    std::vector<Subscription> _subscriptions;
};

} // namespace kestrel::account
