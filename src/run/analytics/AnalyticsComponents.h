#pragma once

#include <string>

#include "core/scene/MonoProvider.h"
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

/// Takes the whole value of a provider above it, if there is one.
struct FTUEAnalyticsComponentProvider final : MonoProvider<FTUEAnalyticsComponent> {
    void Convert(Entity entity, EcsWorld& world) override {
        const auto parent = ParentProvider<FTUEAnalyticsComponentProvider>();
        world.Replace(entity, parent ? parent->Value : Value);
    }
};

struct ProcessedComponent {};

// Frame events of the menus.

struct UIScreenShownEvent {
    DataTag Screen;
};

struct RewardClaimed {};
struct RiderUpgraded {};

} // namespace kestrel::run
