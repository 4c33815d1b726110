// The game-data reader, given any bytes as each of its documents, and as a whole update: a manifest followed by
// documents, each after a line "--- FILE" that names it as the manifest's "filename" does. The update is stored as a
// pull that passed its digests leaves it in the device store, and loaded by the game-data manager as a start loads it.
// Each document and the set give a value or the game's own error; a document that is read is written, and the written
// text reads back to itself.
#include "FuzzFaults.h"
#include "engine/crypto/Digest.h"
#include "gamedata/Collection.h"
#include "gamedata/GamedataJson.h"
#include "net/pylon/PylonJson.h"
#include "net/pylon/gamedata/DefaultGamedataManager.h"

using namespace kestrel;
using namespace kestrel::gamedata;
using fuzz::Fault;
using fuzz::ReadOrRefuse;

namespace {

// The first write puts the document in the game's own form, and only that form is compared. The
// input itself may differ from it in spacing, for instance, without a fault.
template <class Document>
void ReadWriteRead(std::string_view text) {
    // An empty result means that the document was refused, which is a proper outcome for any
    // input.
    const std::optional<std::string> written =
        ReadOrRefuse([&] { return GamedataJson::Serialize(GamedataJson::Deserialize<Document>(text)); });
    if (!written) {
        return;
    }
    // This read is not wrapped in ReadOrRefuse: the text is now the game's own, so an error that
    // was acceptable for the input is a fault here.
    try {
        if (GamedataJson::Serialize(GamedataJson::Deserialize<Document>(*written)) != *written) {
            Fault("rewritten document differs", *written);
        }
    } catch (const Exception& error) {
        Fault("written document does not read", error.what());
    }
}

/// The device store, holding an update as a pull that passed its digests leaves it.
class Stored final : public net::IGamedataReadWritePruner {
public:
    // Keyed by the identifier's key alone.
    std::map<std::string, std::string, std::less<>> Manifests;
    // Keyed by StoredGamedataReadWriter::ObjectKey, which LoadUpdate must also use when it fills
    // the map directly, or the reads would miss.
    std::map<std::string, std::string, std::less<>> Objects;

