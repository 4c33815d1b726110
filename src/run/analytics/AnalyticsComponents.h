#pragma once

#include <string>

#include "engine/base/Fields.h"
#include "engine/base/Namespaces.h"
#include "gamedata/DataTag.h"

namespace kestrel::run {

/// A step of the tutorial that is reported once, when its entity appears.
struct FTUEAnalyticsComponent {
    std::string Type; ///< Nothing is reported while it is empty.
    std::string SubType;
    int StepNo = 0;
    int Steps = 0;

    KESTREL_FIELDS(Type, SubType, StepNo, Steps)
};

struct ProcessedComponent {};

// Frame events of the menus.

struct UIScreenShownEvent {
    DataTag Screen;
};

struct RewardClaimed {};
struct RiderUpgraded {};

} // namespace kestrel::run
