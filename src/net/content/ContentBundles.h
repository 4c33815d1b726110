#pragma once

#include <exception>
#include <map>
#include <optional>
#include <set>

#include "core/storage/FileStorage.h"
#include "engine/base/Namespaces.h"
#include "engine/http/HttpMessages.h"
#include "net/content/BundleFormat.h"
#include "net/content/RefusedBundles.h"
#include "net/http/IHttpRequester.h"

namespace kestrel::net {

enum class ResourceType { Text, CatalogData, AssetBundle };

/// Something to fetch from the content server, as a catalogue names it.
struct ResourceLocation {
    std::string InternalId;
    ResourceType Type = ResourceType::AssetBundle;
};

/// No server answered any of a download's requests: the device is offline, or the content server is out of reach.
KESTREL_EXCEPTION(NoContentServerException, NetworkException);

/// Some of a download's bundles were refused, by their answer, their bytes or their proof: the download failed, though
/// what else arrived is kept.
KESTREL_EXCEPTION(RefusedDownloadException, Exception);

/// A download of several bundles.
class DownloadHandle {
public:
    /// Ends once every bundle has ended, however: one that arrived is kept, one whose proof was cut short is kept
    /// unproven, and one that failed is named in the download's one line and fetched again by a later start. Fails
    /// with NoContentServerException when no server answered at all, and with RefusedDownloadException, which says how
    /// many, when any bundle of it was refused (each refusal names its bundle and why in its own line).
    Task<> Completion;

    /// From 0 to 1.
    [[nodiscard]] float Progress() const;
    /// Ends the download now, as its deadline would: what has not arrived is named in its line and left to a later
    /// start. Harmless once it has ended.
    void Stop() const { _deadline.Cancel(); }

private:
    friend class ContentBundles;
    CancellationSource _deadline;
    std::int64_t _totalBytes = 0;
    std::vector<std::shared_ptr<std::atomic<std::int64_t>>> _received;
};

/// The longest that the proofs of one download, or of one mount of cached bundles, may take together.
inline constexpr TimeSpan ContentBundlesProofPatience = TimeSpan::FromSeconds(10);
/// The longest that the proofs beside play may take together: a device many times slower than most finishes a proof.
inline constexpr TimeSpan ContentBundlesBesidePlayPatience = TimeSpan::FromSeconds(600);

/// A proof was cut short, by the wall time that a start waits for it, by a signal that its proving start did not raise
/// itself, or by the game's quitting: its bundles are neither laid nor at fault, stay cached, and are proven again
/// beside play or by a later start.
KESTREL_EXCEPTION(ProofCutShortException, Exception);

/// Bundles to prove together before they are laid over the content, in the order in which they will be laid, over the
/// bundles that will lie beneath them: what is proven is the stack as the game will read it.
struct BundleProof {
    struct Laid {
        BundleLocation Bundle;
        const UnpackedBundle* Unpacked = nullptr;
    };
    std::vector<Laid> Bundles;
    /// A bundle laid beneath: its hash, and its file.
    using Lying = std::pair<std::string, std::filesystem::path>;
    /// The bundles laid over the content before them, in the order in which they were laid.
    std::vector<Lying> Beneath;
    /// Whether they were cached by an earlier start, and are proven again as they are mounted.
    bool Cached = false;
    /// Cancelled when the game quits: the proof then ends at once, with OperationCanceledException.
    CancellationToken Stop;
    /// Of wall time, for this proof: one that would take longer is ended by then, and is cut short.
    TimeSpan Patience = ContentBundlesProofPatience;
    /// Proven beside play, after home, with what is left of the device: at low priority, with a patience of its own.
    bool BesidePlay = false;
};

struct BundleCandidate;

/// Downloadable content: `PerGame<ContentBundles>()`, for the main thread. A bundle is verified against the
/// catalogue's hash, unpacked within the bound that its size in the catalogue sets, proven, and only then cached, as
/// one unpacked file whose files are laid over the package's content and read as they are wanted; the names in it never
/// reach the file system. An asset that has already been loaded changes only at the next start. So that no game shows
/// a mix of two stacks, bundles that would be laid over a file that this game keeps (`Assets::Kept`), such as a
/// configuration read before the first step, are laid only at the next start, all those of one mount together; they
/// stay cached.
///
/// A downloaded bundle that the server does not give, that is not the one listed, that is no bundle, or that fails its
/// proof is refused: one error names the bundle (and the file and the fault), it is dropped from the cache, and it
/// counts as downloaded for the rest of the game, which plays on the package's content; its download fails. A verdict
/// on its content (ContentVerdictException: its bytes are not the ones listed or are no bundle, or its proof found a
/// fault) refuses it for good: the cache records it (RefusedBundles), and no later start downloads or proves it until
/// the package or the program changes. A proof cut short (ProofCutShortException: the start's wait for it ran out, or
/// the system ended its proving start) refuses nothing: the bundle stays cached, unproven, counts as downloaded, is
/// proven beside play once home is up (ProveBesidePlay), and is laid by a later start, which finds its proof recorded.
class ContentBundles {
public:
    ContentBundles();

