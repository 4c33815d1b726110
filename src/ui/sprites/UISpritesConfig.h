/*
 * Describes the asset that says which picture the UI shows for missions, riders, mystery boxes,
 * currencies and rewards. Most lists pair a tag with one or two sprite references and carry a
 * fallback for tags that are not listed. The structs hold addresses, not loaded sprites;
 * UISpritesProvider turns the lists into tables.
 */
#pragma once

#include "engine/assets/Asset.h"
#include "gamedata/DataTag.h"

namespace kestrel::ui {

/// The address of a sprite: "ui/sprites/Coin" is the sprite "Coin" of the atlas "ui/sprites/Atlas".
using SpriteReference = AssetRef;

// Entry needs a member called DataTag, because the provider's tables use it as their key.
template <class Entry>
struct SpriteList {
    std::vector<Entry> Sprites;
    SpriteReference FallbackSpriteReference;
    KESTREL_FIELDS(Sprites, FallbackSpriteReference)
};

struct TaggedIcon {
    // The type is qualified because the member has the same name and would otherwise change the
    // meaning of that name inside the struct.
    gamedata::DataTag DataTag;
    SpriteReference Icon;
    KESTREL_FIELDS(DataTag, Icon)
};

struct MysteryBoxSpriteEntry {
    gamedata::DataTag DataTag;
    SpriteReference Sprite;
    SpriteReference Banner;
    KESTREL_FIELDS(DataTag, Sprite, Banner)
};

struct DailyMissionSpriteEntry {
    gamedata::DataTag DataTag;
    SpriteReference Sprite;
    KESTREL_FIELDS(DataTag, Sprite)
};

struct MainlineMissionSpriteEntry {
    gamedata::DataTag DataTag;
    // Shown until the mission is claimed; GetMissionSprite picks UnlockedSprite only for a claimed
    // one.
    SpriteReference LockedSprite;
    SpriteReference UnlockedSprite;
    KESTREL_FIELDS(DataTag, LockedSprite, UnlockedSprite)
};

/// These lookups log an error and give the fallback for what is not listed.
struct DailyMissionSprites : SpriteList<DailyMissionSpriteEntry> {
    [[nodiscard]] SpriteReference GetMissionSpriteByDataTag(DataTag tag) const;
};

struct MainlineMissionSprites : SpriteList<MainlineMissionSpriteEntry> {
    // Found by position, counted from 0, so reordering the list changes which set gets which
    // picture.
    std::vector<SpriteReference> MissionSetSprites;
    KESTREL_FIELDS_AFTER(SpriteList, MissionSetSprites)

    [[nodiscard]] SpriteReference GetMissionSprite(DataTag missionId, bool claimed) const;
    [[nodiscard]] SpriteReference GetMissionSetSprite(int index) const;
};

struct RiderSpritesCollection {
    struct Entry {
        // Matched with the DataTag of a rider in the characters config.
        DataTag RiderId;
        SpriteReference FullbodySprite;
        KESTREL_FIELDS(RiderId, FullbodySprite)
    };

    // Also stands in for riders' icons and for trial pictures, which come from other sources.
    SpriteReference FallbackReference;
    std::vector<Entry> RiderSprites;
    KESTREL_FIELDS(FallbackReference, RiderSprites)
};

struct TrialLadderSprites {
    SpriteReference Coins, Keys, RiderToken, RiderTokenBox, BoardToken, BoardTokenBox, GlobalRunBonus, HarborDistrict,
        ClaimedReward;
    KESTREL_FIELDS(Coins, Keys, RiderToken, RiderTokenBox, BoardToken, BoardTokenBox, GlobalRunBonus, HarborDistrict,
                   ClaimedReward)
};

struct UISpritesConfig : Asset {
    ui::DailyMissionSprites DailyMissionSprites;
    ui::MainlineMissionSprites MainlineMissionSprites;
    RiderSpritesCollection RiderSprites;
    SpriteList<MysteryBoxSpriteEntry> MysteryBoxSprites;
    SpriteList<TaggedIcon> CurrencySprites;
    ui::TrialLadderSprites TrialLadderSprites;
    SpriteList<TaggedIcon> RewardSprites;
    // The fallback for districts and shop products, whose pictures are listed in other configs.
    SpriteReference DefaultFallbackReference;
    /// The home atlases are gone during a run; the other two lists stay loaded.
    std::vector<AssetRef> AtlasesShared;
    std::vector<AssetRef> AtlasesHome;
    std::vector<AssetRef> AtlasesRun;

    KESTREL_FIELDS(DailyMissionSprites, MainlineMissionSprites, RiderSprites, MysteryBoxSprites, CurrencySprites,
                   TrialLadderSprites, RewardSprites, DefaultFallbackReference, AtlasesShared, AtlasesHome, AtlasesRun)
};

} // namespace kestrel::ui
