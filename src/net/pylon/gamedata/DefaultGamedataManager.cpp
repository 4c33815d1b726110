#include "net/pylon/gamedata/DefaultGamedataManager.h"

#include "engine/base/Strings.h"
#include "net/pylon/PylonExceptions.h"
#include "net/pylon/PylonJson.h"

#include <fmt/format.h>

namespace kestrel::net {
namespace {

/// Adds a document's bytes to what its set holds so far, and refuses the set once that passes what a set may hold.
void CountIntoSet(std::size_t& held, std::size_t bytes, const std::string& file) {
    if ((held += bytes) > IGamedataManager::MaxSetBytes) {
        throw GamedataRefusedException(
            fmt::format("{}: the set's documents hold more than the {} bytes that a set may hold together", file,
                        IGamedataManager::MaxSetBytes));
    }
}

} // namespace

DefaultGamedataManager::DefaultGamedataManager(Log logger, std::shared_ptr<IGamedataResolver> resolver,
                                               std::shared_ptr<IGamedataReadWritePruner> stored,
                                               std::shared_ptr<IGamedataReaderStatic> builtin,
                                               std::shared_ptr<IGamedataReader> remote, PullCallback onPullCallback)
    : _logger(std::move(logger)),
      _resolver(std::move(resolver)),
      _stored(std::move(stored)),
      _static(std::move(builtin)),
      _loader({_stored, _static}),
      _source({_static, std::move(remote)}),
      _onFilePulled(std::move(onPullCallback)) {}

Task<LoadedSet> DefaultGamedataManager::Load(GamedataIdentifier identifier, ObjectNames objectNames,
                                             CancellationToken token) {
    GamedataSet set{co_await _resolver->Resolve(identifier, token)};
    // No line of its own: the caller's one line on the set that failed gives the reason, which names the document.
    set.Manifest = co_await ParseManifest(_loader.ReadManifest(set.Identifier, token));
    co_await RequireOwnDocuments(set.Manifest, token);

    std::vector<GamedataObjectIdentifier> wanted;
    if (objectNames) {
        std::ranges::transform(*objectNames, std::back_inserter(wanted),
                               [&](const auto& name) { return set.Object(name); });
    } else {
        wanted = set.AllObjects();
    }
    // One after another, so that a set too large is refused before the rest of it is read.
    std::vector<GamedataObject> loaded;
    std::size_t held = 0;
    for (const GamedataObjectIdentifier& object : wanted) {
        loaded.push_back(co_await LoadObject(object, token));
        CountIntoSet(held, loaded.back().Bytes.size(), object.File);
    }
    co_return LoadedSet{std::move(set), GamedataObjects(std::move(loaded))};
}

Task<GamedataManifest> DefaultGamedataManager::ParseManifest(Task<SourcedBytes> read) {
    co_return Validated::Deserialize<GamedataManifest>((co_await read).Bytes);
}

Task<> DefaultGamedataManager::RequireOwnDocuments(const GamedataManifest& manifest, CancellationToken token) {
    // The package's set, which the game cannot start without, is the one list of the documents that it reads.
    const GamedataManifest own =
        co_await ParseManifest(_static->ReadManifest({manifest.Game, co_await _static->ReadManifestKey(token)}, token));
    std::vector<std::string> strangers;
    for (const auto& [name, object] : manifest.Objects) {
        if (!own.Objects.contains(name)) {
            strangers.push_back(name);
        }
    }
    if (!strangers.empty()) {
        // Nothing reads them, and a server could fill the data folder and every start's memory with them.
        throw GamedataRefusedException(fmt::format(
            "manifest.json: objects: {} is no document of this game{}", Strings::Quote(strangers.front()),
            strangers.size() == 1 ? std::string() : fmt::format(", nor are {} more", strangers.size() - 1)));
    }
}

Task<GamedataObject> DefaultGamedataManager::LoadObject(GamedataObjectIdentifier identifier, CancellationToken token) {
    SourcedBytes object = co_await _loader.ReadObject(identifier, token);
    co_return GamedataObject{identifier.Name, std::move(object.Bytes)};
}

Task<GamedataSet> DefaultGamedataManager::Pull(GamedataIdentifier identifier, CancellationToken token) {
    GamedataSet set{co_await _resolver->Resolve(identifier, token)};
    set.Manifest = co_await PullManifest(set.Identifier, token);
    co_await RequireOwnDocuments(set.Manifest, token);

    // One after another, so that a set too large is refused as soon as it is, with no more than one document more
    // fetched than a set may hold.
    std::size_t fetched = 0;
    for (const GamedataObjectIdentifier& object : set.AllObjects()) {
        CountIntoSet(fetched, co_await PullObject(object, token), object.File);
    }
    co_return set;
}

Task<GamedataManifest> DefaultGamedataManager::PullManifest(GamedataIdentifier identifier, CancellationToken token) {
    try {
        co_return Validated::Deserialize<GamedataManifest>((co_await _stored->ReadManifest(identifier, token)).Bytes);
    } catch (const std::exception&) {
        WarnNotStored("manifest", identifier.ToString());
    }
    try {
        const SourcedBytes fetched = co_await _source.ReadManifest(identifier, token);
        GamedataManifest manifest = Validated::Deserialize<GamedataManifest>(fetched.Bytes);
        co_await _stored->WriteManifest(identifier, fetched.Bytes, token);
        co_return manifest;
    } catch (const OperationCanceledException&) {
        throw;
    } catch (const std::exception& error) {
        ThrowNaming("manifest.json", error);
    }
}

void DefaultGamedataManager::ThrowNaming(const std::string& file, const std::exception& error) {
    // Said once, by whoever learns what the failure costs, in a line that names the document.
    if (std::string_view(error.what()).find(file) != std::string_view::npos) {
        throw;
    }
    throw UnavailableException(fmt::format("{}: {}", file, error.what()), std::current_exception());
}

Task<std::size_t> DefaultGamedataManager::PullObject(GamedataObjectIdentifier identifier, CancellationToken token) {
    try {
        co_await _stored->ReadObject(identifier, token);
        _logger.WarningFormat("Object is already stored: {0} ({1})", identifier.File, identifier.Hash);
        co_return 0;
    } catch (const std::exception&) {
        WarnNotStored("object", identifier.ToString());
    }
    try {
        const SourcedBytes fetched = co_await _source.ReadObject(identifier, token);
        co_await _stored->WriteObject(identifier, fetched.Bytes, token);
        if (fetched.Source == StreamType::Remote && _onFilePulled) {
            _onFilePulled(identifier.File, identifier.Hash);
        }
        co_return fetched.Bytes.size();
    } catch (const OperationCanceledException&) {
        throw;
    } catch (const std::exception& error) {
        ThrowNaming(identifier.File, error);
    }
}

void DefaultGamedataManager::WarnNotStored(std::string_view kind, const std::string& identifier) const {
    try {
        throw;
    } catch (const NotfoundException&) {
        _logger.WarningFormat("No stored gamedata {0} available: {1}", kind, identifier);
    } catch (const ValidationException& error) {
        _logger.WarningFormat("Stored gamedata {0} was invalid: {1}, error was: {2}", kind, identifier, error);
    } catch (const std::exception& error) {
        _logger.WarningFormat("No stored gamedata {0} available: {1}, error was: {2}", kind, identifier, error);
    }
}

Task<> DefaultGamedataManager::Prune(GamedataIdentifier identifier, CancellationToken token) {
    GamedataSet set{co_await _resolver->Resolve(identifier, token)};
    std::vector<GamedataIdentifier> manifests;
    try {
        set.Manifest = co_await ParseManifest(ReadManifestStrictly(set.Identifier, token));
        manifests.push_back(set.Identifier);
    } catch (const UnavailableException&) {
        // There is no such set, so nothing is kept.
    }
    co_await WhenAll(_stored->PruneManifests(manifests, token), _stored->PruneObjects(set.AllObjects(), token));
}

Task<SourcedBytes> DefaultGamedataManager::ReadManifestStrictly(GamedataIdentifier identifier,
                                                                CancellationToken token) {
    try {
        co_return co_await _stored->ReadManifest(identifier, token);
    } catch (const NotfoundException&) {
        // Only this answer moves on. A read that merely failed would end as the package's "not found", which Prune
        // takes as leave to delete the very set that it was to keep.
    }
    co_return co_await _static->ReadManifest(identifier, token);
}

Task<> DefaultGamedataManager::Clear(CancellationToken token) {
    return WhenAll(_stored->PruneManifests({}, token), _stored->PruneObjects({}, token));
}

} // namespace kestrel::net
