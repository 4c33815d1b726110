#include "startup/LastGoodStart.h"

#include "core/json/KestrelJson.h"
#include "core/logging/Logs.h"
#include "engine/assets/Assets.h"
#include "net/content/ContentBundles.h"
#include "net/pylon/IPylonService.h"
#include "startup/lastgood/CrashWatch.h"

#include <ranges>

namespace kestrel::startup {

/// Counts the frames of a step as the player's while it lives.
class LastGoodStart::WaitingForPlayer {
public:
    explicit WaitingForPlayer(LastGoodStart* owner) : _owner(owner) {
        if (_owner) {
            ++_owner->_waitingForPlayer;
        }
    }
    ~WaitingForPlayer() {
        if (_owner) {
            --_owner->_waitingForPlayer;
        }
    }
    WaitingForPlayer(const WaitingForPlayer&) = delete;
    WaitingForPlayer& operator=(const WaitingForPlayer&) = delete;

private:
    LastGoodStart* _owner;
};

/// A step of the tree, which names itself when it is the first to fail.
class LastGoodStart::WatchedStep final : public IBootstrapExecutable {
public:
    WatchedStep(std::string id, std::shared_ptr<IBootstrapExecutable> step, bool waits,
                std::shared_ptr<LastGoodStart> owner)
        : _id(std::move(id)), _step(std::move(step)), _waits(waits), _owner(std::move(owner)) {}

