#pragma once

#include "core/logging/Log.h"
#include "core/storage/FileStorage.h"
#include "gamedata/Details.h"
#include "startup/bootstrap/BootstrapTree.h"
#include "startup/lastgood/StartRecord.h"

namespace kestrel::net {
class ContentBundles;
class IPylonService;
} // namespace kestrel::net

namespace kestrel::startup {

/// Falls back to what the last start that reached home played on. What a start plays on beyond the package (the cached
/// content bundles, the pinned game data) and that no start has reached home with is on trial: it is written down
/// before it is loaded, and trusted once home is up. When a step fails, or home is not up in time, what is on trial
/// is dropped with one line, and never played on again; a start that was killed or crashed while trying it has it
/// dropped by the next start before anything is loaded. So no fault of content locks more than one start.
/// The game data can be dropped within the start that fails to load it; the bundles' files, once laid over the
/// content, stay until the game ends. One for each start of the game, on the main thread.
class LastGoodStart : public std::enable_shared_from_this<LastGoodStart> {
public:
    /// The frames that a start with something on trial has to reach home, less those in which it waits for the player
    /// or a download: a minute at 60 a second. Frames, not seconds, so that a driven start repeats.
    static constexpr int HomeFrames = 3600;
    /// The stored record's key in the data folder.
    static constexpr const char* Key = "lastGoodStart";

    /// Reads the record: a field that cannot be read reads as its default, and a file that cannot be read at all
    /// counts as none, each with one warning. Without a record, or under another `package` (the build's identity),
    /// every cached bundle and the pin are on trial.
    LastGoodStart(const std::filesystem::path& dataFolder, const std::string& package, Log log);

    /// Before anything is loaded: drops what the last start was trying if it never reached home, and refuses what
    /// starts have dropped; then initializes the bundles, of which those that no start has reached home with are on
    /// trial as they are laid over the content.
    void OpenContent(net::ContentBundles& bundles);
    /// Once the game-data service is built, before it loads: unpins a set that a start has dropped.
    Task<> OpenGamedata(std::shared_ptr<net::IPylonService> pylon, CancellationToken token);
    /// The set that the load has picked, before it is read. False when it is one that a start dropped and that an
    /// update pinned again: it is unpinned now, and the caller loads again.
    Task<bool> Accept(GamedataOrigin origin, GamedataIdentity identity, CancellationToken token);
    /// The step that loads the game data has failed: drops the pinned set if it is on trial, and gives whether it did,
    /// so that the step can load the package's set in the same start.
    Task<bool> DropGamedata(std::string step, CancellationToken token);

    /// Wraps the tree's items so that the first that fails is named, and the frames in which one that waits for the
    /// player, or one of `waiting`, runs do not count.
    void Watch(BootstrapNode& tree, const std::vector<std::string>& waiting);
    /// Once a frame until home is up, at its end: drops what is on trial once the start has used its frames.
    void Tick();
    /// The start failed: drops what is on trial, naming the step that failed, or else the failure.
    void Fail(const std::exception& error);
    /// Home is up: what the start plays on is trusted.
    void Reach();
    /// Reached or failed: nothing more to decide in this start.
    [[nodiscard]] bool Settled() const { return _settled; }
    [[nodiscard]] const StartRecord& Record() const { return _record; }

private:
    class WatchedStep;
    class WaitingForPlayer;

    [[nodiscard]] PlayedOn Now() const;
    void TryBundle(const BundleIdentity& bundle);
    /// Drops what is on trial, says why in one line, and stores the record.
    void DropTrial(const std::string& why);
    void Drop(const PlayedOn& dropped);
    /// Refuses the bundle for this game and deletes it from the cache, or says in one warning why it cannot.
    void Distrust(const BundleIdentity& bundle);
    /// Leaves the pin in place, with one warning, when its files cannot be deleted.
    Task<> Unpin(std::string key, CancellationToken token);
    void Store();
    void Settle();

    FileStorage _storage;
    Log _log;
    StartRecord _record;
    StartRecord _stored; ///< As the file holds it.
    net::ContentBundles* _bundles = nullptr;
    std::shared_ptr<net::IPylonService> _pylon;
    std::optional<GamedataIdentity> _gamedata;
    PlayedOn _unfinished; ///< What the last start tried and never reached home with: not played on in this one.
    std::string _failedStep;
    int _frames = 0;
    int _waitingForPlayer = 0;
    bool _settled = false;
};

} // namespace kestrel::startup
