/*
 * Defines the records for signing, client and build environments, and the handler that loads them
 * from a package. Settings with a fixed set of texts are TextOptions, held as an index and written
 * to JSON by the codec at the end. A BuildEnvironment names its client environment by id and keeps
 * the matched one in memory only, so whoever reads the two from JSON has to join them, as
 * EnvironmentHandler does. The loaded pair is shared through static functions, while the running
 * load belongs to one handler.
 */
#pragma once
// How a package of the game is built. The build pipeline reads these records; the game itself does not.

#include "core/logging/Log.h"
#include "engine/base/Signal.h"
#include "engine/base/Strings.h"
#include "engine/json/JsonCodec.h"
#include "engine/tasks/Task.h"

namespace kestrel::core {

class IAssetReader;

/// An option whose values are texts. `Values` lists them in `All` and names the index of the default.
template <class Values>
class TextOption {
public:
    static constexpr auto All = Values::All;

    constexpr TextOption() = default;
    /// An index out of range, or a text that names no value in any case, gives the default.
    constexpr explicit TextOption(int index)
        : _index(index >= 0 && index < std::ssize(All) ? index : Values::Default) {}
    // An unknown text needs no branch of its own: the search then ends at All.end(), whose
    // distance is the size of All, and the other constructor turns that into the default. For
    // minification "Gradle" gives 2, while an unlisted text gives 3, which is out of range and
    // becomes 0, "none".
    explicit TextOption(std::string_view id)
        : TextOption(static_cast<int>(
              std::ranges::find_if(All, [&](auto known) { return Strings::EqualsIgnoreCase(known, id); }) -
              All.begin())) {}

    [[nodiscard]] constexpr int Index() const { return _index; }
    [[nodiscard]] constexpr std::string_view Id() const { return All[_index]; }
    bool operator==(const TextOption&) const = default;

private:
    // Id() indexes All without a check. Both constructors keep to the range, but Values::Default
    // is taken as it is and must lie within All.
    int _index = Values::Default;
};

// The constants here and in the tables below are positions in All, so a change to the order of the
// texts must be made in both. A table needs All and Default for TextOption; the other names are
// for callers.
struct AndroidSigningValues {
    static constexpr std::array<std::string_view, 2> All{"development", "upload"};
    static constexpr int Development = 0, Upload = 1, Default = Development;
};
struct AndroidMinificationValues {
    static constexpr std::array<std::string_view, 3> All{"none", "proguard", "gradle"};
    static constexpr int None = 0, ProGuard = 1, Gradle = 2, Default = None;
};
// Default serves twice here: it is the index of the text "Default" and the one that TextOption
// falls back to.
struct CompressionValues {
    static constexpr std::array<std::string_view, 3> All{"Default", "LZ4", "LZ4HC"};
    static constexpr int Default = 0, LZ4 = 1, LZ4HC = 2;
};
struct ScriptingImplementationValues {
    static constexpr std::array<std::string_view, 3> All{"interpreted", "compiled", "platform"};
    // A fresh or unrecognised option is therefore "compiled", not the first text.
    static constexpr int Default = 1;
};
using AndroidSigning = TextOption<AndroidSigningValues>;
using AndroidMinificationType = TextOption<AndroidMinificationValues>;
using CompressionType = TextOption<CompressionValues>;
using ScriptingImplementationType = TextOption<ScriptingImplementationValues>;

/// The maker's developer account.
struct SigningSettings {
    static constexpr std::string_view SettingsId = "build.signing";
    std::string Account;
    std::string TeamId;
    KESTREL_FIELDS(Account, TeamId)
};

// All members are strings, and Signing in the source file fills them by position: a change to
// their order would still compile but put values in the wrong fields.
struct IOSSigning {
    std::string id, account, teamId, profile, exportMethod;
    KESTREL_FIELDS(id, account, teamId, profile, exportMethod)

