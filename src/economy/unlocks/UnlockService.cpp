/*
 * Finds a feature's entry in the config and asks its conditions. The lookups call conditions
 * without a null test, so they need entries free of empty ones, which `Check` looks for in the
 * first entry of each known unlock.
 */
#include "economy/unlocks/UnlockService.h"

#include "gamedata/DataTags.h"

namespace kestrel::economy {

void UnlocksCollectionConfig::Check() const {
    for (const DataTag unlock : DataTags::UnlockEntries::Tags) {
        const auto entry = std::ranges::find(UnlockEntries, unlock, &UnlockEntry::Name);
        if (entry == UnlockEntries.end() || std::ranges::count(entry->Conditions, nullptr) > 0) {
            throw ContentException(DataTags::NameOf(unlock) + " has no entry, or an empty condition");
        }
    }
}

bool UnlocksCollectionHelper::IsUnlocked(const UnlocksCollectionConfig& config, DataTag unlock,
                                         profile::PlayerProfile& playerProfile) {
    const auto entry = std::ranges::find(config.UnlockEntries, unlock, &UnlockEntry::Name);
    // An entry without conditions is open, since `all_of` is true for an empty list.
    return entry != config.UnlockEntries.end() && std::ranges::all_of(entry->Conditions, [&](const auto& condition) {
               return condition->Evaluate(playerProfile);
           });
}

std::string UnlocksCollectionHelper::GetUnlockText(DataTag unlock, const UnlocksCollectionConfig& config) {
    std::string text;
    for (const UnlockEntry& entry : config.UnlockEntries) {
        if (entry.Name == unlock) {
            for (const auto& condition : entry.Conditions) {
                // No separator is added: texts "5" and "3" give "53". An unknown name gives an
                // empty text.
                text += condition->GetText();
            }
        }
    }
    return text;
}

} // namespace kestrel::economy