    Task<> Execute(BootstrapContext context) override {
        const WaitingForPlayer waiting(_waits ? _owner.get() : nullptr);
        try {
            co_await _step->Execute(std::move(context));
        } catch (const OperationCanceledException&) {
            // A step beside a failed one, or the whole start, was cancelled: not a fault of its own.
            throw;
        } catch (const std::exception&) {
            if (_owner->_failedStep.empty()) {
                _owner->_failedStep = _id;
            }
            throw;
        }
    }

private:
    std::string _id;
    std::shared_ptr<IBootstrapExecutable> _step;
    bool _waits;
    std::shared_ptr<LastGoodStart> _owner;
};

LastGoodStart::LastGoodStart(const std::filesystem::path& dataFolder, const std::string& package, Log log)
    : _storage(dataFolder.string(), Logs::Storage(), StoredFileBound::Record), _log(std::move(log)), _package(package) {
    try {
        std::vector<std::string> mended;
        _record = KestrelJson::DeserializeStored<StartRecord>(Convert::ToBytes(_storage.ReadStream(Key)),
                                                              "Stored last good start", mended);
        for (const std::string& line : mended) {
            _log.Warning(line);
        }
    } catch (const FileNotFoundException&) {
        // No start has reached home yet.
    } catch (const std::exception& error) {
        _log.WarningFormat(
            "The record of the last start that reached home ({0}) cannot be read, and counts as none: {1}", Key, error);
    }
    _stored = _record;
    _crash = CrashWatch::TakeNote(dataFolder, _log);
    if (Runtime::Exists()) {
        _faults = PerGame<ContentFaults>().Faulted.Subscribe([this](const ContentFault& fault) { Faulted(fault); });
    }
}

void LastGoodStart::OpenContent(net::ContentBundles& bundles) {
    _bundles = &bundles;
    const LastStart last = _record.Begin(_package, _crash.has_value());
    if (_crash) {
        // Stored first: should this start end here too, the next one goes by what this one took back.
        TakeBack(last.Crash, "the last start", *_crash);
    } else {
        Store();
        if (!last.Retried.Empty()) {
            _log.Info("The last start ended before home with no note of a crash, killed: " + last.Retried.Text() +
                      " stays on trial");
        }
    }
    // Not played on in this start, though a server offers them in it.
    for (const BundleIdentity& bundle : _record.DroppedBundles) {
        Distrust(bundle);
    }
    bundles.BeforeMount = [weak = weak_from_this()](const std::vector<net::BundleLocation>& laid) {
        if (const auto self = weak.lock()) {
            self->Lay(laid);
        }
    };
    // What was trusted stays until a start has reached home with what replaces it, so that a fault of the replacement
    // falls back on it.
    bundles.KeepsReplaced = [weak = weak_from_this()](const std::string& hash) {
        const auto self = weak.lock();
        return self && self->_record.Trusts(hash);
    };
    bundles.Initialize();
}

Task<> LastGoodStart::OpenGamedata(std::shared_ptr<net::IPylonService> pylon, CancellationToken token) {
    _pylon = std::move(pylon);
    const std::vector<GamedataIdentity> refused = _record.DroppedGamedata;
    for (const GamedataIdentity& gamedata : refused) {
        co_await Unpin(gamedata.Key, token);
    }
}

Task<bool> LastGoodStart::Accept(GamedataOrigin origin, GamedataIdentity identity, CancellationToken token) {
    _gamedata.reset();
    if (origin != GamedataOrigin::Pinned) {
        _record.Play(std::nullopt);
        Store();
        co_return true;
    }
    if (_record.IsDropped(identity) && _pylon) {
        // An update has pinned it again since.
        _log.Warning("Unpinned " + identity.Text() + ", which an earlier start dropped");
        co_await Unpin(identity.Key, token);
        co_return false;
    }
    _gamedata = identity;
    _record.Play(identity);
    Store();
    co_return true;
}

Task<bool> LastGoodStart::DropGamedata(std::string step, CancellationToken token) {
    if (_settled || !_pylon || !_gamedata) {
        co_return false;
    }
    const GamedataIdentity dropped = *std::exchange(_gamedata, std::nullopt);
    _record.FailGamedata(dropped);
    Store();
    _log.Error("Dropped " + dropped.Text() +
               ", which the start played on beyond the package: the start failed in its step \"" + step +
               "\", and plays on the package's game data");
    co_await Unpin(dropped.Key, token);
    co_return true;
}

void LastGoodStart::Watch(BootstrapNode& tree, const std::vector<std::string>& waiting) {
    if (tree.Type != BootstrapNode::Kind::Item) {
        for (BootstrapNode& child : tree.Stages) {
            Watch(child, waiting);
        }
        return;
    }
    const bool waits = tree.WaitForUserInput || std::ranges::count(waiting, tree.ID) > 0;
    tree.Step = std::make_shared<WatchedStep>(tree.ID, std::move(tree.Step), waits, shared_from_this());
}

void LastGoodStart::Tick() {
    if (_settled || _waitingForPlayer > 0) {
        return;
    }
    if (++_frames > HomeFrames) {
        Settle();
        TakeBack(_record.Fail(), "the start", fmt::format("the start did not reach home within {} frames", HomeFrames));
    }
}

void LastGoodStart::Fail(const std::exception& error) {
    if (_settled) {
        return;
    }
    Settle();
    TakeBack(_record.Fail(), "the start",
             _failedStep.empty() ? std::string("the start failed: ") + error.what()
                                 : "the start failed in its step \"" + _failedStep + "\"");
}

void LastGoodStart::Reach() {
    if (_settled) {
        return;
    }
    Settle();
    _record.Reach(Now());
    Store();
    if (_bundles) {
        // What the start has reached home with needs no fallback any longer.
        _bundles->DropReplaced([this](const std::string& hash) { return _record.Trusts(hash); });
    }
}

PlayedOn LastGoodStart::Now() const {
    PlayedOn now;
    if (_bundles) {
        for (const net::BundleLocation& bundle : _bundles->Mounted()) {
            // A bundle that a fault took back stays mounted, but nothing of it is read any longer.
            if (const BundleIdentity identity{bundle.Name(), bundle.Hash}; !_record.IsDropped(identity)) {
                now.Bundles.push_back(identity);
            }
        }
    }
    now.Gamedata = _gamedata;
    return now;
}

void LastGoodStart::Lay(const std::vector<net::BundleLocation>& laid) {
    std::vector<BundleIdentity> update;
    for (const net::BundleLocation& bundle : laid) {
        update.push_back({bundle.Name(), bundle.Hash});
    }
    _record.Lay(update);
    Store();
}

void LastGoodStart::TakeBack(const TakenBack& taken, const std::string& whose, const std::string& why) {
    Store();
    const PlayedOn& dropped = taken.Dropped;
    if (dropped.Empty()) {
        if (taken.InARow == 1) {
            // Trusted content may yet play: what broke this start may have been the device's or the moment's.
            _log.Warning("Nothing beyond the package was on trial when " + whose + " failed (" + why +
                         "): nothing is dropped, unless the next start fails too");
        }
        return;
    }
    if (taken.InARow == 0) {
        _log.Error("Dropped " + dropped.Text() + ", which " + whose + " played on beyond the package: " + why);
    } else {
        _log.Error(fmt::format("Dropped {}, the newest update that {} played on beyond the package, as {} starts in a "
                               "row have failed with nothing new: {}",
                               dropped.Text(), whose, taken.InARow, why));
    }
    for (const BundleIdentity& bundle : dropped.Bundles) {
        Distrust(bundle);
    }
    if (dropped.Gamedata) {
        if (_pylon) {
            Unpin(dropped.Gamedata->Key, {}).Forget();
        }
        // A start that ends drops its game data too, which OpenGamedata unpins when it comes after.
        if (_gamedata == dropped.Gamedata) {
            _gamedata.reset();
        }
    }
}

void LastGoodStart::Faulted(const ContentFault& fault) {
    std::vector<BundleIdentity> blamed = fault.Origin.empty() ? NewestUpdateOf(fault.Suspects) : Named({fault.Origin});
    std::erase_if(blamed, [&](const BundleIdentity& bundle) { return _record.IsDropped(bundle); });
    if (blamed.empty()) {
        // The package's, or files that a test or a tool laid over the content, which no start mounts again.
        return;
    }
    std::vector<std::string> named;
    for (const BundleIdentity& bundle : blamed) {
        _record.Distrust(bundle);
        named.push_back(bundle.Text());
    }
    Store();
    if (!fault.Origin.empty()) {
        _log.Error("Distrusted " + named.front() + " for every later start: " + fault.File + ": " + fault.Why);
    } else {
        _log.Error(fmt::format("Distrusted {} for every later start, the newest update of those that the failing code "
                               "was using, as the fault names no one of them: {}",
                               fmt::join(named, ", "), fault.Why));
    }
    for (const BundleIdentity& bundle : blamed) {
        Distrust(bundle);
        // What is read from here on is the package's.
        PerGame<Assets>().Withdraw(bundle.Hash);
    }
}

std::vector<BundleIdentity> LastGoodStart::Named(const std::vector<std::string>& hashes) const {
    std::vector<BundleIdentity> named;
    if (_bundles) {
        for (const net::BundleLocation& mounted : _bundles->Mounted()) {
            if (std::ranges::count(hashes, mounted.Hash) > 0 &&
                std::ranges::count(named, mounted.Hash, &BundleIdentity::Hash) == 0) {
                named.push_back({mounted.Name(), mounted.Hash});
            }
        }
    }
    return named;
}

std::vector<BundleIdentity> LastGoodStart::NewestUpdateOf(const std::vector<std::string>& suspects) const {
    // As an A/B update rolls back a boot that fails without saying why: everything that came with the newest.
    if (const Update* newest = _record.NewestOf(suspects)) {
        return newest->Bundles;
    }
    return Named(suspects);
}

void LastGoodStart::Distrust(const BundleIdentity& bundle) {
    if (!_bundles) {
        return;
    }
    try {
        _bundles->Distrust(bundle.Hash);
    } catch (const std::exception& error) {
        // Refused all the same for this game; the record names it, so the next start deletes it once more.
        _log.WarningFormat("{0} could not be deleted from the cache: {1}", bundle.Text(), error);
    }
}

Task<> LastGoodStart::Unpin(std::string key, CancellationToken token) {
    try {
        co_await _pylon->Unpin(key, token);
    } catch (const OperationCanceledException&) {
        throw;
    } catch (const std::exception& error) {
        // The record still names it, so the next start unpins it once more: the start goes on meanwhile.
        _log.WarningFormat("The pinned game data {0} could not be unpinned: {1}", key, error);
    }
}

void LastGoodStart::Store() {
    // A game that plays on its package alone has nothing to keep.
    if (_record == _stored || (_record.Empty() && _stored.Empty())) {
        return;
    }
    try {
        _storage.WriteTransactional(Key, Convert::ToStream(KestrelJson::Serialize(_record)));
        _stored = _record;
    } catch (const std::exception& error) {
        // The next start then goes by the record as it last was: at worst it tries once more what this one tried.
        _log.WarningFormat("The record of the last start that reached home could not be written: {0}", error);
    }
}

void LastGoodStart::Settle() {
    // The bundles laid later are still told, as updates that a fault may take back.
    _settled = true;
}

} // namespace kestrel::startup
