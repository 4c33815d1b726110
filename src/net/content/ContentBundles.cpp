#include "net/content/ContentBundles.h"

#include "core/logging/Logs.h"
#include "core/settings/Settings.h"
#include "core/storage/AssetReader.h"
#include "engine/assets/Assets.h"
#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "engine/base/Runtime.h"
#include "engine/base/Strings.h"
#include "engine/base/WorkScope.h"
#include "engine/crypto/Digest.h"
#include "engine/http/HttpClient.h"
#include "net/content/CDN.h"
#include "net/http/IHttpRequester.h"

#include <cstring>
#include <fstream>

namespace kestrel::net {

/// A bundle to lay over the content, and what kept it off.
struct BundleCandidate {
    CheckedCatalogEntry Bundle;
    UnpackedBundle Unpacked;
    std::exception_ptr Fault;
};

namespace {

constexpr const char* PackagedCatalog = "catalog.json";
constexpr TimeSpan CatalogPatience = TimeSpan::FromSeconds(5);
constexpr TimeSpan BundlePatience = TimeSpan::FromSeconds(15);
// The start waits for the two answers about the catalogue.
constexpr HttpLimits CatalogHashLimits{.Bytes = 64 << 10, .Deadline = TimeSpan::FromSeconds(5)};
constexpr HttpLimits CatalogLimits{.Bytes = ContentBundles::CatalogBound, .Deadline = TimeSpan::FromSeconds(10)};
constexpr std::int64_t MaxBundleBytes = std::int64_t{64} << 20;

/// As many bytes as the catalogue lists for the bundle, whose digest they must match.
HttpLimits BundleLimits(const BundleLocation& bundle) {
    return {.Bytes = bundle.Size > 0 ? std::min(bundle.Size, MaxBundleBytes) : MaxBundleBytes,
            .Deadline = TimeSpan::FromMinutes(2)};
}

std::string SuccessfulBody(HttpResponse response, const std::string& what) {
    if (!response.IsSuccess()) {
        throw NetworkException(Format("Failed downloading: {0}, status: {1}", what, response.StatusName()));
    }
    return std::move(response.Body);
}

/// Whether a request failed because its answer was larger than its limit.
bool PassedItsLimit(const HttpTransportException& error) {
    return error.Failure() == HttpFailure::TooLarge;
}

void VerifyHash(const BundleLocation& bundle, std::string_view bytes) {
    if (const std::string hash = Digest::Sha1Hex(bytes); hash != bundle.Hash) {
        throw FormatException(
            Format("Bundle {0} had invalid hash, expected: {1} got: {2}", bundle.Name(), bundle.Hash, hash));
    }
}

/// Unpacks a bundle into the cache's folder under a name of its own, which no key of the cache has, until it is
/// proven. Leaves nothing behind when it fails.
UnpackedBundle Stage(const BundleLocation& bundle, std::string_view packed, const std::filesystem::path& folder) {
    return UnpackedBundle::Unpack(packed, bundle.UnpackedBound(), folder);
}

/// A proven bundle takes its place in the cache.
UnpackedBundle Commit(FileStorage& cache, const UnpackedBundle& staged, const BundleLocation& bundle) {
    try {
        cache.Move(staged.File().filename().string(), bundle.Hash);
    } catch (...) {
        RemoveStoredFile(staged.File());
        throw;
    }
    return UnpackedBundle::Open(staged.File().parent_path() / bundle.Hash, bundle.UnpackedBound());
}

/// The cached bundle was damaged on this device: a server that lists it gives it again.
KESTREL_EXCEPTION(DamagedCacheException, Exception);

/// Proves the candidates from `first` to `last` together over `beneath`; where they fail, each half over what passed
/// before it, down to the single bundles that fail, which keep their faults. Each proof that passes is of the whole
/// stack as it then lies, so that what passed is a stack that passed as a whole. `beneath` ends as that stack.
void ProveStack(const std::function<void(const BundleProof&)>& proof, std::vector<BundleProof::Lying>& beneath,
                std::vector<BundleCandidate>& candidates, std::size_t first, std::size_t last, bool cached,
                const CancellationToken& stop) {
    BundleProof stack{{}, beneath, cached, stop};
    for (std::size_t index = first; index < last; ++index) {
        if (!candidates[index].Fault) {
            stack.Bundles.push_back({candidates[index].Bundle, &candidates[index].Unpacked});
        }
    }
    if (stack.Bundles.empty()) {
        return;
    }
    try {
        proof(stack);
        for (std::size_t index = first; index < last; ++index) {
            if (!candidates[index].Fault) {
                beneath.emplace_back(candidates[index].Bundle.Hash, candidates[index].Unpacked.File());
            }
        }
        return;
    } catch (...) {
        // Given up on as the game quits, the bundles are neither proven nor at fault.
        if (stack.Bundles.size() == 1 || stop.IsCancellationRequested()) {
            for (std::size_t index = first; index < last; ++index) {
                if (!candidates[index].Fault) {
                    candidates[index].Fault = std::current_exception();
                }
            }
            return;
        }
    }
    const std::size_t middle = first + (last - first) / 2;
    ProveStack(proof, beneath, candidates, first, middle, cached, stop);
    ProveStack(proof, beneath, candidates, middle, last, cached, stop);
}

/// Gives each candidate that fails the proof its fault; without a proof every one passes.
void ProveTogether(const std::function<void(const BundleProof&)>& proof, std::vector<BundleProof::Lying> beneath,
                   std::vector<BundleCandidate>& candidates, bool cached, const CancellationToken& stop = {}) {
    if (proof) {
        ProveStack(proof, beneath, candidates, 0, candidates.size(), cached, stop);
    }
}

} // namespace

float DownloadHandle::Progress() const {
    std::int64_t received = 0;
    for (const auto& count : _received) {
        received += *count;
    }
    return received >= _totalBytes ? 1 : static_cast<float>(received) / static_cast<float>(_totalBytes);
}

ContentBundles::ContentBundles()
    : _catalogStore((PerGame<Application>().CacheFolder / "catalog").string(), Logs::Storage(),
                    ContentBundles::CatalogBound),
      _bundleFolder(PerGame<Application>().CacheFolder / "bundles"),
      _bundleCache(_bundleFolder.string(), Logs::Storage(), StoredFileBound::Cache) {}

void ContentBundles::Initialize() {
    const AssetReader package("");
    if (std::exchange(_initialized, true) || !package.FileExists(PackagedCatalog)) {
        return;
    }
    const std::string bytes = Convert::ToBytes(package.ReadStream(PackagedCatalog));
    _catalog = ReadCatalog(bytes);
    _catalogHash = _packagedHash = Digest::Sha1Hex(bytes);
    RemoveWhatIsNoBundle();
    MountCached(_catalog.Bundles);
    try {
        if (_catalogStore.Exists(_packagedHash)) {
            AdoptStoredCatalog();
        }
    } catch (const std::exception& error) {
        Logs::Addressables().WarningFormat(
            "The stored catalog (cache/catalog/{0}) is unusable, keeping the packaged one: {1}", _packagedHash, error);
    }
}

void ContentBundles::RemoveWhatIsNoBundle() const {
    // A bundle is cached under its hash and nothing else: any other file in the folder is what a start cut short, or
    // an earlier build, left while it staged one.
    const auto isHash = [](const std::string& name) {
        return name.size() == 40 &&
               std::ranges::all_of(name, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
    };
    std::error_code error;
    for (std::filesystem::directory_iterator entry(_bundleFolder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (isHash(name) || IsSetAsideName(name) || entry->is_directory(error)) {
            continue;
        }
        if (RemoveStoredFile(entry->path())) {
            Logs::Addressables().InfoFormat("Removed cache/bundles/{0}, which is no bundle of the cache", name);
        } else {
            Logs::Addressables().WarningFormat(
                "Unable to remove cache/bundles/{0}, which is no bundle of the cache: {1}", name, std::strerror(errno));
        }
    }
}

void ContentBundles::AdoptStoredCatalog() {
    const std::string bytes = Convert::ToBytes(_catalogStore.ReadStream(_packagedHash));
    const CheckedCatalog stored = ReadCatalog(bytes);
    MountCached(stored.Bundles);
    std::vector<CheckedCatalogEntry> cached;
    std::ranges::copy_if(stored.Bundles, std::back_inserter(cached),
                         [this](const auto& bundle) { return _mounted.contains(bundle.Hash); });
    if (cached.size() == stored.Bundles.size() && stored.Dropped.empty()) {
        _catalog.Bundles = std::move(cached);
        _catalogHash = Digest::Sha1Hex(bytes);
        return;
    }
    std::set<std::string> cachedNames;
    for (const CheckedCatalogEntry& bundle : cached) {
        std::erase_if(_catalog.Bundles,
                      [&](const BundleLocation& packaged) { return packaged.Name() == bundle.Name(); });
        _catalog.Bundles.push_back(bundle);
        cachedNames.insert(bundle.Name());
    }
    // This mixture is nobody's catalogue, so any that a server has is news.
    _catalogHash.clear();
    try {
        AdoptKept(cachedNames);
    } catch (const std::exception& error) {
        Logs::Addressables().WarningFormat("The stored list of bundles in use (cache/catalog/{0}) is unusable: {1}",
                                           KeptKey(), error);
    }
}

void ContentBundles::AdoptKept(const std::set<std::string>& cachedNames) {
    if (!_catalogStore.Exists(KeptKey())) {
        return;
    }
    std::vector<CheckedCatalogEntry> kept = ReadCatalog(Convert::ToBytes(_catalogStore.ReadStream(KeptKey()))).Bundles;
    std::erase_if(kept, [&](const CheckedCatalogEntry& bundle) { return cachedNames.contains(bundle.Name()); });
    MountCached(kept);
    for (const CheckedCatalogEntry& bundle : kept) {
        if (_mounted.contains(bundle.Hash)) {
            std::erase_if(_catalog.Bundles,
                          [&](const BundleLocation& listed) { return listed.Name() == bundle.Name(); });
            _catalog.Bundles.push_back(bundle);
        }
    }
}

Task<> ContentBundles::KeepReplaced(const CheckedCatalog& fetched, CancellationToken token) {
    ContentCatalog kept{.Id = fetched.Id};
    for (const auto& [hash, mounted] : _mounted) {
        const auto sameName = [&](const CheckedCatalogEntry& listed) { return listed.Name() == mounted.Name(); };
        const bool replaced = std::ranges::any_of(fetched.Bundles, sameName) &&
                              std::ranges::none_of(fetched.Bundles, [&](const CheckedCatalogEntry& listed) {
                                  return sameName(listed) && _mounted.contains(listed.Hash);
                              });
        if (replaced) {
            kept.Bundles.push_back(mounted);
        }
    }
    if (!kept.Bundles.empty()) {
        co_await _catalogStore.WriteTransactional(KeptKey(), Convert::ToStream(kept.Text()), token);
    } else if (_catalogStore.Exists(KeptKey())) {
        co_await _catalogStore.Delete(KeptKey(), token);
    }
}

void ContentBundles::MountCached(const std::vector<CheckedCatalogEntry>& bundles) {
    std::vector<CheckedCatalogEntry> cached;
    std::set<std::string> seen;
    for (const CheckedCatalogEntry& bundle : bundles) {
        if (!_mounted.contains(bundle.Hash) && !_refused.contains(bundle.Hash) && _bundleCache.Exists(bundle.Hash) &&
            seen.insert(bundle.Hash).second) {
            cached.push_back(bundle);
        }
    }
    if (BeforeMount && !cached.empty()) {
        BeforeMount({cached.begin(), cached.end()});
    }
    std::vector<BundleCandidate> found;
    for (const CheckedCatalogEntry& bundle : cached) {
        try {
            found.push_back({bundle, OpenCached(bundle), nullptr});
        } catch (const DamagedCacheException& error) {
            Logs::Addressables().WarningFormat("The cached bundle {0} is unusable: {1}", bundle.Name(), error);
        } catch (const std::exception& fault) {
            Refuse(bundle, fault);
        }
    }
    // Proven again, for they may have been cached by a build that proved less, or proved against another package, or
    // under another stack.
    ProveTogether(Proof, Beneath(), found, true);
    Lay(found);
}

void ContentBundles::Lay(const std::vector<BundleCandidate>& proven) {
    for (const BundleCandidate& candidate : proven) {
        if (candidate.Fault) {
            Refuse(candidate.Bundle, candidate.Fault);
            continue;
        }
        try {
            Mount(candidate.Bundle, candidate.Unpacked);
        } catch (const std::exception& fault) {
            Refuse(candidate.Bundle, fault);
        }
    }
}

UnpackedBundle ContentBundles::OpenCached(const BundleLocation& bundle) {
    const std::filesystem::path file = _bundleFolder / bundle.Hash;
    std::string start(2, '\0');
    try {
        if (const auto in = OpenStoredFile(file, StoredFileBound::Cache).TakeStream(); !in->read(start.data(), 2)) {
            start.clear();
        }
    } catch (const std::exception& error) {
        throw DamagedCacheException(error.what());
    }
    if (!UnpackedBundle::IsPacked(start)) {
        try {
            return UnpackedBundle::Open(file, bundle.UnpackedBound());
        } catch (const std::exception& error) {
            throw DamagedCacheException(error.what());
        }
    }
    // Cached as it came, by an earlier build: unpacked once, into its place.
    std::string packed;
    try {
        packed = ReadStoredFile(file, StoredFileBound::Cache).TakeBytes();
        VerifyHash(bundle, packed);
    } catch (const std::exception& error) {
        throw DamagedCacheException(error.what());
    }
    return Commit(_bundleCache, Stage(bundle, packed, _bundleFolder), bundle);
}

void ContentBundles::Mount(const BundleLocation& bundle, const UnpackedBundle& unpacked) {
    if (!_mounted.contains(bundle.Hash)) {
        // A fault that a reader meets in one of its files names the bundle by its hash.
        unpacked.MountInto(PerGame<Assets>().Files, bundle.Hash);
        _mounted.emplace(bundle.Hash, bundle);
        _mountOrder.push_back(bundle.Hash);
    }
}

std::vector<BundleProof::Lying> ContentBundles::Beneath() const {
    std::vector<BundleProof::Lying> lying;
    for (const std::string& hash : _mountOrder) {
        if (std::error_code missing; std::filesystem::is_regular_file(_bundleFolder / hash, missing)) {
            lying.emplace_back(hash, _bundleFolder / hash);
        }
    }
    return lying;
}

void ContentBundles::Unmounted(const std::string& hash) {
    _mounted.erase(hash);
    std::erase(_mountOrder, hash);
}

Task<std::vector<std::string>> ContentBundles::CheckForCatalogUpdates(CancellationToken token) {
    Initialize();
    std::vector<std::string> changed;
    if (_catalog.HashAddress.empty()) {
        co_return changed;
    }
    try {
        HttpResponse response =
            co_await Fetch({_catalog.HashAddress, ResourceType::Text}, CatalogHashLimits, nullptr, token);
        if (response.Status != 404 &&
            Strings::Trim(SuccessfulBody(std::move(response), _catalog.HashAddress)) != _catalogHash) {
            changed.push_back(_catalog.Id);
        }
    } catch (const HttpTransportException& error) {
        if (!error.NoServerAnswered()) {
            throw;
        }
    }
    co_return changed;
}

Task<std::vector<std::string>> ContentBundles::UpdateCatalogs(std::vector<std::string> ids, CancellationToken token) {
    Initialize();
    std::erase_if(ids, [this](const std::string& id) { return id != _catalog.Id; });
    if (ids.empty()) {
        co_return ids;
    }
    const std::string bytes = SuccessfulBody(
        co_await Fetch({_catalog.Address, ResourceType::CatalogData}, CatalogLimits, nullptr, token), _catalog.Address);
    CheckedCatalog fetched = ReadCatalog(bytes);
    if (fetched.Id != _catalog.Id) {
        throw FormatException("The server sent another catalog than " + _catalog.Id);
    }
    MountCached(fetched.Bundles);
    std::vector<std::string> listed;
    for (const CheckedCatalogEntry& bundle : fetched.Bundles) {
        listed.push_back(bundle.Hash);
    }
    // A bundle in use stays cached, and is played on by later starts, until the one that replaces it is proven. Noted
    // before the catalogue is stored, so that a start that ends between the two still finds it.
    co_await KeepReplaced(fetched, token);
    co_await _catalogStore.WriteTransactional(_packagedHash, Convert::ToStream(bytes), token);

    // Where the catalogue itself lives stays the package's to say.
    _catalog.Bundles = std::move(fetched.Bundles);
    _catalogHash = Digest::Sha1Hex(bytes);
    for (const auto& [hash, mounted] : _mounted) {
        listed.push_back(hash);
    }
    co_await WhenAll(_bundleCache.Prune(listed, token), _catalogStore.Prune({_packagedHash, KeptKey()}, token));
    co_return ids;
}

const std::vector<CheckedCatalogEntry>& ContentBundles::Bundles() {
    Initialize();
    return _catalog.Bundles;
}

std::vector<CheckedCatalogEntry> ContentBundles::Locations(const std::vector<std::string>& labels) {
    std::vector<CheckedCatalogEntry> found;
    std::ranges::copy_if(Bundles(), std::back_inserter(found), [&](const CheckedCatalogEntry& bundle) {
        return std::ranges::find_first_of(bundle.Labels, labels) != bundle.Labels.end();
    });
    return found;
}

void ContentBundles::ClearCache() {
    _bundleCache.Clear();
    _mounted.clear();
    _mountOrder.clear();
}

void ContentBundles::DropCached(const std::string& hash) {
    if (_bundleCache.Exists(hash)) {
        _bundleCache.Delete(hash);
    }
    Unmounted(hash);
}

void ContentBundles::Distrust(const std::string& hash) {
    // Refused first, so that it stays out of this game when the file cannot be deleted.
    _refused.insert(hash);
    if (_bundleCache.Exists(hash)) {
        _bundleCache.Delete(hash);
    }
}

std::vector<BundleLocation> ContentBundles::Mounted() const {
    std::vector<BundleLocation> mounted;
    for (const auto& [hash, bundle] : _mounted) {
        mounted.push_back(bundle);
    }
    return mounted;
}

std::int64_t ContentBundles::DownloadSize(const std::vector<CheckedCatalogEntry>& bundles) const {
    std::int64_t size = 0;
    for (const CheckedCatalogEntry& bundle : bundles) {
        size += _mounted.contains(bundle.Hash) || _refused.contains(bundle.Hash) ? 0 : bundle.Size;
    }
    return size;
}

/// The bundles of one download, handed out a few at a time, and how they ended.
struct ContentBundles::DownloadQueue {
    std::vector<CheckedCatalogEntry> Bundles;
    std::vector<std::shared_ptr<std::atomic<std::int64_t>>> Received;
    /// What arrived of each, staged unproven.
    std::vector<std::optional<UnpackedBundle>> Staged;
    std::size_t Next = 0;
    int Answered = 0;
    int Failed = 0;
    std::string FirstFailure;
    CancellationSource Deadline;
};

DownloadHandle ContentBundles::Download(const std::vector<CheckedCatalogEntry>& bundles, TimeSpan deadline) {
    DownloadHandle handle;
    handle._totalBytes = DownloadSize(bundles);
    auto queue = std::make_shared<DownloadQueue>();
    for (const CheckedCatalogEntry& bundle : bundles) {
        if (!_mounted.contains(bundle.Hash) && !_refused.contains(bundle.Hash)) {
            queue->Bundles.push_back(bundle);
            queue->Received.push_back(handle._received.emplace_back(std::make_shared<std::atomic<std::int64_t>>(0)));
        }
    }
    queue->Staged.resize(queue->Bundles.size());
    queue->Deadline.CancelAfter(deadline);
    handle._deadline = queue->Deadline;
    handle.Completion = DownloadAll(std::move(queue));
    // Work that is given up stops the downloads that it began.
    auto stop = std::make_shared<WorkScope::Undo>(
        WorkScope::OnGivenUp(WorkScope::Kind::Download, [deadline = handle._deadline] { deadline.Cancel(); }));
    handle.Completion.WhenDone([stop]() mutable { stop.reset(); });
    return handle;
}

Task<> ContentBundles::DownloadAll(std::shared_ptr<DownloadQueue> queue) {
    std::vector<Task<>> workers;
    for (int worker = 0; worker < DownloadsAtOnce && std::cmp_less(worker, queue->Bundles.size()); ++worker) {
        workers.push_back(DownloadEach(queue));
    }
    co_await WhenAll(std::move(workers));
    queue->Deadline.Cancel();
    co_await LayDownloaded(queue);
    const std::size_t unanswered = queue->Bundles.size() - queue->Answered;
    if (queue->Failed > 0) {
        Logs::Addressables().ErrorFormat(
            "{0} of {1} content bundles were not downloaded, and are fetched again by a later start; the first, {2}",
            queue->Failed, queue->Bundles.size(), queue->FirstFailure);
    }
    if (!queue->Bundles.empty() && unanswered == queue->Bundles.size()) {
        throw NoContentServerException("No content server answered");
    }
}

Task<> ContentBundles::DownloadEach(std::shared_ptr<DownloadQueue> queue) {
    while (queue->Next < queue->Bundles.size()) {
        const std::size_t index = queue->Next++;
        const CheckedCatalogEntry& bundle = queue->Bundles[index];
        std::string why;
        bool answered = true;
        if (queue->Deadline.Token().IsCancellationRequested()) {
            why = "the download's deadline had passed";
        } else {
            const Task<std::optional<UnpackedBundle>> download =
                DownloadBundle(bundle, queue->Received[index], queue->Deadline.Token());
            co_await download.Done();
            try {
                queue->Staged[index] = download.Result();
            } catch (const NoContentServerException&) {
                answered = false;
            } catch (const OperationCanceledException&) {
                why = "the download's deadline passed";
            } catch (const std::exception& error) {
                why = ExceptionText(error);
            } catch (...) {
                why = "an exception of no known type";
            }
        }
        queue->Answered += answered ? 1 : 0;
        if (!why.empty() && queue->Failed++ == 0) {
            queue->FirstFailure = bundle.Name() + ": " + why;
        }
    }
}

Task<std::optional<UnpackedBundle>> ContentBundles::DownloadBundle(CheckedCatalogEntry bundle,
                                                                   std::shared_ptr<std::atomic<std::int64_t>> received,
                                                                   CancellationToken token) {
    // A fault of the bundle's answer is the bundle's, which is refused, and its district plays on the package. An
    // answer that never came, or came too slowly, leaves the bundle to a later start.
    const HttpLimits limits = BundleLimits(bundle);
    HttpResponse response;
    bool tooLarge = false;
    try {
        response = co_await Fetch({bundle.Address}, limits, received, token);
    } catch (const RefusedAddressException& refused) {
        Refuse(bundle, refused);
        co_return std::nullopt;
    } catch (const HttpTransportException& error) {
        // A server that answered with what is refused, such as a redirect elsewhere, answered all the same.
        if (error.NoServerAnswered()) {
            throw NoContentServerException(error.what());
        }
        if (!PassedItsLimit(error)) {
            Refuse(bundle, error);
            co_return std::nullopt;
        }
        tooLarge = true;
    }
    if (tooLarge) {
        Refuse(bundle, FormatException(
                           limits.Bytes == bundle.Size
                               ? Format("The bundle is larger than the {0} bytes that the catalog lists", bundle.Size)
                               : Format("The bundle is larger than {0} bytes", limits.Bytes)));
        co_return std::nullopt;
    }
    auto stage = [folder = _bundleFolder, bundle, response = std::move(response)]() mutable {
        const std::string bytes = SuccessfulBody(std::move(response), bundle.Name());
        VerifyHash(bundle, bytes);
        return Stage(bundle, bytes, folder);
    };
    const Task<UnpackedBundle> staged = RunOnWorker(std::move(stage));
    co_await staged.Done();
    try {
        co_return staged.Result();
    } catch (const std::exception& fault) {
        Refuse(bundle, fault);
    }
    co_return std::nullopt;
}

Task<> ContentBundles::LayDownloaded(std::shared_ptr<DownloadQueue> queue) {
    auto arrived = std::make_shared<std::vector<BundleCandidate>>();
    for (std::size_t index = 0; index < queue->Bundles.size(); ++index) {
        if (queue->Staged[index]) {
            arrived->push_back({queue->Bundles[index], *std::exchange(queue->Staged[index], std::nullopt), nullptr});
        }
    }
    if (arrived->empty()) {
        co_return;
    }
    // One proof for the download, of the stack as it will lie; a proven bundle then takes its place in the cache. It
    // waits for a start of the game, so it runs on a thread of its own, where it holds up no other work.
    auto proveAndCache = [arrived, cache = _bundleCache, proof = Proof,
                          beneath = Beneath()](const CancellationToken& quitting) mutable {
        ProveTogether(proof, std::move(beneath), *arrived, false, quitting);
        for (BundleCandidate& candidate : *arrived) {
            if (candidate.Fault) {
                RemoveStoredFile(candidate.Unpacked.File());
                continue;
            }
            try {
                candidate.Unpacked = Commit(cache, candidate.Unpacked, candidate.Bundle);
            } catch (...) {
                candidate.Fault = std::current_exception();
            }
        }
    };
    const Task<> proven = RunOnThreadOfItsOwn(std::move(proveAndCache));
    co_await proven.Done();
    if (proven.Error()) {
        for (BundleCandidate& candidate : *arrived) {
            RemoveStoredFile(candidate.Unpacked.File());
            candidate.Fault = candidate.Fault ? candidate.Fault : proven.Error();
        }
    }
    std::vector<BundleLocation> passed;
    for (const BundleCandidate& candidate : *arrived) {
        if (!candidate.Fault && !_mounted.contains(candidate.Bundle.Hash)) {
            passed.push_back(candidate.Bundle);
        }
    }
    if (BeforeMount && !passed.empty()) {
        BeforeMount(passed);
    }
    Lay(*arrived);
    for (const BundleCandidate& candidate : *arrived) {
        if (!candidate.Fault && _mounted.contains(candidate.Bundle.Hash)) {
            PruneReplaced(candidate.Bundle);
        }
    }
}

void ContentBundles::PruneReplaced(const BundleLocation& bundle) {
    for (auto mounted = _mounted.begin(); mounted != _mounted.end();) {
        const bool replaced = mounted->second.Name() == bundle.Name() && mounted->first != bundle.Hash &&
                              std::ranges::none_of(_catalog.Bundles, [&](const CheckedCatalogEntry& listed) {
                                  return listed.Hash == mounted->first;
                              });
        if (replaced && _bundleCache.Exists(mounted->first)) {
            _bundleCache.Delete(mounted->first);
        }
        ++mounted;
    }
}

CheckedCatalog ContentBundles::ReadCatalog(std::string_view bytes) const {
    CheckedCatalog catalog = CheckedCatalog::Read(bytes, [this](const BundleLocation& entry) -> std::string {
        const Uri address(InternalIdTransformFunc ? InternalIdTransformFunc({entry.Address}) : entry.Address);
        if (const HostPolicy policy = Settings::Fetch<ContentDeliverySettings>()->ContentPolicy();
            !policy.Allows(address)) {
            return Format("its address leads to {0}, which the settings do not allow ({1})", address.Resolve("/"),
                          policy.Describe());
        }
        return {};
    });
    for (const std::string& line : catalog.Dropped) {
        Logs::Addressables().Warning(line);
    }
    return catalog;
}

void ContentBundles::Refuse(const BundleLocation& bundle, const std::exception_ptr& fault) {
    try {
        std::rethrow_exception(fault);
    } catch (const std::exception& error) {
        Refuse(bundle, error);
    } catch (...) {
        Refuse(bundle, Exception("an exception of no known type"));
    }
}

void ContentBundles::Refuse(const BundleLocation& bundle, const std::exception& fault) {
    _refused.insert(bundle.Hash);
    if (_bundleCache.Exists(bundle.Hash)) {
        _bundleCache.Delete(bundle.Hash);
    }
    Logs::Addressables().ErrorFormat("Refused the content bundle {0}: {1}", bundle.Name(), fault);
}

Task<HttpResponse> ContentBundles::Fetch(ResourceLocation location, HttpLimits limits,
                                         std::shared_ptr<std::atomic<std::int64_t>> received, CancellationToken token) {
    HttpRequest request("GET", Uri(InternalIdTransformFunc ? InternalIdTransformFunc(location) : location.InternalId),
                        limits);
    // A catalogue from a server names the bundles' addresses.
    if (const HostPolicy policy = Settings::Fetch<ContentDeliverySettings>()->ContentPolicy();
        !policy.Allows(request.Address)) {
        throw RefusedAddressException(Format("the catalogue names {0}, which the settings do not allow ({1})",
                                             request.Address.Resolve("/"), policy.Describe()));
    }
    request.BytesReceived = received ? received : std::make_shared<std::atomic<std::int64_t>>(0);
    const TimeSpan patience = location.Type == ResourceType::AssetBundle ? BundlePatience : CatalogPatience;
    const std::string failed = "Failed: GET " + request.Display();

    const CancellationSource stop = CancellationSource::Linked({token});
    const Task<HttpResponse> send = PerGame<HttpClient>().Send(request, stop.Token());
    for (std::int64_t seen = 0; co_await WhenAny(send, Delay(patience, stop.Token())) != 0;) {
        const std::int64_t now = *request.BytesReceived;
        if (std::exchange(seen, now) == now) {
            stop.Cancel();
            // A bundle's is named in its download's line.
            if (location.Type != ResourceType::AssetBundle) {
                Logs::Addressables().WarningFormat("{0}, error: nothing arrived for {1} s", failed,
                                                   patience.TotalSeconds());
            }
            throw TimeoutException(Format("{0}: nothing arrived for {1} s", failed, patience.TotalSeconds()));
        }
    }
    stop.Cancel();
    try {
        co_return send.Result();
    } catch (const HttpTransportException& error) {
        // Offline, which the callers take for no news without a word; any other fault of a bundle's answer is the
        // bundle's, which its download refuses in one line of its own.
        if (error.Failure() != HttpFailure::NameResolutionFailure && location.Type != ResourceType::AssetBundle) {
            Logs::Addressables().WarningFormat("{0}, error: {1}", failed, error);
        }
        throw;
    }
}

} // namespace kestrel::net
