/*
 * Looks up mission pictures in the lists of the config, by tag or by index, with the list's
 * fallback for a miss.
 */
#include "ui/sprites/UISpritesConfig.h"

#include "core/logging/Logs.h"

#include <algorithm>

namespace kestrel::ui {

SpriteReference DailyMissionSprites::GetMissionSpriteByDataTag(DataTag tag) const {
    // The search is linear and the first entry wins if a tag is listed twice.
    if (const auto found = std::ranges::find(Sprites, tag, &DailyMissionSpriteEntry::DataTag); found != Sprites.end()) {
        return found->Sprite;
    }
    Logs::UI().ErrorFormat(
        "No UI Sprite was found for Daily Mission with DataTag Value: {0}. Returning fallback Sprite Instead.",
        tag.Id());
    return FallbackSpriteReference;
}

SpriteReference MainlineMissionSprites::GetMissionSprite(DataTag missionId, bool claimed) const {
    const auto found = std::ranges::find(Sprites, missionId, &MainlineMissionSpriteEntry::DataTag);
    if (found != Sprites.end()) {
        return claimed ? found->UnlockedSprite : found->LockedSprite;
    }
    Logs::UI().ErrorFormat(
        "No UI Sprite was found for Mainline Mission with DataTag Value: {0}. Returning fallback Sprite Instead.",
        missionId.Id());
    return FallbackSpriteReference;
}

SpriteReference MainlineMissionSprites::GetMissionSetSprite(int index) const {
    // std::ssize is signed, so the comparison with an int stays correct for negative values. With
    // three sprites, 0 to 2 give a picture, while -1 and 3 log an error and give the fallback.
    if (index >= 0 && index < std::ssize(MissionSetSprites)) {
        return MissionSetSprites[static_cast<size_t>(index)];
    }
    Logs::UI().ErrorFormat("No UI Sprite was found for Mainline Mission Set {0}. Returning fallback Sprite Instead.",
                           index);
    return FallbackSpriteReference;
}

} // namespace kestrel::ui
