/*
 * Brings the content catalogues up to date and remembers, for each build, the content tag last
 * applied. Update asks ContentBundles which catalogues changed, fetches those, and then has the
 * tag stored through a BuildContentVersionService. That service reads its JSON file on first use,
 * answers from memory, and writes the whole map back for each tag added.
 */
#include "net/content/Catalogs.h"

#include "engine/base/Application.h"
#include "engine/base/Runtime.h"
#include "engine/base/Strings.h"
#include "engine/json/JsonCodec.h"
#include "net/content/ContentBundles.h"

namespace kestrel::net {
namespace {

constexpr const char* VersionsFile = "AddressablesContentVersions.json";

Task<std::vector<std::string>> FindChangedCatalogs(Log log, CancellationToken ctx) {
    try {
        co_return co_await PerGame<ContentBundles>().CheckForCatalogUpdates(ctx);
    } catch (const std::exception&) {
        log.Info("Addressables.Catalogs: CheckForCatalogUpdates failed Failed");
        // The first fault travels inside the new one, so the caller sees both the step that failed
        // and its cause.
        throw Exception("Addressables.Catalogs: CheckForCatalogUpdates failed", std::current_exception());
    }
}

Task<> FetchCatalogs(Log log, std::vector<std::string> ids, CancellationToken ctx) {
    try {
        // From here the list holds what was updated, which may differ from what was asked for, and
        // the log names those.
        ids = co_await PerGame<ContentBundles>().UpdateCatalogs(ids, ctx);
    } catch (const std::exception&) {
        log.Info("Addressables.Catalogs: Updating catalogs has failed");
        throw Exception("Addressables.Catalogs: Updating catalogs has failed", std::current_exception());
    }
    log.Info("Addressables.Catalogs: The following catalog handles have been updated:");
    for (const std::string& id : ids) {
        log.Info(" * " + id);
    }
}

} // namespace

Task<> Catalogs::Update(std::string buildId, std::string contentTag, CancellationToken ctx, Log log) {
    co_await Yield();
    if (buildId.empty() || contentTag.empty()) {
        log.ErrorFormat("Addressables.Catalogs: Trying to Update Addressables catalogs with empty {0}",
                        buildId.empty() ? "buildId" : "contentTag");
        co_return;
    }
    log.Info("Addressables.Catalogs: Updating catalogs... Content Version: " + contentTag);
    try {
        const std::vector<std::string> changed = co_await FindChangedCatalogs(log, ctx);
        if (!changed.empty()) {
            co_await FetchCatalogs(log, changed, ctx);
        }
        // Comes after the fetch, so that a failed one leaves the old tag in the file. It runs with
        // no catalogue changed too, since the tag may be new to this build all the same.
        co_await UpdateStoredContentTag(log, buildId, contentTag, ctx);
        if (changed.empty()) {
            log.Info("Addressables.Catalogs: CheckForCatalogUpdates found not catalog to update");
        }
    } catch (const std::exception&) {
        log.Error("Addressables.Catalogs: Error while updating catalogs");
        throw;
    }
}

Task<> Catalogs::UpdateStoredContentTag(Log log, std::string buildId, std::string contentTag, CancellationToken ctx) {
    // Made anew for each call, so the tag is compared with what the file holds now; adding the tag
    // below uses the same instance and does not read the file again.
    BuildContentVersionService versions(log);
    const auto stored = co_await versions.GetBuildContentTag(buildId, ctx);
    // A stored "Main" matches "main" and nothing is written; a missing or empty tag is replaced.
    if (Strings::IsNullOrEmpty(stored) || !Strings::EqualsIgnoreCase(*stored, contentTag)) {
        co_await versions.AddBuildContentTag(buildId, contentTag, ctx);
    }
}

BuildContentVersionService::BuildContentVersionService(Log log)
    : _logger(std::move(log)),
      _storage(std::make_shared<FileStorage>(PerGame<Application>().DataFolder.string(), _logger,
                                             StoredFileBound::Record)) {}

Task<std::optional<std::string>> BuildContentVersionService::GetBuildContentTag(std::string buildId,
                                                                                CancellationToken ctx) {
    co_await Initialize(ctx);
    const std::string* tag = _buildContentVersionData.Find(buildId);
    co_return tag ? std::optional(*tag) : std::nullopt;
}

Task<> BuildContentVersionService::AddBuildContentTag(std::string buildId, std::string tag, CancellationToken ctx) {
    co_await Initialize(ctx);
    // Changed in memory before the write, so a write that fails leaves this instance answering
    // with the new tag while the file may lack it. The other builds' tags are written along with
    // it.
    _buildContentVersionData[buildId] = tag;
    co_await _storage->WriteTransactional(VersionsFile, Convert::ToStream(ToJson(_buildContentVersionData).Text()),
                                          ctx);
}

Task<> BuildContentVersionService::Initialize(CancellationToken ctx) {
    co_await Yield();
    if (!_initialized) {
        try {
            const std::string bytes = Convert::ToBytes(co_await _storage->ReadStream(VersionsFile, ctx));
            for (const std::string& line :
                 ReadStoredJson(Json::Parse(bytes), _buildContentVersionData, {}, "Stored content versions")) {
                _logger.Warning(line);
            }
        } catch (const FileNotFoundException&) {
        } catch (const UnreadableFileException& error) {
            _logger.WarningFormat("The stored content versions could not be read, and are made anew: {0}", error);
        } catch (const JsonException& error) {
            _logger.ErrorFormat("Error trying to read BuildContentVersionData file {0}: {1}", VersionsFile, error);
        }
    }
    // Reached after the faults caught above as well, so a missing or broken file is tried once for
    // each instance. Any other exception, such as one from cancelling, passes this line by, and
    // the next call reads again.
    _initialized = true;
}

} // namespace kestrel::net
