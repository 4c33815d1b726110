/*
 * Fetches game data manifests and objects from a download, the device store or the packaged
 * assets, and labels the bytes with their source. Each source compares the SHA-1 of what it read
 * with the digest asked for before it returns anything. The exception type carries meaning between
 * the parts: NotfoundException says that a source has no such copy, and ReadFirst relies on that
 * when it picks which failure to report. Reading from one source does not write to another;
 * filling the store takes separate write calls.
 */
#include "net/pylon/gamedata/GamedataSources.h"

#include "core/storage/Paths.h"
#include "engine/base/Strings.h"
#include "engine/crypto/Digest.h"
#include "net/pylon/PylonExceptions.h"
#include "net/pylon/PylonStorage.h"

namespace kestrel::net {
namespace {

// Both the asset path of the packaged manifest and the name that a damaged stored manifest is
// reported under.
constexpr const char* ManifestFile = "manifest.json";
/// A start waits for the game data that it fetches, so an answer that stalls may hold it only briefly. A set's
/// manifest lists its documents; the largest packaged document is under 200 KiB, which a working server sends well
/// within the deadline.
constexpr TimeSpan AnswerDeadline = TimeSpan::FromMilliseconds(1500);
constexpr HttpLimits ManifestLimits{.Bytes = 1 << 20, .Deadline = AnswerDeadline};
// 8 << 20 is 8,388,608 bytes, about forty times the largest packaged document.
constexpr HttpLimits ObjectLimits{.Bytes = 8 << 20, .Deadline = AnswerDeadline};

/// The digest of the bytes when it is not the one expected. Downloaded and stored bytes are held to the same one.
std::optional<std::string> Mismatch(std::string_view bytes, const std::string& expected) {
    std::string digest = Digest::Sha1Hex(bytes);
    // A plain text comparison: the same digest in another letter case counts as a mismatch.
    if (digest == expected) {
        return std::nullopt;
    }
    return digest;
}

// Takes a download that was already requested and lets its own failures pass through unchanged.
// The strings are taken by value because the coroutine still needs them after the caller has
// returned.
Task<SourcedBytes> Verified(Task<std::string> download, std::string expected, std::string kind) {
    std::string bytes = co_await download;
    if (const auto digest = Mismatch(bytes, expected)) {
        throw ValidationException(
            Format("Downloaded gamedata {0} had invalid hash, expected: {1} got: {2}", kind, expected, *digest));
    }
    co_return SourcedBytes{std::move(bytes), StreamType::Remote};
}

/// The stored bytes, only while they are still those that their digest names: a copy that was edited, cut short or
/// swapped in the data folder is refused in the name of its document, and is neither played nor taken as downloaded.
Task<SourcedBytes> ReadStored(std::shared_ptr<IStorage> storage, std::string key, std::string expected,
                              std::string document, std::string whenMissing, CancellationToken token) {
    std::string bytes;
    try {
        // Only a missing file is translated below. Other storage errors leave as they are, so
        // ReadFirst counts them as more than a missing copy.
        bytes = co_await ReadStoredBytes(storage, key, token);
    } catch (const FileNotFoundException&) {
        throw NotfoundException(whenMissing, std::current_exception());
    }
    if (const auto digest = Mismatch(bytes, expected)) {
        throw ValidationException(Format("{0}: the stored copy does not match its digest, expected: {1} got: {2}",
                                         document, expected, *digest));
    }
    co_return SourcedBytes{std::move(bytes), StreamType::LocalStorage};
}

// Awaits one reader at a time, so a later source is not asked once an earlier one has served. With
// a missing copy, then a failed digest, then another missing copy, the failed digest is rethrown;
// with two missing copies, the second is.
Task<SourcedBytes> ReadFirst(std::vector<std::shared_ptr<IGamedataReader>> readers,
                             std::function<Task<SourcedBytes>(IGamedataReader&)> read, std::string kind) {
    // Reported only when the list is empty, since the first reader to fail replaces it.
    std::exception_ptr failure =
        std::make_exception_ptr(UnavailableException("No readers available for gamedata " + kind));
    // True once the kept failure is something other than NotfoundException; from then on nothing
    // replaces it.
    bool telling = false;
    for (const auto& reader : readers) {
        try {
            // The await has to stand inside the try: a read may fail after the call has returned
            // its task.
            co_return co_await read(*reader);
        } catch (const NotfoundException&) {
            if (!telling) {
                failure = std::current_exception();
            }
        } catch (const std::exception&) {
            // A copy that is there but will not serve says more than a later source that has none.
            if (!std::exchange(telling, true)) {
                failure = std::current_exception();
            }
        }
    }
    std::rethrow_exception(failure);
}

} // namespace

// The key is both a part of the address and the expected SHA-1, so it must already be a digest. A
// reference name has to go through a resolver first.
Task<SourcedBytes> RemoteGamedataReader::ReadManifest(GamedataIdentifier identifier, CancellationToken token) {
    const std::string url =
        Format("https://{0}/v1.0/{1}/{2}/manifest.json", _hostname, identifier.Game, identifier.Key);
    return Verified(_downloader->Download({url, {}, ManifestLimits}, std::move(token)), identifier.Key, "manifest");
}

Task<SourcedBytes> RemoteGamedataReader::ReadObject(GamedataObjectIdentifier identifier, CancellationToken token) {
    const std::string url =
        Format("https://{0}/v1.0/{1}/{2}/{3}", _hostname, identifier.Game, identifier.Set, identifier.File);
    // The address names the document by set and file, but the check uses the document's own hash,
    // not the set's key.
    return Verified(_downloader->Download({url, {}, ObjectLimits}, std::move(token)), identifier.Hash, "object");
}

// Reading, writing and pruning all build their keys here, so they agree on the name of a copy.
// Hash "ab12" and name "riders" give "ab12-riders"; sets that list the same name and hash share
// one copy.
std::string StoredGamedataReadWriter::ObjectKey(const GamedataObjectIdentifier& identifier) {
    return identifier.Hash + "-" + identifier.Name;
}

Task<SourcedBytes> StoredGamedataReadWriter::ReadManifest(GamedataIdentifier identifier, CancellationToken token) {
    // A set is stored under its key, which is the digest of its manifest.
    return ReadStored(_manifests, identifier.Key, identifier.Key, ManifestFile,
                      Format("Stored gamedata manifest not found: {0}", identifier), token);
}

Task<SourcedBytes> StoredGamedataReadWriter::ReadObject(GamedataObjectIdentifier identifier, CancellationToken token) {
    // The file name serves only the error message; the copy is found by hash and name.
    return ReadStored(_objects, ObjectKey(identifier), identifier.Hash, identifier.File,
                      Format("Stored gamedata object not found: {0}", identifier), token);
}

Task<> StoredGamedataReadWriter::WriteManifest(GamedataIdentifier identifier, std::string data,
                                               CancellationToken token) {
    // The digest is not compared on writing; ReadManifest does that each time the copy is read.
    return _manifests->WriteTransactional(identifier.Key, Convert::ToStream(std::move(data)), token);
}

Task<> StoredGamedataReadWriter::WriteObject(GamedataObjectIdentifier identifier, std::string data,
                                             CancellationToken token) {
    return _objects->WriteTransactional(ObjectKey(identifier), Convert::ToStream(std::move(data)), token);
}

Task<> StoredGamedataReadWriter::PruneManifests(std::vector<GamedataIdentifier> keep, CancellationToken token) {
    std::vector<std::string> keys;
    std::ranges::transform(keep, std::back_inserter(keys), &GamedataIdentifier::Key);
    return _manifests->Prune(std::move(keys), token);
}

Task<> StoredGamedataReadWriter::PruneObjects(std::vector<GamedataObjectIdentifier> keep, CancellationToken token) {
    std::vector<std::string> keys;
    // The list must go through ObjectKey, or the names to keep would not match those that
    // WriteObject used.
    std::ranges::transform(keep, std::back_inserter(keys), ObjectKey);
    return _objects->Prune(std::move(keys), token);
}

Task<SourcedBytes> PackagedGamedataReader::ReadManifest(GamedataIdentifier identifier, CancellationToken) {
    HashedFile manifest = co_await Manifest();
    // An empty key marks a file that could not be read. It is tested first so that it can never
    // pass for a match.
    if (manifest.Key.empty() || manifest.Key != identifier.Key) {
        throw NotfoundException(
            Format("Built-in manifest hash mismatch, expected {0}, got {1}", identifier.Key, manifest.Key));
    }
    co_return SourcedBytes{std::move(manifest.Bytes), StreamType::Packaged};
}

Task<SourcedBytes> PackagedGamedataReader::ReadObject(GamedataObjectIdentifier identifier, CancellationToken token) {
    // Waits until the manifest load has ended but does not look at its result: an object is judged
    // by its own hash alone.
    co_await Manifest().Done();
    // Packaged files are looked up by bare lower-case name, so "data/Riders.json" is read as
    // "riders.json".
    const std::string path = Strings::ToLower(Paths::Filename(identifier.File));
    HashedFile file = co_await ReadAndHash(path, token);
    if (file.Key.empty()) {
        throw NotfoundException("Built-in gamedata object not found at path: " + path);
    }
    // Reported as not found, not as invalid: a package with another version of the document is an
    // ordinary case, and must not hide an earlier source's more telling failure.
    if (file.Key != identifier.Hash) {
        throw NotfoundException(Format("Built-in gamedata object hash mismatch at path: {0}, expected {1}, got {2}",
                                       path, identifier.Hash, file.Key));
    }
    co_return SourcedBytes{std::move(file.Bytes), StreamType::Packaged};
}

Task<std::string> PackagedGamedataReader::ReadManifestKey(CancellationToken) {
    const HashedFile manifest = co_await Manifest();
    if (manifest.Key.empty()) {
        throw NotfoundException("No built-in gamedata available");
    }
    co_return manifest.Key;
}

Task<PackagedGamedataReader::HashedFile> PackagedGamedataReader::Manifest() {
    // The first call starts the load and keeps its task; later calls get the same one. A load that
    // found nothing is kept too, so the file is not tried again during this reader's life.
    if (!_manifest.IsValid()) {
        _manifest = LoadManifest();
    }
    return _manifest;
}

Task<PackagedGamedataReader::HashedFile> PackagedGamedataReader::LoadManifest() {
    // No token: one caller's cancellation must not become every later caller's answer.
    HashedFile manifest = co_await ReadAndHash(ManifestFile, {});
    if (manifest.Key.empty()) {
        _logger.ErrorFormat("No gamedata manifest available at streaming asset path: {0}", ManifestFile);
    }
    co_return manifest;
}

// A missing file and a failed read both come back as an empty key; only the failed read is logged.
Task<PackagedGamedataReader::HashedFile> PackagedGamedataReader::ReadAndHash(std::string path,
                                                                             CancellationToken token) {
    // Captures copies of what it needs instead of this, so the work does not depend on the reader
    // object still being there.
    const auto read = [reader = _reader, logger = _logger, path = std::move(path)] {
        HashedFile file;
        try {
            if (reader->FileExists(path)) {
                file.Bytes = Convert::ToBytes(reader->ReadStream(path));
                // Set last: if reading or hashing throws, the key stays empty even when bytes were
                // filled in. Callers must therefore test the key, not the bytes.
                file.Key = Digest::Sha1Hex(file.Bytes);
            }
        } catch (const std::exception& error) {
            logger.Exception(error);
        }
        return file;
    };
    return RunOnWorker(read, std::move(token));
}

Task<SourcedBytes> PrioritizedGamedataReader::ReadManifest(GamedataIdentifier identifier, CancellationToken token) {
    // Identifier and token are captured by value because ReadFirst may call this after the present
    // function has returned.
    return ReadFirst(
        _readers, [=](IGamedataReader& reader) { return reader.ReadManifest(identifier, token); }, "manifest");
}

Task<SourcedBytes> PrioritizedGamedataReader::ReadObject(GamedataObjectIdentifier identifier, CancellationToken token) {
    return ReadFirst(_readers, [=](IGamedataReader& reader) { return reader.ReadObject(identifier, token); }, "object");
}

} // namespace kestrel::net
