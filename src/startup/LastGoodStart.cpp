#include "startup/LastGoodStart.h"

#include "core/json/KestrelJson.h"
#include "core/logging/Logs.h"
#include "net/content/ContentBundles.h"
#include "net/pylon/IPylonService.h"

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
    : _storage(dataFolder.string(), Logs::Storage(), StoredFileBound::Record), _log(std::move(log)) {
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
    _record.Open(package);
}

void LastGoodStart::OpenContent(net::ContentBundles& bundles) {
    _bundles = &bundles;
    _unfinished = _record.TakeUnfinished();
    if (!_unfinished.Empty()) {
        // Stored first: should the start end here, the next one drops it all the same.
        Store();
        _log.Warning("Dropped " + _unfinished.Text() +
                     ", new since the last start that reached home: the last start with it did not reach home");
    }
    // Neither is played on in this start, though a server offers them in it.
    for (const BundleIdentity& bundle : _record.DroppedBundles) {
        Distrust(bundle);
    }
    for (const BundleIdentity& bundle : _unfinished.Bundles) {
        Distrust(bundle);
    }
    bundles.BeforeMount = [self = shared_from_this()](const net::BundleLocation& bundle) {
        self->TryBundle({bundle.Name(), bundle.Hash});
    };
    bundles.Initialize();
}

Task<> LastGoodStart::OpenGamedata(std::shared_ptr<net::IPylonService> pylon, CancellationToken token) {
    _pylon = std::move(pylon);
    std::vector<GamedataIdentity> refused = _record.DroppedGamedata;
    if (_unfinished.Gamedata) {
        refused.push_back(*_unfinished.Gamedata);
    }
    for (const GamedataIdentity& gamedata : refused) {
        co_await Unpin(gamedata.Key, token);
    }
}

Task<bool> LastGoodStart::Accept(GamedataOrigin origin, GamedataIdentity identity, CancellationToken token) {
    _gamedata.reset();
    if (origin != GamedataOrigin::Pinned) {
        co_return true;
    }
    if ((_record.IsDropped(identity) || _unfinished.Gamedata == identity) && _pylon) {
        // An update has pinned it again since.
        _log.Warning("Unpinned " + identity.Text() + ", which an earlier start dropped");
        co_await Unpin(identity.Key, token);
        co_return false;
    }
    _gamedata = identity;
    if (!_settled) {
        _record.Try({{}, identity});
        Store();
    }
    co_return true;
}

Task<bool> LastGoodStart::DropGamedata(std::string step, CancellationToken token) {
    if (_settled || !_pylon || !_gamedata || !_record.Trial || _record.Trial->Gamedata != _gamedata) {
        co_return false;
    }
    const PlayedOn dropped = _record.FailGamedata();
    Store();
    _log.Error("Dropped " + dropped.Text() +
               ", new since the last start that reached home: the start failed in its step \"" + step +
               "\", and plays on the package's game data");
    _gamedata.reset();
    co_await Unpin(dropped.Gamedata->Key, token);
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
    if (++_frames > HomeFrames && _record.OnTrial()) {
        DropTrial(fmt::format("the start did not reach home within {} frames", HomeFrames));
    }
}

void LastGoodStart::Fail(const std::exception& error) {
    DropTrial(_failedStep.empty() ? std::string("the start failed: ") + error.what()
                                  : "the start failed in its step \"" + _failedStep + "\"");
}

void LastGoodStart::Reach() {
    if (_settled) {
        return;
    }
    Settle();
    _record.Reach(Now());
    Store();
}

PlayedOn LastGoodStart::Now() const {
    PlayedOn now;
    if (_bundles) {
        for (const net::BundleLocation& bundle : _bundles->Mounted()) {
            now.Bundles.push_back({bundle.Name(), bundle.Hash});
        }
    }
    now.Gamedata = _gamedata;
    return now;
}

void LastGoodStart::TryBundle(const BundleIdentity& bundle) {
    if (!_settled) {
        _record.Try({{bundle}, std::nullopt});
        Store();
    }
}

void LastGoodStart::DropTrial(const std::string& why) {
    if (_settled) {
        return;
    }
    Settle();
    const PlayedOn dropped = _record.Fail();
    if (dropped.Empty()) {
        return;
    }
    Store();
    _log.Error("Dropped " + dropped.Text() + ", new since the last start that reached home: " + why);
    for (const BundleIdentity& bundle : dropped.Bundles) {
        Distrust(bundle);
    }
    if (dropped.Gamedata && _pylon) {
        Unpin(dropped.Gamedata->Key, {}).Forget();
    }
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
    _settled = true;
    if (_bundles) {
        _bundles->BeforeMount = nullptr;
    }
}

} // namespace kestrel::startup
