#include "economy/riders/RiderRoster.h"

#include "engine/assets/Assets.h"
#include "engine/assets/ContentFaults.h"

#include <algorithm>

namespace kestrel::economy {

const std::map<DataTag, CharacterMetaInfo>& CharactersDataConfig::DataTagToAssetReference() const {
    if (!_byTag) {
        _byTag.emplace();
        for (const CharacterMetaInfo& character : CharactersDataConfigs) {
            _byTag->emplace(character.DataTag, character);
        }
    }
    return *_byTag;
}

DataTag CharactersDataConfig::GetValidCharacterDataTagOrDefault(DataTag maybeValid) const {
    if (DataTagToAssetReference().contains(maybeValid)) {
        return maybeValid;
    }
    // A rider that the game asks for and a bundle's roster lacks is the bundle's fault.
    if (const Assets* assets = FindPerGame<Assets>(); maybeValid != DataTag::None && assets && !SourceFile().empty() &&
                                                      !assets->Files.OriginOf(SourceFile()).empty()) {
        PerGame<ContentFaults>().Report(
            SourceFile(), fmt::format("it lists no rider {}, and the default rider stands in for it", maybeValid));
    }
    return DefaultCharacter;
}

const CharacterMetaInfo* CharactersDataConfig::GetCharacterMetaByTag(DataTag tag) const {
    const auto found = std::ranges::find(CharactersDataConfigs, tag, &CharacterMetaInfo::DataTag);
    return found != CharactersDataConfigs.end() ? &*found : nullptr;
}

void CharactersDataConfig::Check() const {
    if (DataTagToAssetReference().size() != CharactersDataConfigs.size()) {
        throw ContentException("a rider is listed twice");
    }
    if (!GetCharacterMetaByTag(DefaultCharacter)) {
        throw ContentException("the default rider is not listed");
    }
}

} // namespace kestrel::economy
