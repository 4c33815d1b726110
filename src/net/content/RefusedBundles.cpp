/*
 * Holds refusals in two forms: _hashes answers Contains, and _record is what is stored, rewritten
 * whole with each new refusal. Remember may come before Open; such refusals wait in _early until
 * Open has read the record and passes them through Add again.
 */
#include "net/content/RefusedBundles.h"

#include "core/logging/Logs.h"
#include "engine/crypto/Digest.h"
#include "engine/json/JsonCodec.h"

namespace kestrel::net {
namespace {

/// Room for `RefusedBundles::Kept` refusals.
constexpr std::size_t RecordBound = std::size_t{2} << 20;

} // namespace

RefusedBundles::RefusedBundles(const std::filesystem::path& folder)
    : _store(folder.string(), Logs::Storage(), RecordBound) {}

std::string RefusedBundles::Key() const {
    // By digest, so that no identity, however it is written, makes a name of its own.
    return Digest::Sha1Hex(_record.Package);
}

void RefusedBundles::Open(const std::string& package) {
    _opened = true;
    _record = {package, {}};
    // Add has already put the early refusals' hashes here; left in, they would make the replay
    // below return as duplicates and never reach the record.
    _hashes.clear();
    const std::string key = Key();
    // The record starts empty above and is replaced only once the stored one has parsed and names
    // this package, so a failure midway leaves nothing half read.
    try {
        if (_store.Exists(key)) {
            Record stored = FromJson<Record>(Json::Parse(Convert::ToString(_store.ReadStream(key))));
            if (stored.Package == package) {
                _record = std::move(stored);
            }
        }
    } catch (const std::exception& error) {
        Logs::Addressables().WarningFormat("The record of refused bundles (cache/refused/{0}) is unusable, and counts "
                                           "as none: {1}",
                                           key, error);
    }
    for (const Refusal& refusal : _record.Bundles) {
        _hashes.insert(refusal.Hash);
    }
    for (Refusal& early : std::exchange(_early, {})) {
        Add(early.Hash, early.Name, std::move(early.Why));
    }
    try {
        // Another package or program judges every bundle afresh.
        _store.Prune({key});
    } catch (const std::exception& error) {
        Logs::Addressables().WarningFormat("The records of refused bundles of other packages stay: {0}", error);
    }
}

void RefusedBundles::Remember(const std::string& hash, const std::string& name,
                              const ContentVerdictException& verdict) {
    Add(hash, name, verdict.what());
}

void RefusedBundles::Add(const std::string& hash, const std::string& name, std::string why) {
    // A repeat changes nothing: the first reason given stands, and nothing is written.
    if (!_hashes.insert(hash).second) {
        return;
    }
    if (why.size() > WhyBound) {
        why.resize(WhyBound);
    }
    if (!_opened) {
        _early.push_back({hash, name, std::move(why)});
        return;
    }
    _record.Bundles.push_back({hash, name, std::move(why)});
    // The oldest go first: at 4097 entries one is erased. Its hash stays in _hashes, so the bundle
    // remains refused until the next Open.
    if (_record.Bundles.size() > Kept) {
        _record.Bundles.erase(_record.Bundles.begin(), _record.Bundles.end() - Kept);
    }
    try {
        _store.WriteTransactional(Key(), Convert::ToStream(ToJson(_record).Text()));
    } catch (const std::exception& error) {
        Logs::Addressables().WarningFormat(
            "The refusal of the content bundle {0} could not be recorded, and a later start may fetch it again: {1}",
            name.empty() ? hash : name, error);
    }
}

} // namespace kestrel::net
