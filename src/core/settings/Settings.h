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
/// that declares `MissingKeysAreDefaults` has each file read over its defaults instead.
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
    /// Reads every member of `settings` that `json` gives, and zeroes its other numbers, flags and enumerations.
    template <DescribedRecord T>
    static void MergeDefault(T& settings, const Json& json, bool emptyTheRest = false) {
        auto clear = [&]<class Member>(std::string_view, Member& member) {
            if (emptyTheRest || std::is_arithmetic_v<Member> || std::is_enum_v<Member>) {
                member = Member();
            }
        };
        settings.Describe(clear);
        ReadJson(WithoutNulls(json), settings);
    }

    template <DescribedRecord T>
    [[nodiscard]] static T Deserialize(const Json& json) {
        T settings;
        if constexpr (requires { T::MissingKeysAreDefaults; }) {
            ReadJson(WithoutNulls(json), settings);
        } else {
            MergeDefault(settings, json, true);
        }
        return settings;
    }

private:
    [[nodiscard]] static Json WithoutNulls(const Json& json);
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
        ReadAll(SettingsHelper::MakeID<T>(), [&](const Json& json) {
            // Read on its own first, so that a file that is faulty halfway changes nothing.
            [[maybe_unused]] const T value = SettingsSerializerJson::Deserialize<T>(json);
            if constexpr (ISettingsMergable<T>) {
                result->MergeSettings(value);
            } else {
                SettingsSerializerJson::MergeDefault(*result, json);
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
