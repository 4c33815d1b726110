/*
 * Finds a star's display name by its tag; if a tag is listed twice, the first entry wins.
 */
#include "run/pickups/PickupConfigs.h"

#include "ui/localization/Localization.h"

namespace kestrel::run {

std::string SecretStarConfig::GetName(DataTag tag) const {
    const auto found = std::ranges::find(SecretStars, tag, &SecretStarData::Tag);
    return found != SecretStars.end() ? ui::Localization::GetString(found->LocalizationKey) : "Unnamed";
}

} // namespace kestrel::run
