#pragma once

// For tools that edit the game data; the game itself takes the ids as they are delivered. Each call gives every ladder
// step and season reward that lacks an id a new random one, and leaves the others alone, as profiles store them.

namespace kestrel::gamedata {

struct LadderCollection;
struct LadderStep;
struct PlayerLadder;
struct RiderLadder;
struct SeasonGameData;
struct SeasonPassGameData;
struct SeasonRewardGameData;
struct SeasonTierGameData;
struct TrialCollection;
struct TrialGameData;

void Validate(LadderStep& step);
void Validate(PlayerLadder& ladder);
void Validate(RiderLadder& ladder);
void Validate(LadderCollection& ladders);
void Validate(TrialGameData& trial);
void Validate(TrialCollection& trials);
void Validate(SeasonRewardGameData& reward);
void Validate(SeasonTierGameData& tier);
void Validate(SeasonGameData& season);
void Validate(SeasonPassGameData& seasonPass);

} // namespace kestrel::gamedata
