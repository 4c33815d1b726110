/*
 * Keeps what a trial is apart from when it runs: `TrialGameData` holds riders, district and
 * ladder, `TrialSchedule` holds the dates, and both carry a `TypeTag`. Nothing here joins the two
 * lists or checks that a schedule's tag has a trial.
 */
#pragma once

#include "gamedata/ContentNames.h"
#include "gamedata/records/Ladders.h"

namespace kestrel::gamedata {

struct TrialGameData {
    DataTag TypeTag;
    NullableText LocalizationKey;
    NullableArray<DataTag> Riders;
    Naming<DataTag, Names::District> District; ///< None for any district.
    NullableArray<LadderStep> LadderSteps;

    void Describe(auto& field) {
        field("typeTag", TypeTag);
        field("localizationKey", LocalizationKey);
        field("riders", Riders);
        field("district", District);
        field("ladderSteps", LadderSteps);
    }
};

/// The date and the span stay text: they are parsed where they are used.
struct TrialSchedule {
    DataTag TypeTag;
    NullableText StartDate;
    NullableText Duration;

    void Describe(auto& field) {
        field("typeTag", TypeTag);
        field("startDate", StartDate);
        field("duration", Duration);
    }
};

struct TrialCollection {
    NullableArray<TrialGameData> Trials;
    NullableArray<TrialSchedule> Schedules;
    // Held by value outside `Schedules`, so a walk over that list does not meet it.
    TrialSchedule IntroductionTrial;
    // Text, like the schedule's `Duration`; its form is not checked here.
    NullableText ClaimDelay;

    void Describe(auto& field) {
        field("trials", Trials);
        field("schedules", Schedules);
        field("introductionTrial", IntroductionTrial);
        field("claimDelay", ClaimDelay);
    }
};

} // namespace kestrel::gamedata
