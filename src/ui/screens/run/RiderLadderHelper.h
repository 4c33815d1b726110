#pragma once

#include "gamedata/Queries.h"
#include "profile/PlayerProfile.h"
#include "run/flow/SharedData.h"

namespace kestrel::run::RiderLadderHelper {

/// The score of the selected rider's next ladder step above both the high score and this run; 0 when none is left.
[[nodiscard]] inline int GetNextHighScoreStep(const SharedData& shared, const LadderCollection& ladders) {
    const auto& progression = shared.Profile->ProgressionProfile();
    return LadderCollectionHelper::GetRiderNextHighScoreLockedStep(
        ladders.RiderLadders, progression.Character(),
        std::max<int>(progression.CurrentCharacterHighscore(), shared.Run.Score));
}

} // namespace kestrel::run::RiderLadderHelper
