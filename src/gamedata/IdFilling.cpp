/*
 * Walks ladders, trials and seasons down to the records that carry ids. A container hands its
 * records to ValidateEach, which calls the Validate overload for their type, until a step or
 * reward reaches Fill.
 */
#include "gamedata/IdFilling.h"

#include "engine/base/Guid.h"
#include "gamedata/records/SeasonPass.h"
#include "gamedata/records/Trials.h"

namespace kestrel::gamedata {
namespace {

void Fill(NullableText& id) {
    if (id.empty()) {
        id = NewGuidText();
    }
}

// The overload is picked by the record's type when this is instantiated, so a new kind of record
// needs a Validate of its own.
void ValidateEach(auto& records) {
    for (auto& record : records) {
        Validate(record);
    }
}

} // namespace

void Validate(LadderStep& step) {
    Fill(step.Id);
}

void Validate(PlayerLadder& ladder) {
    ValidateEach(ladder.PlayerLadderSteps);
}

void Validate(RiderLadder& ladder) {
    ValidateEach(ladder.RiderLadderSteps);
}

void Validate(LadderCollection& ladders) {
    ValidateEach(ladders.RiderLadders);
}

void Validate(TrialGameData& trial) {
    ValidateEach(trial.LadderSteps);
}

void Validate(TrialCollection& trials) {
    ValidateEach(trials.Trials);
}

void Validate(SeasonRewardGameData& reward) {
    Fill(reward.Id);
}

void Validate(SeasonTierGameData& tier) {
    Validate(tier.FreeReward);
    Validate(tier.PremiumReward);
}

void Validate(SeasonGameData& season) {
    ValidateEach(season.Tiers);
}

void Validate(SeasonPassGameData& seasonPass) {
    ValidateEach(seasonPass.Seasons);
}

} // namespace kestrel::gamedata
