#pragma once

#include <boost/describe/enum.hpp>

#include "engine/base/Fields.h"
#include "net/pylon/PylonIdentifiers.h"

namespace kestrel::net {

struct DefaultPylonSettingsPlatform {
    enum class Kind { Default, Android, IOS, Standalone, Amazon };
    BOOST_DESCRIBE_NESTED_ENUM(Kind, Default, Android, IOS, Standalone, Amazon)

    /// The service knows this client as the Android one, whatever it runs on.
    static constexpr Kind Current = Kind::Android;

    [[nodiscard]] static std::string ToString(Kind kind);
};

/// How to reach the game-data service, and where its data is kept.
struct DefaultPylonSettings {
    static constexpr std::string_view SettingsId = "vorn.pylon.default";

    /// `Version` starts as the application's.
    DefaultPylonSettings();

    /// Takes the other's switches, and those of its texts that are not blank. The platform is never merged.
    void MergeSettings(const DefaultPylonSettings& other);
    [[nodiscard]] ClientIdentifier MakeClientIdentifier() const;
    [[nodiscard]] std::optional<GamedataIdentifier> MakeForcedGamedataIdentifier() const;

    std::string Game;
    std::string Secret;
    std::string Version;
    DefaultPylonSettingsPlatform::Kind Platform = DefaultPylonSettingsPlatform::Current;
    std::string ForcedGamedataReference;
    std::string PersistantPath = "pylon";
    std::string BuiltinPath = "pylon";
    bool UseEncryption = false;
    bool EncryptPackaged = false;
    std::string HostnameManifests = "manifests.kestrel.invalid";
    std::string HostnameGamedata = "gamedata.kestrel.invalid";
    std::string HostnameGamedataReferences = "references.kestrel.invalid";

    KESTREL_FIELDS(Game, Secret, Version, Platform, ForcedGamedataReference, PersistantPath, BuiltinPath, UseEncryption,
                   EncryptPackaged, HostnameManifests, HostnameGamedata, HostnameGamedataReferences)
};

} // namespace kestrel::net
