#pragma once

#include "account/auth/IAuthService.h"
#include "account/mail/MailboxSystem.h"
#include "net/http/IHttpRequester.h"

namespace kestrel::account {

/// The client of the mail service. Only status 200 is a success; a 401 gets one token refresh and one more try.
/// Hold it in a shared_ptr.
class VornMailProvider : public IMailProvider, public std::enable_shared_from_this<VornMailProvider> {
public:
    /// `url` has no trailing slash.
    VornMailProvider(Log logger, std::shared_ptr<net::IHttpRequester> httpRequester,
                     std::shared_ptr<IAuthIdentityTokenProvider> tokenProvider, std::string url,
                     std::string languageCultureCode);

    /// An empty text stands for "v1.0".
    void SetAPIVersion(const std::string& apiVersion) { _apiVersion = apiVersion.empty() ? "v1.0" : apiVersion; }
    [[nodiscard]] const std::vector<std::shared_ptr<IMail>>& Mails() const { return _mails; }

    /// One unreadable mail fails the whole update; those before it stay announced.
    Task<> UpdateMails() override;
    /// A mail with something to claim stays in the list.
    Task<> Read(std::shared_ptr<IMail> mail) override;

protected:
    /// Null for a null element.
    [[nodiscard]] virtual std::shared_ptr<VornMail> DeserializeMail(const Json& mail) const = 0;

    Log _logger;

private:
    /// Gives the answer's text.
    Task<std::string> Post(std::string path, std::string body);
    Task<std::string> FetchToken(bool forceRefresh);
    Task<HttpResponse> PerformRequest(HttpRequest message, std::string token);

    std::shared_ptr<net::IHttpRequester> _httpRequester;
    std::shared_ptr<IAuthIdentityTokenProvider> _tokenProvider;
    std::string _url;
    std::string _apiVersion = "v1.0";
    std::string _languageCultureCode;
    std::vector<std::shared_ptr<IMail>> _mails;
};

class DefaultVornMailProvider : public VornMailProvider {
public:
    using VornMailProvider::VornMailProvider;

protected:
    [[nodiscard]] std::shared_ptr<VornMail> DeserializeMail(const Json& mail) const override;
};

} // namespace kestrel::account
