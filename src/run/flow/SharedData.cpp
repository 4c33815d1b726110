/*
 * Builds the defaults here, where DebugSettings and PlayerProfile are complete types, as
 * make_shared needs.
 */
#include "run/flow/SharedData.h"

#include "core/features/DebugSettings.h"
#include "profile/PlayerProfile.h"

namespace kestrel::run {

SharedData::SharedData()
    : Debug(std::make_shared<DebugSettings>()), Profile(std::make_shared<profile::PlayerProfile>()) {}

} // namespace kestrel::run
