/*
 * Works out unlock types, unlock texts and upgrade costs from catalogue records, without keeping
 * any state.
 */
#include "economy/Catalogues.h"

#include "gamedata/DataTags.h"
#include "ui/localization/Localization.h"
#include "ui/localization/LocalizationHelper.h"

namespace kestrel::economy::catalogue {

std::optional<UnlockType> UnlockTypeOfBox(DataTag mysteryBox) {
    if (mysteryBox == DataTags::ShopProducts::MysteryBox_Super) {
        return UnlockType::MysteryBox;
    }
    return mysteryBox == DataTags::ShopProducts::MysteryBox_Ad ? std::optional(UnlockType::AdsBox) : std::nullopt;
}

std::string UnlockMessage(const UnlockKeys& keys, UnlockType type) {
    // A negative type turns into a huge index, so the one comparison catches it too.
    const auto index = static_cast<std::size_t>(type);
    return ui::Localization::GetString(index < keys.size() ? keys[index]
                                                           : ui::LocalizationHelper::UnassignedLocalization);
}

int MaxLevel(std::span<const UpgradeStep> steps) {
    // Relies on the steps being in ascending order of level.
    return steps.empty() ? 0 : steps.back().Level;
}

int TokensToMaxLevel(std::span<const UpgradeStep> steps, int level) {
    int tokens = 0;
    // A step's cost pays for the move to the next one, so the last step's cost is left out. With
    // costs 10, 20, 30, 0 and level 2, the sum is 20 + 30 = 50. Levels below 1 count as 1, and the
    // last level or an empty list costs 0.
    for (std::size_t i = std::max(level, 1) - 1; i + 1 < steps.size(); ++i) {
        tokens = SaturatingSum(tokens, steps[i].TokenCost);
    }
    return tokens;
}

std::vector<UpgradeStep> PlaceholderSteps() {
    std::vector<UpgradeStep> steps;
    for (int level = 1; level <= 5; ++level) {
        steps.push_back({.Level = level, .Multiplier = static_cast<float>(level)});
    }
    return steps;
}

} // namespace kestrel::economy::catalogue
