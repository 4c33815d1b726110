/*
 * Answers roster lookups by two routes: a map built once from the list, which tells whether a tag
 * is known, and a linear search that gives a pointer into the list itself. Check uses both to
 * reject a roster that repeats a rider or lacks its default.
 */
#include "economy/riders/RiderRoster.h"

#include "engine/assets/ContentFaults.h"
#include "engine/base/Runtime.h"

#include <algorithm>

namespace kestrel::economy {

const std::map<DataTag, CharacterMetaInfo>& CharactersDataConfig::DataTagToAssetReference() const {
    if (!_byTag) {
        _byTag.emplace();
        for (const CharacterMetaInfo& character : CharactersDataConfigs) {
            // The first entry of a tag wins and a later one is dropped, so a repeated rider leaves
            // the map smaller than the list, which is what Check compares.
            _byTag->emplace(character.DataTag, character);
        }
    }
    return *_byTag;
}

DataTag CharactersDataConfig::GetValidCharacterDataTagOrDefault(DataTag maybeValid) const {
    if (DataTagToAssetReference().contains(maybeValid)) {
        return maybeValid;
    }
    // None gets the default as well, but without a fault being reported.
    if (maybeValid != DataTag::None) {
        // The rider that the player has is one that these riders lack: the default stands in, by their fault.
        PerGame<ContentFaults>().Lacks(*this,
                                       fmt::format("it has no rider {}, and the default rider stands in", maybeValid));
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
