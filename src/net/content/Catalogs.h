#pragma once

#include "core/logging/Log.h"
#include "core/storage/IStorage.h"
#include "engine/base/OrderedMap.h"

namespace kestrel::net {

struct Catalogs {
    /// Brings the catalogues up to date and records the content tag for this build. An empty id or tag is logged and
    /// is no failure.
    static Task<> Update(std::string buildId, std::string contentTag, CancellationToken ctx, Log log);
    /// Leaves the file alone when it already has that tag, in whatever case.
    static Task<> UpdateStoredContentTag(Log log, std::string buildId, std::string contentTag, CancellationToken ctx);
};

/// The content tag last applied to each build, kept in "AddressablesContentVersions.json".
class BuildContentVersionService {
public:
    explicit BuildContentVersionService(Log log);

    Task<std::optional<std::string>> GetBuildContentTag(std::string buildId, CancellationToken ctx);
    Task<> AddBuildContentTag(std::string buildId, std::string tag, CancellationToken ctx);

private:
    /// Reads the file once. One that is missing or not JSON counts as empty.
    Task<> Initialize(CancellationToken ctx);

    Log _logger;
    std::shared_ptr<IStorage> _storage;
    OrderedMap<std::string, std::string> _buildContentVersionData;
    bool _initialized = false;
};

} // namespace kestrel::net
