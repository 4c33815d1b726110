/*
 * Describes the riders and the high score asked for with one of them, as records whose `Describe`
 * gives a caller's callable each member with its key. A rider carries its own perks and upgrade
 * steps, so the collection is one nested list.
 */
#pragma once

#include "gamedata/ContentNames.h"
#include "gamedata/records/Upgrades.h"

namespace kestrel::gamedata {

/// A high score to reach with a rider.
struct RiderUpgradeCondition {
    int Highscore = 0;
    DataTag RiderTag;

    void Describe(auto& field) {
        field("highscore", Highscore);
        field("riderTag", RiderTag);
    }
};

struct Rider {
    Naming<gamedata::DataTag, Names::Rider> DataTag;
    bool Unlocked = false;
    bool Available = false;
    // The braces give the first enumerator, `XPReward`, until something else is assigned.
    gamedata::UnlockType UnlockType{};
    gamedata::RiderUpgradeCondition RiderUpgradeCondition;
    NullableArray<gamedata::DataTag> Perks;
    NullableArray<UpgradeStep> RiderUpgradeSteps;

    void Describe(auto& field) {
        field("dataTag", DataTag);
        field("unlocked", Unlocked);
        field("available", Available);
        field("unlockType", UnlockType);
        // The key lacks the `Rider` prefix of the member; the data goes by the key.
        field("upgradeCondition", RiderUpgradeCondition);
        field("perks", Perks);
        field("riderUpgradeSteps", RiderUpgradeSteps);
    }
};

struct RiderCollection {
    NullableArray<Rider> Riders; ///< The first stands in for an unknown tag.

    void Describe(auto& field) { field("riders", Riders); }
};

} // namespace kestrel::gamedata
