/*
 * Lays settings records over one another and turns the result into the identifiers for the client
 * and for a forced set. A record starts with the application's version, so the client identifier
 * carries that one unless a merged record gives another.
 */
#include "net/pylon/DefaultPylonSettings.h"

#include "engine/base/Application.h"
#include "engine/base/Namespaces.h"
#include "engine/base/Runtime.h"
#include "engine/base/Strings.h"

namespace kestrel::net {

std::string DefaultPylonSettingsPlatform::ToString(Kind kind) {
    switch (kind) {
    case Kind::Android:
        return "android";
    case Kind::IOS:
        return "ios";
    case Kind::Amazon:
        return "amazon";
    default:
        return "standalone";
    }
}

DefaultPylonSettings::DefaultPylonSettings() : Version(PerGame<Application>().Version) {}

void DefaultPylonSettings::MergeSettings(const DefaultPylonSettings& other) {
    using Self = DefaultPylonSettings;
    for (const auto text :
         {&Self::Game, &Self::Secret, &Self::Version, &Self::ForcedGamedataReference, &Self::PersistantPath,
          &Self::BuiltinPath, &Self::HostnameManifests, &Self::HostnameGamedata, &Self::HostnameGamedataReferences}) {
        // Blank means not given: the other record can replace a text but cannot empty one.
        if (!Strings::IsBlank(other.*text)) {
            this->*text = other.*text;
        }
    }
    // A switch has no blank state, so the other's value always wins: merging a record that leaves
    // UseEncryption at false turns off a true set earlier.
    UseEncryption = other.UseEncryption;
    EncryptPackaged = other.EncryptPackaged;
}

ClientIdentifier DefaultPylonSettings::MakeClientIdentifier() const {
    return {Game, Version, DefaultPylonSettingsPlatform::ToString(Platform), Secret};
}

std::optional<GamedataIdentifier> DefaultPylonSettings::MakeForcedGamedataIdentifier() const {
    if (Strings::IsBlank(ForcedGamedataReference)) {
        return std::nullopt;
    }
    return GamedataIdentifier{Game, ForcedGamedataReference};
}

} // namespace kestrel::net
