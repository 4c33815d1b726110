/*
 * Holds ladders whose steps pair a score with rewards: tagged ones for riders and a single one for
 * the player. Both kinds are built from LadderStep, so a change to its keys changes both
 * documents.
 */
#pragma once

#include "gamedata/records/Rewards.h"

namespace kestrel::gamedata {

struct LadderStep {
    // Once this is changed, claims already stored under the old id no longer match the step.
    NullableText Id; ///< Profiles store the ids of claimed steps.
    int Score = 0;
    NullableText ScoreText;
    NullableArray<Reward> Rewards;

    void Describe(auto& field) {
        field("id", Id);
        field("score", Score);
        field("scoreText", ScoreText);
        field("rewards", Rewards);
    }
};

struct RiderLadder {
    gamedata::DataTag DataTag;
    NullableArray<LadderStep> RiderLadderSteps;

    void Describe(auto& field) {
        field("dataTag", DataTag);
        field("riderLadderSteps", RiderLadderSteps);
    }
};

struct LadderCollection {
    NullableArray<RiderLadder> RiderLadders;

    void Describe(auto& field) { field("ladderCollection", RiderLadders); }
};

struct PlayerLadder {
    NullableArray<LadderStep> PlayerLadderSteps;

    void Describe(auto& field) { field("playerLadderSteps", PlayerLadderSteps); }
};

} // namespace kestrel::gamedata
