/*
 * Derives what the season screens show from the tiers, the current tier index and the points
 * within that tier. The label, progress and tier state depend on the index that the service
 * computed beforehand, and the claim queries share one search through the reached tiers. Nothing
 * here changes the model.
 */
#include "economy/season/SeasonPassModel.h"

#include "gamedata/DataTags.h"
#include "ui/localization/CountFormat.h"
#include "ui/localization/LocalizationHelper.h"

namespace kestrel::economy {

float SeasonPassModel::NormalizedProgress() const {
    // The zero check keeps the division defined when no points are required. With 30 points of 120
    // the result is 0.25, and a completed track gives 1.
    return IsMaximized() || NextTierRequiredPoints == 0
               ? 1
               : static_cast<float>(TierRelativePoints) / static_cast<float>(NextTierRequiredPoints);
}

std::string SeasonPassModel::ProgressAsString() const {
    return IsMaximized() ? ui::Localization::GetString(ui::LocalizationHelper::SeasonPassKeys::MaxProgress)
                         : ui::CountFormat(TierRelativePoints, NextTierRequiredPoints, ui::CountSpacing::Spaced);
}

std::string SeasonPassModel::GetNextTierLabel() const {
    // The index counts from zero and the label from one, so at index 0 the next tier is shown as
    // 2.
    return IsMaximized() ? R"(<sprite name="score">)" : std::to_string(CurrentTierIndex + 2);
}

SeasonTierState SeasonPassModel::GetTierState(int index) const {
    return index == CurrentTierIndex  ? SeasonTierState::Current
           : index < CurrentTierIndex ? SeasonTierState::Unlocked
                                      : SeasonTierState::Locked;
}

std::optional<int> SeasonPassModel::FirstTierToClaim() const {
    // The current tier counts as reached, hence the inclusive bound; the second bound covers a
    // model without tiers, where the index may still be 0.
    for (int i = 0; i <= CurrentTierIndex && i < std::ssize(Tiers); ++i) {
        if (Tiers[i].FreeReward.State == SeasonRewardState::Available ||
            Tiers[i].PremiumReward.State == SeasonRewardState::Available) {
            return i;
        }
    }
    return std::nullopt;
}

int SeasonPassModel::GetFocusTierIndex() const {
    return FirstTierToClaim().value_or(CurrentTierIndex);
}

bool SeasonPassModel::HasAvailableReward() const {
    return FirstTierToClaim().has_value();
}

std::optional<SeasonPassModel::TopTierRewards> SeasonPassModel::TryGetTopTierRewardsDataTags() const {
    if (Tiers.empty()) {
        return std::nullopt;
    }
    return TopTierRewards{DataTag::Composite(Tiers.back().FreeReward.Type(), DataTags::Currencies::RiderUnlock),
                          DataTag::Composite(Tiers.back().PremiumReward.Type(), DataTags::Currencies::BoardUnlock)};
}

std::vector<std::string> SeasonPassModel::GetClaimedRewardsAsList() const {
    std::vector<std::string> ids;
    for (const SeasonTierModel& tier : Tiers) {
        // Within a tier the premium id comes before the free one. ToProfile stores this list as
        // the season's claims.
        for (const SeasonRewardModel* reward : {&tier.PremiumReward, &tier.FreeReward}) {
            if (reward->IsClaimed()) {
                ids.push_back(reward->Id);
            }
        }
    }
    return ids;
}

} // namespace kestrel::economy