    [[nodiscard]] static IOSSigning AdHocSigning();
    [[nodiscard]] static IOSSigning StoreSigning();
    [[nodiscard]] std::string ToString() const { return id; }
    bool operator==(const IOSSigning&) const = default;
};

// Has to stay an aggregate with its members in this order, as the Create functions fill it by
// position, for example {"release", 30, true, "CLIENT_RELEASE"}.
struct BaseEnvironment {
    std::string id;
    int priority = 0;
    bool builtInEnvironment = false;
    std::string environmentScriptingDefine;
    KESTREL_FIELDS(id, priority, builtInEnvironment, environmentScriptingDefine)

    template <std::derived_from<BaseEnvironment> T>
    [[nodiscard]] static T CreateDummyEnvironment() {
        // The id stays empty and the priority 0; what T adds keeps its own member defaults.
        return {};
    }
};

enum class iOSArchitectureEnum { None, ARM64, Universal };
// Boost.Describe knows only the names listed here, so a new enumerator has to be added to this
// line as well.
BOOST_DESCRIBE_ENUM(iOSArchitectureEnum, None, ARM64, Universal)

/// Debug and compilation switches.
struct ClientEnvironment : BaseEnvironment {
    iOSArchitectureEnum iOSArchitecture = iOSArchitectureEnum::Universal;
    ScriptingImplementationType scriptingImplementation;
    bool showDebugMenu = false;
    bool showDebugLabels = false;
    bool scriptDebugging = false;
    bool waitForManagedDebugger = false;
    bool developmentModeEnabled = false;
    bool deepProfilingModeEnabled = false;
    CompressionType compression;
    // These follow the environment's own define in AllScriptingDefines.
    std::vector<std::string> additionalScriptingDefines;
    AndroidMinificationType androidMinification;
    KESTREL_FIELDS_AFTER(BaseEnvironment, iOSArchitecture, scriptingImplementation, showDebugMenu, showDebugLabels,
                         scriptDebugging, waitForManagedDebugger, developmentModeEnabled, deepProfilingModeEnabled,
                         compression, additionalScriptingDefines, androidMinification)

    [[nodiscard]] static ClientEnvironment CreateDevelopmentEnvironment();
    [[nodiscard]] static ClientEnvironment CreatePreReleaseEnvironment();
    [[nodiscard]] static ClientEnvironment CreateReleaseEnvironment();
    [[nodiscard]] std::vector<std::string> AllScriptingDefines() const;
};

/// Signing, identifiers and names.
class BuildEnvironment : public BaseEnvironment {
public:
    // This and TemplateName are the defaults of the identifiers and names below. The Create
    // functions leave those alone, so a caller has to assign the real ones.
    static constexpr const char* TemplateIdentifier = "com.vorn.template";
    static constexpr const char* TemplateName = "Template";

    std::string clientEnvironment; ///< The id of its client environment.
    AndroidSigning androidSigning;
    IOSSigning iosSigning;
    std::string xcodeVersion;
    std::string amazonApplicationIdentifier = TemplateIdentifier;
    std::string androidApplicationIdentifier = TemplateIdentifier;
    std::string iosApplicationIdentifier = TemplateIdentifier;
    std::string tvosApplicationIdentifier = TemplateIdentifier;
    std::string macosApplicationIdentifier = TemplateIdentifier;
    std::string iosProvisioningProfileName = TemplateName;
    std::string tvosProvisioningProfileName = TemplateName;
    std::string macosProvisioningProfileName = TemplateName;
    std::string productName = TemplateName;
    bool enableAndroidSymbolsGeneration = false;
    // The loaded client environment is not among the fields: only its id is, in clientEnvironment.
    KESTREL_FIELDS_AFTER(BaseEnvironment, clientEnvironment, androidSigning, iosSigning, xcodeVersion,
                         amazonApplicationIdentifier, androidApplicationIdentifier, iosApplicationIdentifier,
                         tvosApplicationIdentifier, macosApplicationIdentifier, iosProvisioningProfileName,
                         tvosProvisioningProfileName, macosProvisioningProfileName, productName,
                         enableAndroidSymbolsGeneration)

