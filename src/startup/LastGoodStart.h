#pragma once

#include "core/logging/Log.h"
#include "core/storage/FileStorage.h"
#include "engine/assets/ContentFaults.h"
#include "gamedata/Details.h"
#include "net/content/BundleFormat.h"
#include "startup/bootstrap/BootstrapTree.h"
#include "startup/lastgood/StartRecord.h"

namespace kestrel::net {
class ContentBundles;
class IPylonService;
} // namespace kestrel::net

namespace kestrel::startup {

/// Takes back what an update brought when a fault is met with it. What a start plays on beyond the package (the cached
/// content bundles, the pinned game data) comes in updates, each batch of bundles mounted together one and a pinned set
/// one, which the record (StartRecord) keeps in the order in which they were laid or pinned. An update that no start
/// has reached home with is on trial: it is written down before it is loaded, and trusted once home is up. When a step
/// fails, when home is not up in time, or when a start noted its own crash (CrashWatch) at any time, what it had on
/// trial is dropped for good in one line, by the start itself or by the next before anything is loaded, and what was
/// trusted stays. A fault with nothing on trial drops nothing, in one warning; the second such start in a row drops the
/// newest update, and each further one the next newest. A start that was killed is no fault: what it tried is tried
/// again. Any fault that the game meets in a bundle's content (`engine::ContentFaults`), at any time in the session,
/// drops that bundle at once, or the newest update of the bundles that the failing code was using where it names none:
/// its files are taken off the content, so what is read from then on is the package's, and no later start mounts it.
/// The game data can be dropped within the start that fails to load it. One for each start of the game, on the main
/// thread.
class LastGoodStart : public std::enable_shared_from_this<LastGoodStart> {
public:
    /// The frames that a start has to reach home, less those in which it waits for the player
    /// or a download: a minute at 60 a second. Frames, not seconds, so that a driven start repeats.
    static constexpr int HomeFrames = 3600;
    /// The stored record's key in the data folder.
    static constexpr const char* Key = "lastGoodStart";

    /// Reads the record: a field that cannot be read reads as its default, and a file that cannot be read at all
    /// counts as none, each with one warning. Without a record, or under another `package` (the build's identity),
    /// every cached bundle and the pin are on trial. Takes the note of a crash that the last process left.
    LastGoodStart(const std::filesystem::path& dataFolder, const std::string& package, Log log);

    /// Before anything is loaded: takes back what the last start's crash costs, if it noted one, and refuses what
    /// starts have dropped; then initializes the bundles, of which those that no start has reached home with are on
    /// trial as they are laid over the content.
    void OpenContent(net::ContentBundles& bundles);
    /// Once the game-data service is built, before it loads: unpins a set that a start has dropped.
    Task<> OpenGamedata(std::shared_ptr<net::IPylonService> pylon, CancellationToken token);
    /// The set that the load has picked, before it is read. False when it is one that a start dropped and that an
    /// update pinned again: it is unpinned now, and the caller loads again.
    Task<bool> Accept(GamedataOrigin origin, GamedataIdentity identity, CancellationToken token);
    /// The step that loads the game data has failed: drops the pinned set, trusted or not, and gives whether it did,
    /// so that the step can load the package's set in the same start.
    Task<bool> DropGamedata(std::string step, CancellationToken token);

    /// Wraps the tree's items so that the first that fails is named, and the frames in which one that waits for the
    /// player, or one of `waiting`, runs do not count.
    void Watch(BootstrapNode& tree, const std::vector<std::string>& waiting);
    /// Once a frame until home is up, at its end: once the start has used its frames, it has failed, as Fail says.
    void Tick();
    /// The start failed: takes back what it had on trial, or what a fault in a row costs, naming the step that failed,
    /// or else the failure.
    void Fail(const std::exception& error);
    /// Home is up: what the start plays on is trusted.
    void Reach();
    /// Reached or failed: nothing more to decide in this start.
    [[nodiscard]] bool Settled() const { return _settled; }
    [[nodiscard]] const StartRecord& Record() const { return _record; }

private:
    class WatchedStep;
    class WaitingForPlayer;

    /// What the start plays on beyond the package, less what a fault has taken back.
    [[nodiscard]] PlayedOn Now() const;
    /// Bundles laid over the content at once, an update, on trial until a start reaches home with it: noted with one
    /// write of the record, before or after home.
    void Lay(const std::vector<net::BundleLocation>& laid);
    /// Stores the record, then says in one line what a fault of `whose` ("the start", "the last start") took back and
    /// why, and drops it.
    void TakeBack(const TakenBack& taken, const std::string& whose, const std::string& why);
    /// The game met a fault in its content: the bundle that it names is dropped for good, in one line naming bundle and
    /// file; where it names only suspects, so is every bundle of the newest update among them, in one line.
    void Faulted(const engine::ContentFault& fault);
    /// The mounted bundles of these hashes.
    [[nodiscard]] std::vector<BundleIdentity> Named(const std::vector<std::string>& hashes) const;
    /// The bundles of the newest update that holds one of the suspects, by the record's order; the mounted suspects
    /// where no update holds one.
    [[nodiscard]] std::vector<BundleIdentity> NewestUpdateOf(const std::vector<std::string>& suspects) const;
    /// Refuses the bundle for this game and deletes it from the cache, or says in one warning why it cannot.
    void Distrust(const BundleIdentity& bundle);
    /// Leaves the pin in place, with one warning, when its files cannot be deleted.
    Task<> Unpin(std::string key, CancellationToken token);
    void Store();
    void Settle();

    FileStorage _storage;
    Log _log;
    std::string _package;
    StartRecord _record;
    StartRecord _stored; ///< As the file holds it.
    net::ContentBundles* _bundles = nullptr;
    std::shared_ptr<net::IPylonService> _pylon;
    std::optional<GamedataIdentity> _gamedata;
    std::optional<std::string> _crash; ///< How the last start ended, when it noted its crash.
    Subscription _faults;
    std::string _failedStep;
    int _frames = 0;
    int _waitingForPlayer = 0;
    bool _settled = false;
};

} // namespace kestrel::startup
