/*
 * Looks records up in spans of game data and turns some of them into texts, dates and display
 * states. Lookups by tag go through FindByTag, where the first match wins, and its callers decide
 * what a miss becomes: a fallback record, or false. What they return by reference lies in the
 * caller's span or in a static fallback, so it is good only as long as the span's records are.
 */
#include "gamedata/Queries.h"

#include "engine/base/DateTime.h"
#include "gamedata/DataTags.h"

namespace kestrel::gamedata {
namespace {

template <class Record>
const Record* FindByTag(std::span<const Record> records, DataTag tag) {
    const auto found = std::ranges::find(records, tag, &Record::DataTag);
    return found != records.end() ? &*found : nullptr;
}

// Sorting makes the text independent of the order in which a mission lists its properties;
// repeated properties stay, and none gives an empty text.
std::string JoinedNames(std::span<const GameplayMissionPropertyType> properties) {
    std::vector<std::string> names;
    for (const GameplayMissionPropertyType property : properties) {
        names.emplace_back(EnumName(property));
    }
    std::ranges::sort(names);
    return fmt::format("{}", fmt::join(names, ","));
}

// With levels 1, 5 and 10 selected and the player at 7: 1 is Unlocked, as 5 is reached too; 5 is
// Current, as 10 is not; 10 is Locked, as only level 8 would be next.
UpgradeStepState StateOf(int level, int nextSelectedLevel, int currentLevel, bool affordable) {
    if (level > currentLevel) {
        if (level - 1 != currentLevel) {
            return UpgradeStepState::Locked;
        }
        return affordable ? UpgradeStepState::NextAndAvailable : UpgradeStepState::Next;
    }
    return currentLevel < nextSelectedLevel ? UpgradeStepState::Current : UpgradeStepState::Unlocked;
}

} // namespace

const Rider& RiderCollectionHelper::GetRiderOrDefault(std::span<const Rider> riders, DataTag tag) {
    static const Rider empty{.DataTag = DataTags::Character::Ilko,
                             .Perks = std::vector<DataTag>(),
                             .RiderUpgradeSteps = std::vector<UpgradeStep>()};
    if (const Rider* rider = FindByTag(riders, tag)) {
        return *rider;
    }
    // The record returned here may carry another tag than the one asked for; HasRiderData tells
    // the two cases apart.
    return riders.empty() ? empty : riders.front();
}

bool RiderCollectionHelper::IsRiderAvailable(std::span<const Rider> riders, DataTag tag) {
    const Rider* rider = FindByTag(riders, tag);
    return rider != nullptr && rider->Available;
}

bool RiderCollectionHelper::HasRiderData(std::span<const Rider> riders, DataTag tag) {
    return FindByTag(riders, tag) != nullptr;
}

const RiderLadder& LadderCollectionHelper::GetLadderOrDefault(std::span<const RiderLadder> ladders, DataTag tag) {
    static const RiderLadder empty{DataTags::Character::Ilko, std::vector<LadderStep>()};
    const RiderLadder* ladder = FindByTag(ladders, tag);
    return ladder != nullptr ? *ladder : empty;
}

int LadderCollectionHelper::GetRiderNextHighScoreLockedStep(std::span<const RiderLadder> ladders, DataTag rider,
                                                            int highScore) {
    return LadderStepExtensions::GetNextHighScoreLockedStep(GetLadderOrDefault(ladders, rider), highScore);
}

int LadderStepExtensions::GetNextHighScoreLockedStep(const RiderLadder& ladder, int highScore) {
    // The first step above in stored order is taken, so steps have to ascend by score: with 100,
    // 500 and 900, a high score of 500 gives 900, as a step equal to it counts as reached.
    for (const LadderStep& step : ladder.RiderLadderSteps) {
        if (step.Score > highScore) {
            return step.Score;
        }
    }
    return 0;
}

bool LadderStepExtensions::HasPendingUpgrade(std::span<const LadderStep> ladder, std::span<const std::string> claimed,
                                             int highScore) {
    return std::ranges::any_of(ladder, [&](const LadderStep& step) {
        return step.Score <= highScore && std::ranges::find(claimed, step.Id.Text()) == claimed.end();
    });
}

std::optional<UpgradeStep> UpgradeExtensions::TryGetUpgradeStepForLevel(std::span<const UpgradeStep> steps, int level) {
    const auto found = std::ranges::find(steps, level, &UpgradeStep::Level);
    return found != steps.end() ? std::optional(*found) : std::nullopt;
}

std::vector<int> UpgradeExtensions::GetLevels(std::span<const UpgradeStep> steps) {
    std::vector<int> levels;
    std::ranges::transform(steps, std::back_inserter(levels), &UpgradeStep::Level);
    return levels;
}

std::vector<UpgradeStep> UpgradeExtensions::GetMultiplierUpgradeSteps(std::span<const UpgradeStep> steps) {
    std::vector<UpgradeStep> changes;
    // Starting at -1 lets a first step with a positive multiplier through. Each step is measured
    // against the last one kept, not its neighbour, so small changes add up: 1.0, 1.0006, 1.0012
    // keeps the first and the third.
    float last = -1;
    for (const UpgradeStep& step : steps) {
        if (std::abs(step.Multiplier - last) >= 0.001f) {
            changes.push_back(step);
            last = step.Multiplier;
        }
    }
    return changes;
}

std::vector<UpgradeStepState> UpgradeExtensions::GetSelectedStepStates(std::span<const UpgradeStep> steps,
                                                                       std::span<const int> selectedLevels,
                                                                       int currentLevel, int coins, int tokens,
                                                                       bool isUpgrading) {
    // A selected level that no step has keeps this state.
    std::vector states(selectedLevels.size(), UpgradeStepState::Unlocked);
    // A step lists the price of the level after it.
    UpgradeStep previous;
    for (const UpgradeStep& step : steps) {
        const auto selected = std::ranges::find(selectedLevels, step.Level);
        if (selected != selectedLevels.end()) {
            // The last selected level has no successor, and the maximum makes it Current once
            // reached. Selected levels must ascend for this.
            const int next = selected + 1 != selectedLevels.end() ? selected[1] : std::numeric_limits<int>::max();
            const bool affordable = isUpgrading || (coins >= previous.CoinCost && tokens >= previous.TokenCost);
            states[selected - selectedLevels.begin()] = StateOf(step.Level, next, currentLevel, affordable);
        }
        previous = step;
    }
    return states;
}

std::string MissionDataExtensions::GetMissionType(const GameplayMissionData& mission) {
    return JoinedNames(mission.ProgressProperties);
}

std::string MissionDataExtensions::GetConditions(const GameplayMissionData& mission) {
    return JoinedNames(mission.ConditionProperties);
}

std::string RewardExtensions::ToFormattedString(const WeightedReward& reward) {
    return reward.AmountMin == reward.AmountMax ? std::to_string(reward.AmountMin)
                                                : fmt::format("{}-{}", reward.AmountMin, reward.AmountMax);
}

std::optional<std::string> SeasonPassGameDataExtensions::TryGetId(const SeasonGameData& season) {
    // The id follows the date, not its spelling, so writing the same start in another readable
    // form keeps it.
    const auto start = DateTime::TryParseDayFirst(season.StartDate);
    return start ? std::optional(std::to_string(start->Ticks())) : std::nullopt;
}

std::string TrialExtensions::GetId(const TrialSchedule& schedule) {
    // Here the text itself is part of the id, so a start date spelled differently gives another
    // id.
    return fmt::format("{}.{}", schedule.TypeTag.Id(), schedule.StartDate);
}

std::optional<DateTime> TrialExtensions::TryParseStartDate(std::string_view text) {
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    const bool am = text.ends_with(" AM");
    if (!am && !text.ends_with(" PM")) {
        return DateTime::TryParseDayFirst(text);
    }
    text.remove_suffix(3);
    const std::optional<DateTime> date = DateTime::TryParseDayFirst(text);
    // A 12-hour clock counts 12, 1, ... 11; the date alone, without a time, takes no meridiem.
    if (!date || text.find(':') == std::string_view::npos || date->Hour() > 12 || date->Hour() == 0) {
        return std::nullopt;
    }
    // 12 AM becomes 12 % 12 + 0 = 0, 12 PM becomes 12 and 3 PM becomes 15. The difference is then
    // added to the date, -12 hours in the first case, which leaves the day and the minutes alone.
    const int hour = date->Hour() % 12 + (am ? 0 : 12);
    return *date + TimeSpan::FromHours(hour - date->Hour());
}

} // namespace kestrel::gamedata