    Task<net::SourcedBytes> ReadManifest(net::GamedataIdentifier identifier, CancellationToken) override {
        return Find(Manifests, identifier.Key);
    }
    Task<net::SourcedBytes> ReadObject(net::GamedataObjectIdentifier identifier, CancellationToken) override {
        return Find(Objects, net::StoredGamedataReadWriter::ObjectKey(identifier));
    }
    Task<> WriteManifest(net::GamedataIdentifier identifier, std::string data, CancellationToken) override {
        Manifests[identifier.Key] = std::move(data);
        return CompletedTask();
    }
    Task<> WriteObject(net::GamedataObjectIdentifier identifier, std::string data, CancellationToken) override {
        Objects[net::StoredGamedataReadWriter::ObjectKey(identifier)] = std::move(data);
        return CompletedTask();
    }
    // Pruning can leave everything in place because each LoadUpdate makes a new store.
    Task<> PruneManifests(std::vector<net::GamedataIdentifier>, CancellationToken) override { return CompletedTask(); }
    Task<> PruneObjects(std::vector<net::GamedataObjectIdentifier>, CancellationToken) override {
        return CompletedTask();
    }

private:
    // A miss is returned as a failed task and not thrown from the call, so the error appears where
    // the task's result is taken. Both outcomes are finished tasks, on which LoadUpdate relies.
    static Task<net::SourcedBytes> Find(const std::map<std::string, std::string, std::less<>>& files,
                                        const std::string& key) {
        const auto found = files.find(key);
        if (found == files.end()) {
            return TaskFromException<net::SourcedBytes>(std::make_exception_ptr(net::NotfoundException("not stored")));
        }
        return TaskFromResult(net::SourcedBytes{found->second, net::StreamType::LocalStorage});
    }
};

/// The package and the service, when neither has the set.
class Nowhere final : public net::IGamedataReaderStatic, public net::IDownloader {
public:
    // With every read of a manifest or an object failing here, whatever the manager loads must
    // have come from Stored.
    Task<net::SourcedBytes> ReadManifest(net::GamedataIdentifier, CancellationToken) override { return Absent(); }
    Task<net::SourcedBytes> ReadObject(net::GamedataObjectIdentifier, CancellationToken) override { return Absent(); }
    Task<std::string> ReadManifestKey(CancellationToken) override { return TaskFromResult(std::string()); }
    Task<std::string> Download(net::DownloadAddress, CancellationToken) override {
        return TaskFromException<std::string>(std::make_exception_ptr(net::NotfoundException("not served")));
    }

private:
    static Task<net::SourcedBytes> Absent() {
        return TaskFromException<net::SourcedBytes>(std::make_exception_ptr(net::NotfoundException("not packaged")));
    }
};

// The manifest is all the text before the first mark; the files are keyed by the name that follows
// each mark.
struct Update {
    std::string Manifest;
    std::map<std::string, std::string, std::less<>> Files;
};

/// Nothing when the text has no line "--- FILE".
std::optional<Update> SplitUpdate(std::string_view text) {
    // The mark starts with a line break, so "--- riders.json" on the very first line is not one,
    // and such an input may count as a single document.
    constexpr std::string_view Mark = "\n--- ";
    std::size_t next = text.find(Mark);
    if (next == std::string_view::npos) {
        return std::nullopt;
    }
    // In "M\n--- a.json\n{}\n--- b.json\n[]" the first mark is at 1, the name runs from 6 to 12,
    // the body starts at 13 and the next mark is at 15, so a.json holds "{}".
    Update update{std::string(text.substr(0, next)), {}};
    while (next != std::string_view::npos) {
        const std::size_t nameStart = next + Mark.size();
        // A name that ends the text has no line break after it; find then gives npos, which min
        // turns into the size of the text.
        const std::size_t nameEnd = std::min(text.find('\n', nameStart), text.size());
        next = text.find(Mark, nameEnd);
        // Kept within the text because substr throws when its start lies beyond the end.
        const std::size_t bodyStart = std::min(nameEnd + 1, text.size());
        // When a name occurs twice, the later body replaces the earlier one.
        update.Files[std::string(text.substr(nameStart, nameEnd - nameStart))] =
            text.substr(bodyStart, (next == std::string_view::npos ? text.size() : next) - bodyStart);
    }
    return update;
}

// Lays the update out in a store of its own, then runs the real manager over it.
void LoadUpdate(const Update& update) {
    const auto stored = std::make_shared<Stored>();
    const net::GamedataIdentifier identifier{"kestrel", Digest::Sha1Hex(update.Manifest)};
    stored->Manifests[identifier.Key] = update.Manifest;
    // A manifest that cannot be read stores no objects, but it stays in the store and the load
    // still runs, so the manager meets it too.
    if (const auto manifest =
            ReadOrRefuse([&] { return net::Validated::Deserialize<net::GamedataManifest>(update.Manifest); })) {
        for (const auto& [name, object] : manifest->Objects) {
            // A file that the manifest does not name is left out, and an object whose file is not
            // in the input stays absent from the store.
            if (const auto file = update.Files.find(object.Filename); file != update.Files.end()) {
                // The key is made from what the manifest says and not from the file's bytes, so
                // altered bytes still lie where the load looks for them.
                const std::string key = net::StoredGamedataReadWriter::ObjectKey(
                    {identifier.Game, identifier.Key, name, object.Filename, object.Key});
                stored->Objects[key] = file->second;
            }
        }
    }
    // One object serves as both the package and the download service.
    const auto nowhere = std::make_shared<Nowhere>();
    const auto manager = std::make_shared<net::DefaultGamedataManager>(
        Log::Null, std::make_shared<net::ReferenceGamedataResolver>(Log::Null, nowhere, "gamedata.invalid"), stored,
        nowhere, nowhere, nullptr);
    const Task<net::LoadedSet> load = manager->Load(identifier, std::nullopt, {});
    // All the sources above answer with finished tasks, so an unfinished load would have nothing
    // left here to complete it.
    if (!load.IsDone()) {
        Fault("the load of a stored set waits", identifier.Key);
    }
    if (const auto loaded = ReadOrRefuse([&] { return load.Result(); })) {
        (void)ReadOrRefuse([&] { return Collection::FromGamedataObjects(loaded->Objects); });
    }
}

} // namespace

// An input with a mark is tested as an update, any other as each kind of document in turn. The
// empty Collection only supplies the keys and types; its documents are not used.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const std::optional<Update> update = SplitUpdate(text)) {
        Collection().ForEachDocument([&]<class Document>(std::string_view key, Document&) {
            // Files are matched by the document's key, "riders" to "riders.json", without the
            // manifest, so they are checked even when the manifest is unreadable.
            if (const auto file = update->Files.find(fmt::format("{}.json", key)); file != update->Files.end()) {
                ReadWriteRead<Document>(file->second);
            }
        });
        LoadUpdate(*update);
    } else {
        Collection().ForEachDocument(
            [&]<class Document>(std::string_view, Document&) { ReadWriteRead<Document>(text); });
        // The same text is also tried as a manifest that comes with no files.
        LoadUpdate({std::string(text), {}});
    }
    return 0;
}
