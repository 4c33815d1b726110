#pragma once

#include "core/logging/Log.h"
#include "net/http/IHttpRequester.h"

namespace kestrel::net {

struct DownloadAddress {
    std::string Url;
    std::string Secret; ///< A part of `Url` that no log line or message may show; empty when there is none.
    HttpLimits Limits;  ///< What the answer may take; the requester's time-out stands over the deadline.
};

class IDownloader {
public:
    virtual ~IDownloader() = default;

    /// The body of a successful GET. Fails with NotfoundException for 403 and 404, OfflineException for 502 and 503,
    /// and else with a NetworkException.
    virtual Task<std::string> Download(DownloadAddress address, CancellationToken token) = 0;
};

class HttpDownloader : public IDownloader, public std::enable_shared_from_this<HttpDownloader> {
public:
    /// Logs nothing: whoever asked says a failure, once.
    explicit HttpDownloader(std::shared_ptr<IHttpRequester> requester) : _requester(std::move(requester)) {}

    Task<std::string> Download(DownloadAddress address, CancellationToken token) override;

private:
    std::shared_ptr<IHttpRequester> _requester;
};

} // namespace kestrel::net
