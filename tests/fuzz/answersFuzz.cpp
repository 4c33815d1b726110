// The readers of the servers' answers, each given any bytes as the body of a successful answer, or, for the ping, as
// its Date header: the login server's state after a login, a refresh and a registration, the server time, the
// game-data service's manifests, references and pinned set, the cloud save's profile and the mailbox's mails. Each
// gives a value or the game's own error. An identity that the game would keep reads back, whole and valid, at the next
// start; a manifest that is read is written and reads back to itself; a date is taken as the server time only within
// the times that a server can rightly answer, and then never runs backwards.
#include "FuzzFaults.h"
#include "account/auth/AuthBackend.h"
#include "account/auth/AuthJson.h"
#include "account/cloudsave/CloudsaveService.h"
#include "account/mail/MailboxService.h"
#include "account/mail/VornMailProvider.h"
#include "engine/base/Application.h"
#include "engine/base/Runtime.h"
#include "net/connection/NetworkConnectionListener.h"
#include "net/pylon/PylonExtensions.h"
#include "net/pylon/PylonJson.h"
#include "net/pylon/gamedata/ReferenceGamedataResolver.h"
#include "support/TestFolders.h"

using namespace kestrel;
using fuzz::Fault;
using fuzz::ReadOrRefuse;

namespace {

/// Answers every request at once, with the same status and body.
class Answering final : public net::IHttpRequester, public net::IDownloader {
public:
    explicit Answering(std::string_view body) : _body(body) {}

