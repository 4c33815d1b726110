/*
 * Assembles the client from its settings: storage first, then the readers of the package and the
 * server, then the managers, and the service on top. Two choices steer the wiring: sources decides
 * whether new manifests and sets are sought on the server or in the package, and storage decides
 * where files go or whether they are kept. One downloader serves the remote readers and the
 * reference resolver.
 */
#include "net/pylon/DefaultPylonBuilder.h"

#include "core/storage/EncryptedFileStorage.h"
#include "core/storage/Paths.h"
#include "engine/base/Application.h"
#include "engine/base/Enum.h"
#include "engine/base/Guid.h"
#include "engine/base/Runtime.h"
#include "net/pylon/DefaultStateManager.h"

namespace kestrel::net {
namespace {

std::string RootFolder(const DefaultPylonSettings& settings, const std::optional<std::string>& baseDataPath,
                       GamedataStorage storage) {
    const Application& application = PerGame<Application>();
    // Ephemeral alone goes under the cache; a baseDataPath takes the place of either folder.
    const auto& usual = storage == GamedataStorage::Ephemeral ? application.CacheFolder : application.DataFolder;
    return Paths::Join({baseDataPath.value_or(usual.string()),
                        storage == GamedataStorage::Persistent ? settings.PersistantPath : NewGuidText()});
}

} // namespace

std::shared_ptr<DefaultPylonService> DefaultPylonBuilder::FromSettings(const DefaultPylonSettings& settings, Log logger,
                                                                       std::shared_ptr<IHttpRequester> requester,
                                                                       std::optional<std::string> baseDataPath,
                                                                       GamedataSources sources, GamedataStorage storage,
                                                                       PylonHooks hooks) {
    // Checked first, because the requester is handed to the downloader whatever sources says.
    if (!requester) {
        throw ArgumentException("IHttpRequester cannot be null");
    }
    const std::string root = RootFolder(settings, baseDataPath, storage);
    const FileStorageFactory plain(logger, root, StoredFileBound::Cache);
    // The pin, experiment and override, and the client manifest, are small records.
    const FileStorageFactory records(logger, root, StoredFileBound::Record);
    const EncryptedFileStorageFactory encrypted(logger, Paths::Join({root, "enc"}));
    // With None both game-data stores become null storage and encrypt has no effect.
    const auto store = [&](const std::string& folder, bool encrypt) -> std::shared_ptr<IStorage> {
        if (storage == GamedataStorage::None) {
            return std::make_shared<NullStorage>();
        }
        return encrypt ? encrypted.Create({folder}) : plain.Create({folder});
    };
    const auto downloader = std::make_shared<HttpDownloader>(std::move(requester));
    const auto package = AssetReader::MakeScoped(settings.BuiltinPath);

    const auto packagedManifest = std::make_shared<PackagedClientsManifestReader>(package->ScopeTo("client"));
    // Decryption covers the packaged game data alone; the packaged client manifest is read as it
    // is.
    const auto packagedGamedata = std::make_shared<PackagedGamedataReader>(
        logger, UseDecryptionIf(package->ScopeTo("gamedata"), settings.EncryptPackaged));
    std::shared_ptr<IClientManifestReader> manifestSource = packagedManifest;
    std::shared_ptr<IGamedataReader> gamedataSource = packagedGamedata;
    // All is 3, which holds the bit of Remote (2), so it takes the server as Remote does; Packaged
    // (1) leaves the package as the source. The managers get the packaged readers in either case.
    if (HasAnyFlag(sources, GamedataSources::Remote)) {
        manifestSource = std::make_shared<RemoteClientManifestReader>(downloader, settings.HostnameManifests);
        gamedataSource = std::make_shared<RemoteGamedataReader>(downloader, settings.HostnameGamedata);
    }

    auto manifests = std::make_shared<DefaultClientManifestManager>(
        logger,
        std::make_shared<StoredClientManifestReader>(
            storage == GamedataStorage::None ? std::make_shared<NullStorage>() : records.Create({"client/manifest"})),
        packagedManifest, manifestSource);
    auto sets = std::make_shared<DefaultGamedataManager>(
        logger, std::make_shared<ReferenceGamedataResolver>(logger, downloader, settings.HostnameGamedataReferences),
        std::make_shared<StoredGamedataReadWriter>(store("gamedata/manifest", false),
                                                   store("gamedata/objects", settings.UseEncryption)),
        packagedGamedata, gamedataSource, std::move(hooks.OnFilePulled));
    // The state manager gets file storage even with None, but the root then has a newly made name,
    // so a later build does not find those records.
    return std::make_shared<DefaultPylonService>(
        logger, settings.MakeClientIdentifier(), std::move(manifests), std::move(sets),
        std::make_shared<DefaultStateManager>(logger, records.Create({"configuration"})),
        DefaultPylonService::Configuration{settings.MakeForcedGamedataIdentifier(), std::move(hooks.Check)});
}

} // namespace kestrel::net
