/*
 * Talks to the mail service over HTTP. UpdateMails and Read both go through Post, which gets a
 * token, sends the request and turns any status but 200 into an exception. UpdateMails reads the
 * answer one element at a time, with DeserializeMail choosing the kind of mail, announces each
 * mail and then replaces the list. Errors are logged where they occur and thrown on, so the caller
 * still learns of them.
 */
#include "account/mail/VornMailProvider.h"

#include "analytics/AudienceManager.h"
#include "core/json/KestrelJson.h"
#include "net/http/HttpExtensions.h"

namespace kestrel::account {
namespace {

struct VornMailGetMailRequestParameter {
    std::string Language;
    std::map<std::string, std::string> Metric;

    void Describe(auto& field) {
        field("language", Language);
        field("metrics", Metric);
    }
};

struct VornMailPostRequestParameter {
    MailText Id;

    void Describe(auto& field) { field("id", Id); }
};

// The elements stay raw JSON here, so that DeserializeMail can decide on their type.
struct UpdateMailHttpResponseMessage {
    std::vector<Json> Mails; ///< Each provider reads its own kind of mail.

    void Describe(auto& field) { field("mail", Mails); }
};

} // namespace

VornMailProvider::VornMailProvider(Log logger, std::shared_ptr<net::IHttpRequester> httpRequester,
                                   std::shared_ptr<IAuthIdentityTokenProvider> tokenProvider, std::string url,
                                   std::string languageCultureCode)
    : _logger(std::move(logger)),
      _httpRequester(std::move(httpRequester)),
      _tokenProvider(std::move(tokenProvider)),
      _url(std::move(url)),
      _languageCultureCode(std::move(languageCultureCode)) {}

Task<> VornMailProvider::UpdateMails() {
    try {
        const VornMailGetMailRequestParameter parameter{_languageCultureCode,
                                                        analytics::AudienceManager::GetAudienceParams()};
        const auto answer =
            FromJson<UpdateMailHttpResponseMessage>(Json::Parse(co_await Post("mail", ToJson(parameter).Text())));
        // Collected apart from _mails, so a failure halfway leaves the previous list in place.
        std::vector<std::shared_ptr<IMail>> mails;
        for (const Json& element : answer.Mails) {
            if (const auto mail = DeserializeMail(element)) {
                // The mail holds its provider weakly. The provider owns its mails through _mails,
                // and a strong pointer back would keep both alive for good.
                mail->InitWithProvider(weak_from_this());
                mails.push_back(mail);
                // Raised before the list is replaced: a handler that calls Mails() here still sees
                // the previous one.
                OnMailAdded.Raise(mail);
            }
        }
        _mails = std::move(mails);
        OnUpdated.Raise();
    } catch (const MailboxSystemException& error) {
        _logger.ErrorFormat("Error occured: Code{0} {1} on UpdateMails", error.ResponseCode, error.ErrorMessage);
        throw;
    } catch (const std::exception& error) {
        _logger.ErrorFormat("Error occured: {0} | {1} while trying to serialize UpdateMailHttpResponseMessage", error,
                            ExceptionText(error));
        throw;
    }
}

Task<> VornMailProvider::Read(std::shared_ptr<IMail> mail) {
    const auto delivered = std::dynamic_pointer_cast<VornMail>(mail);
    if (!delivered) {
        throw Exception("Trying to read a mail that was not created by this provider. This should not happen");
    }
    // The service is told first. If that fails, the exception leaves the list untouched and no
    // signal is raised.
    co_await Post("mail/read", ToJson(VornMailPostRequestParameter{delivered->Id}).Text());
    if (!mail->CanClaimAttachment()) {
        std::erase(_mails, mail);
        OnMailRemoved.Raise(mail);
    }
    OnUpdated.Raise();
}

// With the path "mail" and the default version, the address is _url followed by /v1.0/mail.
Task<std::string> VornMailProvider::Post(std::string path, std::string body) {
    // The player's whole mailbox, each mail with its texts and attachments.
    constexpr HttpLimits MailLimits{.Bytes = 1 << 20};
    HttpRequest message("POST", Uri(Format("{0}/{1}/{2}", _url, _apiVersion, path)), MailLimits);
    message.Headers.Set("Content-Type", "application/json; charset=utf-8");
    message.Body = std::move(body);

    // The message is passed as a copy, so it is still whole, body included, for the second try.
    HttpResponse response = co_await PerformRequest(message, co_await FetchToken(false));
    // A 401 means that the service did not accept the token, even if it had not expired by the
    // local clock, so the second try forces a refresh. A second 401 falls through to the exception
    // below.
    if (response.Status == 401) {
        response = co_await PerformRequest(message, co_await FetchToken(true));
    }
    if (response.Status != 200) {
        throw MailboxSystemException(MailboxException::HttpRequestError, response.Body, response.Status);
    }
    co_return std::move(response.Body);
}

// Gives the held token while it is valid and not expired, else a refreshed one. Any failure leaves
// as a MailboxSystemException with the code Authentication and, as there is no mail answer, a
// ResponseCode of -1.
Task<std::string> VornMailProvider::FetchToken(bool forceRefresh) {
    try {
        if (!forceRefresh) {
            const AuthIdentityToken held = co_await _tokenProvider->ProvideIdentityToken({});
            if (held.IsValidAndNotExpiredAt(DateTime::UtcNow())) {
                co_return held.Token;
            }
        }
        co_return (co_await _tokenProvider->RefreshIdentityToken({})).Token;
    } catch (const std::exception& error) {
        const std::string message = Format("Exception {0}, while trying to fetch auth token", error);
        _logger.Error(message);
        throw MailboxSystemException(MailboxException::Authentication, message);
    }
}

Task<HttpResponse> VornMailProvider::PerformRequest(HttpRequest message, std::string token) {
    try {
        // The token goes on this call's own copy, so the caller's message never carries an old one
        // into a retry.
        net::Bearer(message, token);
        co_return co_await _httpRequester->Request(std::move(message), {});
    } catch (const std::exception& error) {
        _logger.ErrorFormat("Error occured: {0} | {1} while calling SendRequest() in RemoteMailProvider", error,
                            ExceptionText(error));
        throw;
    }
}

std::shared_ptr<VornMail> DefaultVornMailProvider::DeserializeMail(const Json& mail) const {
    try {
        return FromJson<std::shared_ptr<DefaultVornMail>>(mail);
    } catch (const JsonException& error) {
        _logger.ErrorFormat("Error: {0} | {1} while calling DeserializeMail", error, ExceptionText(error));
        // Turned into the mailbox's own exception type, with the text of the element in the
        // message, so UpdateMails logs it in its first handler.
        throw MailboxSystemException(MailboxException::Serialize, "Cannot deserialize " + mail.Text());
    }
}

} // namespace kestrel::account