    Task<HttpResponse> Request(HttpRequest, CancellationToken) override {
        HttpResponse response{.Status = 200, .ReasonPhrase = "OK", .Body = _body};
        response.Headers.Set("Content-Type", "application/json");
        return TaskFromResult(std::move(response));
    }
    Task<std::string> Download(net::DownloadAddress, CancellationToken) override { return TaskFromResult(_body); }

private:
    std::string _body;
};

class FixedClock final : public account::IAuthClock {
public:
    [[nodiscard]] DateTime NowUTC() const override { return DateTime(2026, 12, 30, 11, 0, 0, DateTimeKind::Utc); }
};

class HeldToken final : public account::IAuthIdentityTokenProvider {
public:
    Task<account::AuthIdentityToken> ProvideIdentityToken(CancellationToken) override {
        return TaskFromResult(Token());
    }
    Task<account::AuthIdentityToken> RefreshIdentityToken(CancellationToken) override {
        return TaskFromResult(Token());
    }

private:
    static account::AuthIdentityToken Token() { return {"token", DateTime::MaxValue()}; }
};

template <class T>
std::optional<T> Finished(const Task<T>& task, std::string_view what) {
    if (!task.IsDone()) {
        Fault("an answer that has come waits", what);
    }
    return ReadOrRefuse([&] { return task.Result(); });
}

void CheckIdentity(const std::optional<account::AuthStoredIdentity>& identity, bool withRefreshToken) {
    if (!identity) {
        return;
    }
    if (!identity->User.IsValid() || (withRefreshToken && !identity->RefreshToken.IsValid()) ||
        !identity->IdentityToken.IsValid()) {
        Fault("an identity with blanks is accepted", account::AuthJson::Serialize(*identity));
    }
    const std::string stored = account::AuthJson::Serialize(*identity);
    const auto back = ReadOrRefuse([&] { return account::AuthJson::Deserialize<account::AuthStoredIdentity>(stored); });
    if (!back || *back != *identity) {
        Fault("a stored identity does not read back", stored);
    }
}

void CheckLogin(std::string_view body) {
    const auto backend =
        std::make_shared<account::HttpBackend>(std::make_shared<FixedClock>(), std::make_shared<Answering>(body),
                                               Uri("https://meta.kestrel.invalid/"), "v1.0");
    CheckIdentity(Finished(backend->Register({}), "register"), true);
    CheckIdentity(Finished(backend->Refresh({"refresh"}, {}), "refresh"), true);
    CheckIdentity(Finished(backend->Login(account::AuthProviderCredentials::ForPlay("code"), {}), "login"), true);
    CheckIdentity(Finished(backend->Connect({"token", DateTime::MaxValue()},
                                            account::AuthProviderCredentials::ForPlay("code"), {}),
                           "connect"),
                  false);
}

void CheckServerTime(std::string_view text) {
    // A header holds no line break: the value ends at the first.
    HttpResponse response{.Status = 200};
    response.Headers.Set("Date", std::string(text.substr(0, text.find_first_of(std::string_view("\r\n\0", 3)))));
    const std::optional<DateTime> date = response.Date();
    net::ServerTimeHelper helper;
    const bool taken = helper.UpdateServerTime(date) == net::ServerTimeVerdict::Taken;
    const auto now = ReadOrRefuse([&] { return helper.ServerTime(); });
    if (!now) {
        Fault("the server time cannot be told", text);
    }
    if (date && taken && !helper.Window().Contains(date->ToUniversalTime())) {
        Fault("a date is taken outside the times that a server can rightly answer", text);
    }
    if (date && taken && *now < date->ToUniversalTime()) {
        Fault("the server time runs backwards", now->ToIsoString());
    }
}

template <class T>
void CheckRewritten(const T& record) {
    const std::string written = net::PylonJson::Serialize(record);
    const auto back = ReadOrRefuse([&] { return net::PylonJson::Deserialize<T>(written); });
    if (!back || !*back || net::PylonJson::Serialize(**back) != written) {
        Fault("a rewritten document of the game-data service differs", written);
    }
}

void CheckPylon(std::string_view text) {
    if (const auto client = ReadOrRefuse([&] { return net::Validated::Deserialize<net::ClientManifest>(text); })) {
        CheckRewritten(*client);
        (void)client->GetBundlesContentTag("build");
        (void)net::PylonExtensions::GetServiceURI(*client, "meta", Uri("https://meta.kestrel.invalid/"));
        (void)net::PylonExtensions::GetMetadataURI(*client, "terms_url", Uri("https://kestrel.invalid/terms"));
    }
    if (const auto manifest = ReadOrRefuse([&] { return net::Validated::Deserialize<net::GamedataManifest>(text); })) {
        CheckRewritten(*manifest);
        (void)net::GamedataSet{{"kestrel", "key"}, *manifest}.AllObjects();
    }
    if (const auto index = ReadOrRefuse([&] { return net::PylonJson::Deserialize<net::GamedataReferenceIndex>(text); });
        index && *index) {
        CheckRewritten(**index);
    }
    if (const auto pinned = ReadOrRefuse([&] { return net::PylonJson::Deserialize<net::PinnedGamedata>(text); });
        pinned && *pinned) {
        CheckRewritten(**pinned);
    }
    const auto resolver = std::make_shared<net::ReferenceGamedataResolver>(Log::Null, std::make_shared<Answering>(text),
                                                                           "gamedata.kestrel.invalid");
    if (const auto resolved = Finished(resolver->Resolve({"kestrel", "production"}, {}), "reference")) {
        if (resolved->Key.size() != 40) {
            Fault("a reference resolves to no digest", resolved->Key);
        }
    }
}

void CheckCloudSave(std::string_view text) {
    if (const auto response = ReadOrRefuse([&] { return account::ProfileResolver{}.Deserialize(text); })) {
        const std::string written = response->Profile.ToText();
        if (profile::Profile::FromText(written).ToText() != written) {
            Fault("a profile from the cloud does not read back", written);
        }
    }
}

void CheckMails(std::string_view text) {
    const auto provider = std::make_shared<account::DefaultVornMailProvider>(
        Log::Null, std::make_shared<Answering>(text), std::make_shared<HeldToken>(), "https://mail.kestrel.invalid",
        "en");
    const Task<> update = provider->UpdateMails();
    if (!update.IsDone()) {
        Fault("an answer that has come waits", "mail");
    }
    if (!ReadOrRefuse([&] {
            update.Result();
            return true;
        })) {
        return;
    }
    for (const std::shared_ptr<account::IMail>& mail : provider->Mails()) {
        (void)account::MailParser::TryParseAsMail(dynamic_cast<const account::DefaultVornMail&>(*mail));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One game for the whole process, whose files, such as the mailbox's audience, are its own.
    static const TempFolder folder;
    static Runtime* const runtime = [] {
        auto* made = new Runtime();
        PerGame<Application>().DataFolder = folder.Path();
        return made;
    }();
    (void)runtime;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckLogin(text);
    CheckServerTime(text);
    CheckPylon(text);
    CheckCloudSave(text);
    CheckMails(text);
    return 0;
}
