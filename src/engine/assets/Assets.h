#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/ContentFiles.h"
#include "engine/assets/ContentUse.h"
#include "engine/base/Runtime.h"
#include "engine/base/Signal.h"
#include "engine/tasks/Task.h"

#include <set>

namespace kestrel::engine {

enum class LoadStatus { Loading, Succeeded, Failed };
BOOST_DESCRIBE_ENUM(LoadStatus, Loading, Succeeded, Failed)

/// One asynchronous load. Copies share it; releasing any of them makes them all invalid.
class AssetHandle {
public:
    [[nodiscard]] bool IsValid() const { return _load && !_load->Released; }
    /// An empty handle counts as failed.
    [[nodiscard]] LoadStatus Status() const { return _load ? _load->Status : LoadStatus::Failed; }
    [[nodiscard]] bool IsDone() const { return Status() != LoadStatus::Loading; }
    [[nodiscard]] bool Succeeded() const { return Status() == LoadStatus::Succeeded; }
    [[nodiscard]] std::exception_ptr Error() const { return _load ? _load->Error : nullptr; }
    [[nodiscard]] std::string Address() const { return _load ? _load->Address : std::string(); }
    /// Null unless the load succeeded. Throws ContentException for an asset of another type.
    template <class T = Asset>
    [[nodiscard]] std::shared_ptr<T> Result() const {
        return detail::CastAsset<T>(_load ? _load->Loaded : nullptr);
    }
    /// Completes when the load ends either way; it never fails.
    [[nodiscard]] Task<> Done() const { return _load ? _load->Completion.GetTask() : Task<>(); }
    /// Harmless when repeated. A load under way still ends.
    void Release() const;

private:
    friend class Assets;
    struct Load {
        std::string Address;
        const std::type_info* Wanted = nullptr;
        LoadStatus Status = LoadStatus::Loading;
        bool Released = false;
        std::shared_ptr<Asset> Loaded;
        std::exception_ptr Error;
        TaskCompletionSource<> Completion;
    };
    std::shared_ptr<Load> _load;
};

/// The game's content by address: `PerGame<Assets>()`. Main thread only.
///
/// Files of different kinds may share an address (Coin.glb, Coin.template.json); the type asked for decides. All the
/// content together is small, so what has been loaded stays until the game ends, and a reference never dangles. A file
/// laid anew over the content since it was loaded is loaded again as it now lies; whoever holds what was loaded before
/// keeps it.
class Assets {
public:
    Assets();

    /// The host mounts the package's "content" folder here; downloaded bundles and test fixtures go on top.
    ContentFiles Files;
    /// Set by the cook: an AssetRef must exist when it is read, and assets written in place are checked as they load.
    bool Checking = false;

    [[nodiscard]] bool Exists(std::string_view address) const;
    /// Throws ContentException or a JsonException that names the file and the place.
    template <class T>
    [[nodiscard]] std::shared_ptr<T> Load(std::string_view address) {
        return detail::CastAsset<T>(Load(address, typeid(T)));
    }
    [[nodiscard]] std::shared_ptr<Asset> Load(std::string_view address, const std::type_info& wanted);
    /// Loads exactly this file. A file that a bundle laid over the content and that fails to load is reported to
    /// `ContentFaults`; when that has taken the bundle off the content, the package's version is loaded instead, and
    /// only when there is none, or it fails too, does the load throw.
    std::shared_ptr<Asset> LoadFile(const std::string& name, const std::type_info& wanted = typeid(Asset));

    /// Ends at the start of the next frame. A failure is not logged; it is in the handle.
    template <class T = Asset>
    [[nodiscard]] AssetHandle LoadAsync(std::string address) {
        return LoadAsync(std::move(address), typeid(T));
    }
    [[nodiscard]] AssetHandle LoadAsync(std::string address, const std::type_info& wanted);
    /// Handles that have not been released.
    [[nodiscard]] int OpenHandles() const { return _openHandles; }

    /// Takes every file that `origin` supplied off the content (`ContentFiles::Withdraw`) and forgets what was loaded
    /// from them, so that a later load reads what they hid. Whoever holds such an asset keeps it as it was loaded.
    void Withdraw(std::string_view origin);

    /// Counts every file that the asset was made of, its own and those of the assets and documents that it took in, as
    /// kept for the rest of the game: its holder keeps what it read, whatever is laid over the content later.
    void Keep(const Asset& asset);
    /// Whether a file is kept so.
    [[nodiscard]] bool Kept(std::string_view name) const { return _kept.contains(name); }

    /// Every asset that this game has loaded, by where it came from: what the game's code as a whole holds.
    [[nodiscard]] const ContentTrail& Given() const { return _given; }

    /// Makes the data asset that `json` describes.
    std::shared_ptr<Asset> ReadInPlace(JsonReader& reader, const Json& json, const std::type_info& wanted);
    /// Scene objects and assets share one range of identities.
    [[nodiscard]] int NextInstanceId() { return ++_lastInstanceId; }

private:
    friend class AssetHandle;
    std::shared_ptr<Asset> ImportOrFallBack(const std::string& name, const std::type_info& wanted);
    std::shared_ptr<Asset> Import(const std::string& name, const std::type_info& wanted);
    void FinishLoads();

    struct Loaded {
        std::shared_ptr<engine::Asset> Value;
        std::uint64_t Laid = 0;                    ///< `ContentFiles::LaidAt` of its file when it was loaded.
        std::set<std::string, std::less<>> MadeOf; ///< Its file, and those of all that it took in.
    };
    std::unordered_map<std::string, Loaded> _loaded;
    std::set<std::string> _loading;
    std::vector<std::string> _reading;                       ///< The files being imported, the innermost last.
    std::vector<std::set<std::string, std::less<>>> _making; ///< What each of the assets being loaded is made of.
    std::set<std::string, std::less<>> _kept;
    std::vector<AssetHandle> _pending;
    ContentTrail _given;
    int _openHandles = 0;
    int _lastInstanceId = 0;
    Subscription _frame;
};

} // namespace kestrel::engine