    /// What the record of bundles refused for good goes by: the identity of the package and the program. Set it before
    /// Initialize; without it, the package's catalogue is taken for it.
    std::string PackageIdentity;
    /// Turns a catalogue's addresses into real ones. Without it they are used as they stand.
    std::function<std::string(const ResourceLocation&)> InternalIdTransformFunc;
    /// Throws what is wrong with a stack of bundles: on the worker thread before the bundles of a download are cached,
    /// and on the main thread before cached ones are mounted. A ContentVerdictException is a fault of the content, and
    /// refuses for good; a ProofCutShortException leaves the stack unproven; anything else refuses it in this game. A
    /// stack whose content is at fault is proven again by halves, each over what passed before it, down to the bundles
    /// that fail by themselves, so that what is laid over the content is always a stack that passed as a whole, and one
    /// proof is spent on any number of good bundles.
    std::function<void(const BundleProof&)> Proof;

    /// Reads the catalogue and mounts the cached bundles. Call it before content is loaded; later calls do nothing.
    /// What the last run's catalogue listed but never downloaded is left out until a server lists it again, so that a
    /// start without network always has a complete set of content. Where it replaced a bundle that was in use, that
    /// one is played on until its replacement is proven.
    void Initialize();
    [[nodiscard]] bool IsInitialized() const { return _initialized; }

    /// The ids of the catalogues that have changed on the server. A server that cannot be reached, or that has no
    /// catalogue, has no changes.
    Task<std::vector<std::string>> CheckForCatalogUpdates(CancellationToken token);
    /// Gives the ids that were updated.
    Task<std::vector<std::string>> UpdateCatalogs(std::vector<std::string> ids, CancellationToken token);

    [[nodiscard]] const std::vector<CheckedCatalogEntry>& Bundles();
    /// Each bundle that has any of the labels, once.
    [[nodiscard]] std::vector<CheckedCatalogEntry> Locations(const std::vector<std::string>& labels);
    /// The bytes still to download.
    [[nodiscard]] std::int64_t DownloadSize(const std::vector<CheckedCatalogEntry>& bundles) const;
    /// The bundles share `deadline`, and a few are fetched at a time, so that none waits behind the others for its
    /// answer to begin.
    [[nodiscard]] DownloadHandle Download(const std::vector<CheckedCatalogEntry>& bundles,
                                          TimeSpan deadline = DownloadDeadline);

