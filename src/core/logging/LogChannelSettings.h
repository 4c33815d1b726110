#pragma once

#include "core/logging/Log.h"
#include "engine/base/Fields.h"

#include <map>
#include <optional>

namespace kestrel::core {

/// Channel levels are defined in code; this file overrides them by channel name.
struct LogChannelSettings {
    static constexpr std::string_view SettingsId = "vorn.logging.channels";

    /// The values are `LogLevel` flags.
    std::optional<std::map<std::string, int32_t>> Levels;
    KESTREL_FIELDS(Levels)

    [[nodiscard]] std::optional<LogLevel> TryGetLevel(const std::string& channel) const;
    void MergeSettings(const LogChannelSettings& other);
};

} // namespace kestrel::core