    [[nodiscard]] static BuildEnvironment CreateAdHocEnvironment(core::ClientEnvironment client);
    [[nodiscard]] static BuildEnvironment CreateStoreEnvironment(core::ClientEnvironment client);

    // Empty until a client environment is set or matched. Within this class the function's name
    // hides the type's, which is why the type is written with core:: here.
    [[nodiscard]] const std::optional<core::ClientEnvironment>& ClientEnvironment() const { return _loadedClient; }
    void SetClientEnvironment(core::ClientEnvironment client);
    /// Takes the client environment if it is the one that this names.
    bool TryMatchClientEnvironmentId(core::ClientEnvironment client);
    /// An empty version becomes "LATEST".
    const std::string& XCodeVersion();
    [[nodiscard]] std::vector<std::string> AllScriptingDefines() const;
    // A store build of the release client without additional defines gives
    // "BUILD_STORE,CLIENT_RELEASE".
    [[nodiscard]] std::string ScriptingDefineString() const { return Strings::Join(",", AllScriptingDefines()); }

private:
    std::optional<core::ClientEnvironment> _loadedClient;
};

/// The build's identifier and number, as the pipeline leaves them in the package.
struct GeneratedBuildDetails {
    std::string BuildIdentifier = "local";
    int BuildNumber = 99999;
    KESTREL_FIELDS(BuildIdentifier, BuildNumber)

    /// Read once; the defaults for a package without them.
    [[nodiscard]] static const GeneratedBuildDetails& Instance();
};

/// Loads the environments that the package was built for.
class EnvironmentHandler : public std::enable_shared_from_this<EnvironmentHandler> {
public:
    EnvironmentHandler(Log logger, std::shared_ptr<IAssetReader> packagedFilesReader)
        : _logger(std::move(logger)), _packagedFilesReader(std::move(packagedFilesReader)) {}

    // A reference to the per-game slot itself, so a change made through it is seen by every
    // handler and by IsEnvironmentsLoaded.
    [[nodiscard]] static std::optional<BuildEnvironment>& CachedBuildEnvironment();
    [[nodiscard]] static Signal<const BuildEnvironment&>& OnBuildEnvironmentLoaded();
    [[nodiscard]] static bool IsEnvironmentsLoaded() { return CachedBuildEnvironment().has_value(); }

    /// Only warns when they are loaded or loading.
    void LoadEnvironments();
    // Also cancels a load that is still running, whose result is then dropped, and makes a new
    // LoadEnvironments possible.
    void UnloadBuildEnvironment();
    /// These call back at once when the environments are there, and otherwise when they arrive.
    static void RequestBuildEnvironment(std::function<void(const BuildEnvironment&)> callback);
    static void RequestClientEnvironment(std::function<void(const std::optional<ClientEnvironment>&)> callback);

private:
    // The token is taken by value, so that the coroutine keeps its own while it is suspended.
    Task<> Load(CancellationToken unloaded);

    Log _logger;
    // Shared, as the job on the worker holds the reader too and may outlast this handler.
    std::shared_ptr<IAssetReader> _packagedFilesReader;
    Task<> _loadingTask;
    // Replaced at each unload; a load keeps the token of the source that it started with.
    CancellationSource _unloading;
};

} // namespace kestrel::core

// Stands outside kestrel::core because a specialisation must be declared in a namespace that
// encloses its template, and JsonCodec belongs to kestrel::engine.
template <class Values>
struct kestrel::engine::JsonCodec<kestrel::core::TextOption<Values>> {
    // Takes an object with an "id" as well as a bare text: {"id": "LZ4"} and "LZ4" both give index
    // 1. Write produces the object form only.
    static void Read(JsonReader&, const Json& json, core::TextOption<Values>& option) {
        option = core::TextOption<Values>((json.IsObject() ? json["id"] : json).AsString());
    }
    static Json Write(const core::TextOption<Values>& option, JsonDialect) { return Json::Object{{"id", option.Id()}}; }
};
