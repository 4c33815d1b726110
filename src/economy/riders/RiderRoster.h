#pragma once

#include "engine/assets/Asset.h"
#include "gamedata/DataTag.h"

#include <map>
#include <optional>

namespace kestrel::economy {

/// A rider as the roster lists it: its name, its pictures and the configuration that builds it for a run.
struct CharacterMetaInfo {
    std::string Name;
    std::string NameKey;
    gamedata::DataTag DataTag;
    AssetRef SpriteReference;
    AssetRef SpriteReferenceMini;
    AssetRef Config; ///< A CharacterDataConfig.
    KESTREL_FIELDS(Name, NameKey, DataTag, SpriteReference, SpriteReferenceMini, Config)
};

/// The roster of riders.
class CharactersDataConfig : public Asset {
public:
    DataTag DefaultCharacter;
    std::vector<CharacterMetaInfo> CharactersDataConfigs;
    KESTREL_FIELDS(DefaultCharacter, CharactersDataConfigs)

    [[nodiscard]] DataTag GetValidCharacterDataTagOrDefault(DataTag maybeValid) const;
    /// Null for an unknown tag.
    [[nodiscard]] const CharacterMetaInfo* GetCharacterMetaByTag(DataTag tag) const;
    /// Built on first use, and never again.
    [[nodiscard]] const std::map<DataTag, CharacterMetaInfo>& DataTagToAssetReference() const;

    void Check() const override;

private:
    mutable std::optional<std::map<DataTag, CharacterMetaInfo>> _byTag;
};

} // namespace kestrel::economy
