/*
 * Holds boards as records whose Describe lists a key for each member, one list serving both
 * reading and writing. BoardCollection hands its boards to the same visitor, which then meets
 * BoardData::Describe for their values. No value is checked here.
 */
#pragma once

#include "gamedata/ContentNames.h"
#include "gamedata/records/Upgrades.h"

namespace kestrel::gamedata {

struct BoardData {
    Naming<gamedata::DataTag, Names::Board> DataTag;
    Naming<NullableText, Names::Texts<ShownTexts::BoardName>> LocalizationKey;
    gamedata::UnlockType UnlockType{};
    int EnergyRequired = 0;
    int EnergyScale = 0; ///< Energy per unit of a board-charge pickup.
    int EnergyDrainPerSecond = 0;
    int EnergyDrainPerSecondOnBattery = 0;
    NullableArray<UpgradeStep> UpgradeSteps;
    gamedata::DataTag Perk;

    void Describe(auto& field) {
        field("dataTag", DataTag);
        field("localizationKey", LocalizationKey);
        field("unlockType", UnlockType);
        field("energyRequired", EnergyRequired);
        field("energyScale", EnergyScale);
        field("energyDrainPerSecond", EnergyDrainPerSecond);
        field("energyDrainPerSecondOnBattery", EnergyDrainPerSecondOnBattery);
        // These two keys begin with a capital, unlike the others of the record.
        field("UpgradeSteps", UpgradeSteps);
        field("Perk", Perk);
    }
};

struct BoardCollection {
    // Held apart from Boards, so a loop over that array does not reach this record.
    BoardData DefaultBoard;
    NullableArray<BoardData> Boards;

    void Describe(auto& field) {
        field("defaultBoard", DefaultBoard);
        field("boards", Boards);
    }
};

} // namespace kestrel::gamedata
