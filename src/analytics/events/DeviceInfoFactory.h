#pragma once

#include "analytics/events/LibraryParameters.h"

namespace kestrel::analytics {

struct DeviceInfoFactory {
    [[nodiscard]] static DeviceInfoParameters NewDeviceInfoParameters();
    /// The graphics device's name as lower-case letters and digits only, so that spellings of one chip compare equal.
    [[nodiscard]] static std::string GetTrimmedGPUName();
};

} // namespace kestrel::analytics
