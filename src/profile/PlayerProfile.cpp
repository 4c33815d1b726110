/*
 * Tracks unsaved changes across the profile's parts and swaps in a whole new record.
 */
#include "profile/PlayerProfile.h"

namespace kestrel::profile {

bool PlayerProfile::IsDirty() const {
    return _timers.IsDirty || _shop.IsDirty || _currency.IsDirty || _riders.IsDirty || _districts.IsDirty ||
           _progression.IsDirty || _missions.IsDirty || _boards.IsDirty || _trials.IsDirty || _dailyAdRewards.IsDirty;
}

void PlayerProfile::ResetDirtyFlags() {
    // Must name the same parts as IsDirty, or a part left out would stay dirty after a write.
    for (bool* flag :
         {&_timers.IsDirty, &_shop.IsDirty, &_currency.IsDirty, &_riders.IsDirty, &_districts.IsDirty,
          &_progression.IsDirty, &_missions.IsDirty, &_boards.IsDirty, &_trials.IsDirty, &_dailyAdRewards.IsDirty}) {
        *flag = false;
    }
}

void PlayerProfile::Replace(Profile profile) {
    _profile = std::move(profile);
    _seasonPass.IsDirty = false;
    ResetDirtyFlags();
    // Raised last, so listeners find the new content and clean flags.
    Replaced.Raise();
}

} // namespace kestrel::profile
