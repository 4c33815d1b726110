/*
 * Gathers the property groups, stamps them onto each event that passes sampling, and hands the
 * result to the upload service. One AnalyticsState per game holds everything the static methods
 * share, so the property setters work before Init while events need it. Init fills the state in a
 * fixed order: settings, automatic parameters, service over the stored log, sessions, and the
 * backend last. Session events come back through the same PostEvent as the game's own, so they are
 * sampled and stamped alike.
 */
#include "analytics/AnalyticsManager.h"

#include "analytics/AnalyticsSettings.h"
#include "analytics/session/SessionHandler.h"
#include "analytics/storage/PersistentAnalyticsEventLog.h"
#include "analytics/upload/DefaultAnalyticsService.h"
#include "analytics/upload/HttpBackend.h"
#include "core/logging/Logs.h"
#include "core/settings/Settings.h"
#include "core/storage/EncryptedFileStorage.h"
#include "core/storage/FileStorage.h"
#include "core/storage/Paths.h"
#include "engine/base/Application.h"
#include "engine/base/Runtime.h"
#include "engine/device/DeviceInfo.h"
#include "net/http/HttpRequester.h"

namespace kestrel::analytics {
namespace {

// Members are destroyed in reverse order, so OnQuit goes first, then Sessions, then Service and
// User. Sessions is built on a reference to User, and the quit handler uses Service, so keep both
// declared after what they use.
struct AnalyticsState {
    std::shared_ptr<AnalyticsProjectSettings> ProjectSettings;
    CoreParameters Core;
    CommonParameters Common;
    DeviceParameters Device;
    bool HasCommonProperties = false;
    std::unique_ptr<IDataStorage> User;
    std::shared_ptr<DefaultAnalyticsService> Service;
    std::unique_ptr<SessionHandler> Sessions;
    Subscription OnQuit;
};

void InitEventsAutomaticParameters(AnalyticsState& state) {
    const Application& application = PerGame<Application>();
    const DeviceInfo& device = PerGame<DeviceInfo>();
    // This has to come before the core parameters, which read the user's ID and sample value from
    // it.
    state.User = std::make_unique<PlayerPreferencesStorage>();
    // The servers know this client as the Android one, whatever it runs on.
    state.Core.SetPlatform("Android")
        .SetApplicationID(application.Identifier)
        .SetApplicationVersion(application.Version)
        .SetUserID(state.User->UserID())
        .SetVendorID(device.UniqueIdentifier)
        .SetSampleValue(state.User->SampleValue())
        .SetInstallSource(device.InstallerName);
    // These are read once, at Init. The offset is in seconds, so two hours ahead of UTC gives
    // 7200.
    state.Device.SetCategory(device.DeviceType)
        .SetModelName(device.Model)
        .SetOSName(device.OperatingSystem)
        .SetLocale(device.CultureName)
        .SetDeviceGMTOffset(static_cast<int>(LocalUtcOffset(DateTime::UtcNow()).TotalSeconds()));
}

std::shared_ptr<PersistentAnalyticsEventLog> CreateEventLogger(const AnalyticsPackageSettings& settings,
                                                               const Log& logger) {
    // The two kinds of storage get folders of their own, such as "vorn_analytics/raw" and
    // "vorn_analytics/enc", so a change of the setting never makes one kind read the other's
    // files.
    const std::string folder = Paths::Join({settings.PersistantPath, settings.UseEncryptionForStorage ? "enc" : "raw"});
    const std::string root = PerGame<Application>().DataFolder.string();
    // The log writes so often that a kill regularly catches it with a file written aside.
    FileStorage(Paths::Join({root, folder}), logger, StoredFileBound::Cache).RemoveStaleBuffers();
    // No one stored file of events is larger than the whole queue may be.
    const std::size_t bound = static_cast<std::size_t>(std::max(settings.StorageLimitKB, 1)) << 10;
    // Only the plain storage is given the bound. With the default 10240 KB it is 10,485,760 bytes,
    // and a limit of zero or less still gives 1024.
    const auto storage = settings.UseEncryptionForStorage ? EncryptedFileStorageFactory(logger, root).Create({folder})
                                                          : FileStorageFactory(logger, root, bound).Create({folder});
    return PersistentAnalyticsEventLog::CreateAnalyticsEventLog(folder, settings.ChunkSizeThresholdKB,
                                                                settings.StorageLimitKB, storage, logger);
}

std::shared_ptr<IBackend> CreateBackend(const AnalyticsPackageSettings& package,
                                        const AnalyticsProjectSettings& project, const Log& logger) {
    std::string baseURL = project.BaseURL;
    if (baseURL.ends_with('/')) {
        baseURL.pop_back();
    }
    // A requester of its own: the game's does not exist yet, and a slow upload must not take one of its slots.
    const net::HttpRequester::Configuration limits{.Timeout = TimeSpan::FromSeconds(package.WebRequestTimeoutSeconds)};
    return std::make_shared<HttpBackend>(logger, std::make_shared<net::HttpRequester>(logger, limits), baseURL,
                                         package.UseCompressionForFlush, project.DebugEnabled);
}

// A percentage of 25 lets sample values 0 to 24 through and ignores 25 to 99; 0 silences the event
// for everyone and 100 for no one. The name has to match the entry exactly.
bool CheckEventShouldBeIgnored(const AnalyticsState& state, const AnalyticsEvent& event) {
    const auto& sampled = state.ProjectSettings->SampledEvents;
    const auto percentage = sampled.find(event.EventName);
    return percentage != sampled.end() && state.User->SampleValue() >= percentage->second;
}

} // namespace

void AnalyticsManager::Init() {
    const Log logger = Logs::Analytics();
    const auto package = Settings::Fetch<AnalyticsPackageSettings>();
    const auto project = Settings::Fetch<AnalyticsProjectSettings>();
    auto backend = CreateBackend(*package, *project, logger);

    AnalyticsState& state = PerGame<AnalyticsState>();
    // Service doubles as the mark of a finished first call. It is checked before anything in the
    // state is changed, so a second call throws and leaves the running set-up as it was.
    if (state.Service) {
        throw InvalidOperationException("Analytics has already been initialized");
    }
    state.ProjectSettings = project;
    InitEventsAutomaticParameters(state);
    state.Service = std::make_shared<DefaultAnalyticsService>(CreateEventLogger(*package, logger), logger,
                                                              package->AutoFlushDelayInSeconds);
    Application& application = PerGame<Application>();
    state.OnQuit = application.Quitting.Subscribe([&state] { state.Service->Shutdown(); });
    // The lambda is needed because PostEvent is overloaded and its name alone would not say which
    // one is meant.
    state.Sessions = std::make_unique<SessionHandler>(
        application, *state.User, *package, SetCoreProperty,
        [](AnalyticsEvent event, bool canBeAsync) { PostEvent(std::move(event), canBeAsync); });
    // Start is called only once Sessions is assigned, because PostEvent drops events while that
    // pointer is null.
    state.Sessions->Start();
    state.Service->SetupBackend(std::move(backend), package->UseAutoFlushFeature);
}

int AnalyticsManager::UserSampleValue() {
    const AnalyticsState& state = PerGame<AnalyticsState>();
    return state.User ? state.User->SampleValue() : 100;
}

void AnalyticsManager::SetCoreProperty(std::string_view key, Json value) {
    PerGame<AnalyticsState>().Core.SetParameter(key, std::move(value));
}

void AnalyticsManager::SetCommonProperty(std::string_view key, Json value) {
    PerGame<AnalyticsState>().Common.SetParameter(key, std::move(value));
}

void AnalyticsManager::InitWithCommonProperties(const CommonParameters& common) {
    AnalyticsState& state = PerGame<AnalyticsState>();
    // The flag is set by the first call and never cleared. This does not depend on Init, so it may
    // come before it.
    if (std::exchange(state.HasCommonProperties, true)) {
        throw Exception("Function already called, please use SetCommonProperty.");
    }
    state.Common.SetParameters(common.Parameters());
}

void AnalyticsManager::PostEvent(AnalyticsEvent event, bool canBeAsync) {
    AnalyticsState& state = PerGame<AnalyticsState>();
    // Sessions is tested first: while it is null, ProjectSettings and User, which the sampling
    // check dereferences, may be null too.
    if (!state.Sessions || CheckEventShouldBeIgnored(state, event)) {
        return;
    }
    // The session time is refreshed in the shared core group just before the copy, so each event
    // carries the time at which it was posted.
    state.Core.SetParameter("session_time_ms", state.Sessions->GetCurrentSessionTimeInMillis());
    event.CoreFields = state.Core.Parameters();
    event.CommonFields = state.Common.Parameters();
    // DeviceFields serves as a request here: an event that arrives with it set gets the real
    // device values, and others go without.
    if (event.DeviceFields) {
        event.DeviceFields = state.Device.Parameters();
    }
    state.Service->PostEvent(event, canBeAsync);
}

void AnalyticsManager::PostEvent(std::string name, const EventParameters& parameters) {
    PostEvent(AnalyticsEvent(std::move(name), parameters.Parameters()));
}

void AnalyticsManager::PostEventWithDeviceData(std::string name, const EventParameters& parameters, bool canBeAsync) {
    PostEvent(AnalyticsEvent::WithDeviceData(std::move(name), parameters.Parameters()), canBeAsync);
}

} // namespace kestrel::analytics
