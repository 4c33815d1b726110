/*
 * Makes the stock client and build environments in code and loads a package's own pair from JSON.
 * Signing, Minified and Built fill in what several variants share. EnvironmentHandler reads both
 * files on a worker, joins them by id, stores the result in the per-game LoadedEnvironments and
 * then raises its signal; the Request functions answer from that store or wait for the signal.
 */
#include "core/build/BuildEnvironments.h"

#include "core/settings/Settings.h"
#include "core/storage/AssetReader.h"
#include "engine/assets/Assets.h"

namespace kestrel::core {
namespace {

// One per game and shared by every handler, so the static functions need no handler. Details is
// filled separately and stays when the environments are unloaded.
struct LoadedEnvironments {
    std::optional<BuildEnvironment> Cached;
    Signal<const BuildEnvironment&> Loaded;
    std::optional<GeneratedBuildDetails> Details;
};

// The id doubles as the profile name: StoreSigning gives "store" for both, with the export method
// "app-store".
IOSSigning Signing(const std::string& id, std::string exportMethod) {
    const auto maker = Settings::Fetch<SigningSettings>();
    return {id, maker->Account, maker->TeamId, id, std::move(exportMethod)};
}

ClientEnvironment Minified(BaseEnvironment base) {
    ClientEnvironment client{std::move(base)};
    client.androidMinification = AndroidMinificationType(AndroidMinificationValues::Gradle);
    return client;
}

BuildEnvironment Built(BaseEnvironment base, ClientEnvironment client, int androidSigning, IOSSigning iosSigning) {
    BuildEnvironment build;
    // BuildEnvironment has a private member and so is no aggregate that braces could fill. Only
    // its base part is assigned here; the members not set below keep their defaults.
    static_cast<BaseEnvironment&>(build) = std::move(base);
    build.SetClientEnvironment(std::move(client));
    build.androidSigning = AndroidSigning(androidSigning);
    build.iosSigning = std::move(iosSigning);
    build.xcodeVersion = "LATEST";
    return build;
}

} // namespace

IOSSigning IOSSigning::AdHocSigning() {
    return Signing("adhoc", "ad-hoc");
}

IOSSigning IOSSigning::StoreSigning() {
    return Signing("store", "app-store");
}

ClientEnvironment ClientEnvironment::CreateDevelopmentEnvironment() {
    ClientEnvironment client{{"development", 10, true, "CLIENT_DEVELOPMENT"}};
    client.showDebugMenu = true;
    client.showDebugLabels = true;
    client.developmentModeEnabled = true;
    return client;
}

ClientEnvironment ClientEnvironment::CreatePreReleaseEnvironment() {
    return Minified({"prerelease", 20, true, "CLIENT_PRERELEASE"});
}

ClientEnvironment ClientEnvironment::CreateReleaseEnvironment() {
    return Minified({"release", 30, true, "CLIENT_RELEASE"});
}

std::vector<std::string> ClientEnvironment::AllScriptingDefines() const {
    std::vector<std::string> defines = additionalScriptingDefines;
    defines.insert(defines.begin(), environmentScriptingDefine);
    return defines;
}

BuildEnvironment BuildEnvironment::CreateAdHocEnvironment(core::ClientEnvironment client) {
    return Built({"adhoc", 20, true, "BUILD_ADHOC"}, std::move(client), AndroidSigningValues::Development,
                 IOSSigning::AdHocSigning());
}

BuildEnvironment BuildEnvironment::CreateStoreEnvironment(core::ClientEnvironment client) {
    BuildEnvironment build = Built({"store", 30, true, "BUILD_STORE"}, std::move(client), AndroidSigningValues::Upload,
                                   IOSSigning::StoreSigning());
    build.enableAndroidSymbolsGeneration = true;
    return build;
}

void BuildEnvironment::SetClientEnvironment(core::ClientEnvironment client) {
    // The id has to be copied before the move, which may leave client.id empty.
    clientEnvironment = client.id;
    _loadedClient = std::move(client);
}

bool BuildEnvironment::TryMatchClientEnvironmentId(core::ClientEnvironment client) {
    if (client.id != clientEnvironment) {
        return false;
    }
    _loadedClient = std::move(client);
    return true;
}

const std::string& BuildEnvironment::XCodeVersion() {
    if (xcodeVersion.empty()) {
        xcodeVersion = "LATEST";
    }
    return xcodeVersion;
}

std::vector<std::string> BuildEnvironment::AllScriptingDefines() const {
    std::vector<std::string> defines =
        _loadedClient ? _loadedClient->AllScriptingDefines() : std::vector<std::string>();
    // Inserted last to stand first: a store build of the release client gives BUILD_STORE, then
    // CLIENT_RELEASE, then the client's additional defines.
    defines.insert(defines.begin(), environmentScriptingDefine);
    return defines;
}

const GeneratedBuildDetails& GeneratedBuildDetails::Instance() {
    constexpr const char* File = "GeneratedBuildResources/BuildDetails.json";
    std::optional<GeneratedBuildDetails>& details = PerGame<LoadedEnvironments>().Details;
    if (ContentFiles& files = PerGame<Assets>().Files; !details) {
        // If reading throws, nothing has been assigned yet, so the next call tries the file again.
        details = files.Contains(File) ? FromJson<GeneratedBuildDetails>(files.Document(File), ContentDialect, File)
                                       : GeneratedBuildDetails();
    }
    return *details;
}

std::optional<BuildEnvironment>& EnvironmentHandler::CachedBuildEnvironment() {
    return PerGame<LoadedEnvironments>().Cached;
}

Signal<const BuildEnvironment&>& EnvironmentHandler::OnBuildEnvironmentLoaded() {
    return PerGame<LoadedEnvironments>().Loaded;
}

void EnvironmentHandler::LoadEnvironments() {
    if (IsEnvironmentsLoaded() || !_loadingTask.IsDone()) {
        _logger.Warning("Trying to load environments again when it's already loaded");
        return;
    }
    _loadingTask = Load(_unloading.Token());
    _loadingTask.Forget();
}

Task<> EnvironmentHandler::Load(CancellationToken unloaded) {
    const auto read = [reader = _packagedFilesReader] {
        auto build = FromJson<BuildEnvironment>(Json::Parse(reader->ReadString("environments/environment_build")));
        // If the client file has another id than the build names, the build goes on without a
        // client environment, and RequestClientEnvironment hands out an empty optional.
        build.TryMatchClientEnvironmentId(
            FromJson<ClientEnvironment>(Json::Parse(reader->ReadString("environments/environment_client"))));
        return build;
    };
    const BuildEnvironment build = co_await RunOnWorker(read, unloaded);
    // An unload may come while the worker reads. Without this check the environments would be back
    // in the store after it was emptied.
    unloaded.ThrowIfCancellationRequested();
    // Stored before the signal is raised, so that a listener that asks for the environments finds
    // them.
    CachedBuildEnvironment() = build;
    OnBuildEnvironmentLoaded().Raise(build);
}

void EnvironmentHandler::UnloadBuildEnvironment() {
    // The fresh source is in place before the old one is cancelled, so the next load does not
    // start with a cancelled token.
    std::exchange(_unloading, {}).Cancel();
    _loadingTask = {};
    CachedBuildEnvironment().reset();
}

// A load that throws or is cancelled raises no signal, so it leaves a waiting callback uncalled.
void EnvironmentHandler::RequestBuildEnvironment(std::function<void(const BuildEnvironment&)> callback) {
    if (IsEnvironmentsLoaded()) {
        callback(*CachedBuildEnvironment());
    } else {
        OnBuildEnvironmentLoaded().Add(std::move(callback));
    }
}

void EnvironmentHandler::RequestClientEnvironment(
    std::function<void(const std::optional<ClientEnvironment>&)> callback) {
    RequestBuildEnvironment(
        [callback = std::move(callback)](const BuildEnvironment& build) { callback(build.ClientEnvironment()); });
}

} // namespace kestrel::core
