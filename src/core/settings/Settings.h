#pragma once

#include "core/settings/SettingsReaders.h"
#include "engine/base/TypeName.h"
#include "engine/json/JsonCodec.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

/// Tunable values that are not game data. A settings type is a record whose initialisers are the built-in defaults:
///
///     struct PingSettings {
///         static constexpr std::string_view SettingsId = "ping";    // the file is settings/ping.json
///         int Seconds = 5;
///         KESTREL_FIELDS(Seconds)
///         void MergeSettings(const PingSettings& other);            // optional: a merge rule of its own
///     };
///
/// `Settings::Fetch<PingSettings>()` lays the packaged file, then the device's, over the defaults. In what is read from
/// a file, a missing or null member is zero or empty, not its default. The default merge copies numbers, flags and
/// enumerations even then, and every other member only when the file gives it. A type with a merge rule of its own
/// that declares `MissingKeysAreDefaults` has each file read over its defaults instead. In the device's own files, a
/// member that cannot be read is one warning and keeps the value that the package or the defaults gave it.
namespace kestrel::core {

template <class T>
concept SettingsType = DescribedRecord<T> && requires { std::string_view(T::SettingsId); };

template <class T>
concept ISettingsMergable = requires(T& settings, const T& other) { settings.MergeSettings(other); };

struct SettingsHelper {
    template <SettingsType T>
    [[nodiscard]] static std::string MakeID() {
        const std::string_view id = T::SettingsId;
        return id.empty() ? TypeName<T>() : std::string(id);
    }
};

struct SettingsSerializerJson {
    /// Reads every member of `settings` that `json` gives, and zeroes its other numbers, flags and enumerations (all of
    /// its other members with `emptyTheRest`). With `stored`, the name of a file that the device keeps, a member that
    /// cannot be read is left as it stood before and named in the lines returned; otherwise that throws.
    template <DescribedRecord T>
    static std::vector<std::string> MergeDefault(T& settings, const Json& json, bool emptyTheRest = false,
                                                 std::string_view stored = {}) {
        const Json given = WithoutNulls(json);
        auto clear = [&]<class Member>(std::string_view name, Member& member) {
            // A number that the file gives is read over, so that one it gives damaged keeps what lay below.
            if (emptyTheRest || ((std::is_arithmetic_v<Member> || std::is_enum_v<Member>) && !given.Find(name))) {
                member = Member();
            }
        };
        settings.Describe(clear);
        return Read(given, settings, stored);
    }

    template <DescribedRecord T>
    [[nodiscard]] static T Deserialize(const Json& json, std::string_view stored = {},
                                       std::vector<std::string>* mended = nullptr) {
        T settings;
        std::vector<std::string> lines;
        if constexpr (requires { T::MissingKeysAreDefaults; }) {
            lines = Read(WithoutNulls(json), settings, stored);
        } else {
            lines = MergeDefault(settings, json, true, stored);
        }
        if (mended) {
            *mended = std::move(lines);
        }
        return settings;
    }

private:
    [[nodiscard]] static Json WithoutNulls(const Json& json);
    template <DescribedRecord T>
    static std::vector<std::string> Read(const Json& json, T& settings, std::string_view stored) {
        if (stored.empty()) {
            ReadJson(json, settings);
            return {};
        }
        return ReadStoredJson(json, settings, {}, std::string(stored));
    }
};

/// Builds each settings type once from its sources and hands out that one shared object. Usable from any thread.
class SettingsManager {
public:
    /// Readers are merged from the last to the first, so the first wins. `writer` may be null.
    SettingsManager(std::shared_ptr<ISettingsReadWriter> writer, std::vector<std::shared_ptr<ISettingsReader>> readers);

    /// Never fails: a broken source is logged and skipped. A reload leaves objects handed out earlier as they are.
    template <SettingsType T>
    [[nodiscard]] std::shared_ptr<T> Fetch(bool reload = false) {
        if (const auto cached = reload ? nullptr : FindCached(typeid(T))) {
            return std::static_pointer_cast<T>(cached);
        }
        const auto result = std::make_shared<T>();
        ReadAll(SettingsHelper::MakeID<T>(), [&](const Json& json, std::string_view stored) {
            // Read on its own first, so that a file that is faulty halfway changes nothing.
            std::vector<std::string> mended;
            [[maybe_unused]] const T value = SettingsSerializerJson::Deserialize<T>(json, stored, &mended);
            if constexpr (ISettingsMergable<T>) {
                // What could not be read of a device's file reads as if the file did not give it.
                result->MergeSettings(value);
                return mended;
            } else {
                return SettingsSerializerJson::MergeDefault(*result, json, false, stored);
            }
        });
        Cache(typeid(T), result);
        return result;
    }

    /// The next Fetch reads the files again.
    template <SettingsType T>
    void Save(const T& settings) {
        Write(typeid(T), SettingsHelper::MakeID<T>(), ToJson(settings));
    }

private:
    std::shared_ptr<void> FindCached(std::type_index type);
    void Cache(std::type_index type, std::shared_ptr<void> settings);
    void ReadAll(const std::string& id, const ISettingsReader::Deserializer& merge) const;
    void Write(std::type_index type, const std::string& id, const Json& settings);

    std::mutex _mutex;
    std::unordered_map<std::type_index, std::shared_ptr<void>> _cache;
    std::vector<std::shared_ptr<ISettingsReader>> _readers;
    std::shared_ptr<ISettingsReadWriter> _writer;
};

/// The game's own manager, over the folder "settings" of the package and of the player's data.
struct Settings {
    template <SettingsType T>
    [[nodiscard]] static std::shared_ptr<T> Fetch(bool reload = false) {
        return Manager().Fetch<T>(reload);
    }

    [[nodiscard]] static SettingsManager& Manager();
    [[nodiscard]] static std::vector<std::shared_ptr<ISettingsReader>> GetReadersForEnvironment();
    [[nodiscard]] static std::shared_ptr<ISettingsReadWriter> GetWriterForEnvironment();
};

} // namespace kestrel::core
