#pragma once

#include <map>

#include "net/pylon/HttpDownloader.h"
#include "net/pylon/PylonIdentifiers.h"

namespace kestrel::net {

class IGamedataResolver {
public:
    virtual ~IGamedataResolver() = default;
    /// The same set, named by its digest.
    virtual Task<GamedataIdentifier> Resolve(GamedataIdentifier identifier, CancellationToken token) = 0;
};

/// Asks the service what a reference name stands for, and remembers the answers.
class ReferenceGamedataResolver : public IGamedataResolver,
                                  public std::enable_shared_from_this<ReferenceGamedataResolver> {
public:
    ReferenceGamedataResolver(Log logger, std::shared_ptr<IDownloader> downloader, std::string hostname)
        : _logger(std::move(logger)), _downloader(std::move(downloader)), _hostname(std::move(hostname)) {}

    Task<GamedataIdentifier> Resolve(GamedataIdentifier identifier, CancellationToken token) override;

private:
    Log _logger;
    std::shared_ptr<IDownloader> _downloader;
    std::string _hostname;
    std::map<std::string, std::string> _cache;
};

} // namespace kestrel::net
