#pragma once

#include "gamedata/GamedataObjects.h"
#include "gamedata/records/Boards.h"
#include "gamedata/records/Countries.h"
#include "gamedata/records/Features.h"
#include "gamedata/records/Ladders.h"
#include "gamedata/records/Missions.h"
#include "gamedata/records/Perks.h"
#include "gamedata/records/Progression.h"
#include "gamedata/records/Riders.h"
#include "gamedata/records/SeasonPass.h"
#include "gamedata/records/Shops.h"
#include "gamedata/records/Trials.h"

namespace kestrel::gamedata {

/// The root of the game data: one member for each of its documents. Never changed once it is read.
struct Collection {
    CountriesCollection Countries;
    PerksCollection Perks;
    LadderCollection Ladders;
    RiderCollection Riders;
    gamedata::MysteryBoxCollection MysteryBoxCollection;
    ShopCollection Shop;
    gamedata::PlayerLadder PlayerLadder;
    gamedata::LevelProgression LevelProgression;
    gamedata::FeatureData FeatureData;
    DailyMissionCollection DailyMissionsCollection;
    gamedata::MainlineMissionsCollection MainlineMissionsCollection;
    gamedata::BoardCollection BoardCollection;
    gamedata::TrialCollection TrialCollection;
    gamedata::DailyAdRewardData DailyAdRewardData;
    gamedata::SeasonPassGameData SeasonPassGameData;
    ShopV2Collection ShopsCollection;
    ShopV2SectionsCollection ShopSectionsCollection;
    ShopV2ProductsCollection ShopProductsCollection;

    /// Reads every document and consumes the set. The first missing or malformed document fails the whole call, as
    /// GamedataJson describes. May run on any thread.
    [[nodiscard]] static std::shared_ptr<Collection> FromGamedataObjects(GamedataObjects objects);

    /// Calls `document(key, member)` in the order in which the documents are read.
    void ForEachDocument(auto&& document) {
        document("riders", Riders);
        document("countries", Countries);
        document("perks", Perks);
        document("ladders", Ladders);
        document("mysteryBox", MysteryBoxCollection);
        document("shopInfo", Shop);
        document("shops", ShopsCollection);
        document("shopSections", ShopSectionsCollection);
        document("shopProducts", ShopProductsCollection);
        document("playerLadder", PlayerLadder);
        document("levelProgression", LevelProgression);
        document("featureData", FeatureData);
        document("dailyMissions", DailyMissionsCollection);
        document("mainlineMissions", MainlineMissionsCollection);
        document("boards", BoardCollection);
        document("trials", TrialCollection);
        document("dailyAdRewards", DailyAdRewardData);
        document("seasonPass", SeasonPassGameData);
    }
};

} // namespace kestrel::gamedata