    /// The most of a catalogue that is fetched or read back: room for some 30,000 entries.
    static constexpr std::size_t CatalogBound = std::size_t{8} << 20;
    static constexpr TimeSpan DownloadDeadline = TimeSpan::FromSeconds(75);
    static constexpr int DownloadsAtOnce = 6;
    /// The longest that a start waits for the proofs of one download, or of one mount of cached bundles: a proof that
    /// would take longer is ended, and what it did not pass is not laid.
    static constexpr TimeSpan ProofPatience = ContentBundlesProofPatience;
    /// Deletes every downloaded bundle, which then counts as not downloaded. What was laid over the content stays until
    /// the game ends; the next start goes without it.
    void ClearCache();
    /// Deletes one downloaded bundle, by its hash, which then counts as not downloaded; the next start goes without it.
    /// What was laid over the content stays until the game ends.
    void DropCached(const std::string& hash);
    /// Deletes the bundle from the cache and refuses it for good: it is neither laid over the content nor downloaded
    /// again, in this game or a later one of the same package and program, and counts as downloaded. What was laid
    /// over the content stays until the game ends. Throws IOException when the file cannot be deleted, and refuses it
    /// all the same.
    void Distrust(const std::string& hash);
    /// Proves the cached bundles whose proof was cut short in this game, on a thread of their own beside play, with
    /// `BesidePlayPatience`; the game's quitting ends the proof and leaves them unproven. One that passes is laid by
    /// the next start, which finds its proof recorded; one whose content is at fault is refused for good. Call it once
    /// home is up; later calls, and calls while one runs, do nothing.
    void ProveBesidePlay();
    static constexpr TimeSpan BesidePlayPatience = ContentBundlesBesidePlayPatience;
    /// Whether the bundle is cached with its proof cut short, in this game: it counts as downloaded, and is not laid.
    [[nodiscard]] bool IsUnproven(const std::string& hash) const {
        return _unproven.contains(hash) && _bundleCache.Exists(hash);
    }
    /// The bundles laid over the content in this game.
    [[nodiscard]] std::vector<BundleLocation> Mounted() const;
    [[nodiscard]] bool IsMounted(const std::string& hash) const { return _mounted.contains(hash); }
    /// Whether the bundle is refused in this game: it is neither laid nor downloaded, and counts as downloaded.
    [[nodiscard]] bool IsRefused(const std::string& hash) const {
        return _refused.contains(hash) || _refusals.Contains(hash);
    }
    /// Told of bundles on the main thread just before their files are first read to be laid over the content: cached
    /// ones, and downloaded ones once proven, all those of one mount at once.
    std::function<void(const std::vector<BundleLocation>&)> BeforeMount;
    /// Whether a cached bundle, by its hash, stays in the cache when a newer one of its name is laid or left to the
    /// next start, as one that a later start may fall back on. Without it, a replaced bundle goes at once.
    std::function<bool(const std::string&)> KeepsReplaced;
    /// Deletes the bundles that KeepsReplaced kept in this game whose replacements `trusted` holds of, by their hash.
    /// What it keeps longer goes once a later catalogue no longer lists it.
    void DropReplaced(const std::function<bool(const std::string&)>& trusted);

private:
    void AdoptStoredCatalog();
    /// For each name whose stored entry is not cached, the bundle of that name that was in use when it was stored.
    void AdoptKept(const std::set<std::string>& cachedNames);
    /// Notes the bundles in use that `fetched` replaces with ones not yet proven, before `fetched` is stored.
    Task<> KeepReplaced(const CheckedCatalog& fetched, CancellationToken token);
    [[nodiscard]] std::string KeptKey() const { return _packagedHash + ".kept"; }
    /// The catalogue's entries checked where they are read, each dropped one in a line of its own.
    [[nodiscard]] CheckedCatalog ReadCatalog(std::string_view bytes) const;
    /// Lays those of the bundles that are cached over the content, proven together over what lies beneath; the others
    /// are left as they are. Whether one is laid, the bundles mounted say.
    void MountCached(const std::vector<CheckedCatalogEntry>& bundles);
    /// Deletes the cached bundles of that name which the catalogue no longer lists: its replacement is proven.
    void PruneReplaced(const BundleLocation& bundle);
    /// Throws DamagedCacheException for a file that this device has damaged.
    UnpackedBundle OpenCached(const BundleLocation& bundle);
    void Mount(const BundleLocation& bundle, const UnpackedBundle& unpacked);
    /// Takes the proven bundles out of `candidates`, in one line naming them and the file, when any of them covers a
    /// file that this game keeps: they are laid at the next start, and count as downloaded. Whether it did.
    bool LeaveToNextStart(std::vector<BundleCandidate>& candidates);
    /// The bundles laid over the content so far, in order, that are still cached.
    [[nodiscard]] std::vector<BundleProof::Lying> Beneath() const;
    void Unmounted(const std::string& hash);
    /// In one line naming the bundle; a ContentVerdictException records it for later starts too.
    void Refuse(const BundleLocation& bundle, const std::exception& fault);
    void Refuse(const BundleLocation& bundle, const std::exception_ptr& fault);
    struct DownloadQueue;
    Task<> DownloadAll(std::shared_ptr<DownloadQueue> queue);
    Task<> DownloadEach(std::shared_ptr<DownloadQueue> queue);
    /// The bundle staged unproven in the cache's folder, or nothing when its answer was refused. Throws
    /// NoContentServerException when no server answered, and what else ended it.
    Task<std::optional<UnpackedBundle>> DownloadBundle(CheckedCatalogEntry bundle,
                                                       std::shared_ptr<std::atomic<std::int64_t>> received,
                                                       CancellationToken token);
    /// Lays those of the proven bundles that passed, leaves unproven those whose proof was cut short, and refuses the
    /// others.
    void Lay(const std::vector<BundleCandidate>& proven);
    /// Proves the bundles that a download staged, together, and lays and caches those that pass.
    Task<> LayDownloaded(std::shared_ptr<DownloadQueue> queue);
    /// Proves them beside play, and settles each as its proof decided.
    Task<> SettleBesidePlay(std::shared_ptr<std::vector<BundleCandidate>> candidates);
    /// FetchWatched, at the address that the catalogue's turns into.
    Task<HttpResponse> Fetch(ResourceLocation location, HttpLimits limits,
                             std::shared_ptr<std::atomic<std::int64_t>> received, CancellationToken token);

    void RemoveWhatIsNoBundle() const;

    FileStorage _catalogStore;
    std::filesystem::path _bundleFolder;
    FileStorage _bundleCache;
    bool _initialized = false;
    CheckedCatalog _catalog;
    std::string _packagedHash; ///< Names the stored catalogue, so that a new package starts from its own.
    std::string _catalogHash;
    std::map<std::string, BundleLocation> _mounted;       ///< By hash.
    std::vector<std::string> _mountOrder;                 ///< The hashes of `_mounted`, as they were laid.
    std::set<std::string> _refused;                       ///< By hash, in this game.
    std::map<std::string, CheckedCatalogEntry> _unproven; ///< By hash: cached with their proof cut short here.
    bool _provingBesidePlay = false;
    std::set<std::string> _leftToNextStart;           ///< Proven and cached in this game, to be laid at the next start.
    std::map<std::string, std::string> _keptReplaced; ///< The hash of what KeepsReplaced kept, and of its replacement.
    /// Such a bundle counts as downloaded for the rest of the game while it is still cached.
    [[nodiscard]] bool IsLeftToNextStart(const std::string& hash) const {
        return _leftToNextStart.contains(hash) && _bundleCache.Exists(hash);
    }
    RefusedBundles _refusals;
};

} // namespace kestrel::net
