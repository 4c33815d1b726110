#pragma once

#include "analytics/attribution/IUserAttributionService.h"
#include "core/features/DebugSettings.h"
#include "ui/localization/Cultures.h"

namespace kestrel::startup {

class LastGoodStart;

/// The services that exist before the container is filled.
struct Services {
    std::shared_ptr<DebugSettings> Debug = std::make_shared<DebugSettings>();
    std::shared_ptr<analytics::IUserAttributionService> UserAttribution =
        std::make_shared<analytics::NullUserAttributionService>();
    std::shared_ptr<ui::ILocaleServices> Locale = std::make_shared<ui::DeviceLocaleServices>();
    /// What falls back to the last start that reached home; none where a start does not fall back.
    std::shared_ptr<LastGoodStart> LastGood;
};

} // namespace kestrel::startup
