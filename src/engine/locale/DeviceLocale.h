#pragma once

#include <string>

namespace kestrel::engine {

/// The language and region of the device: `PerGame<DeviceLocale>()`. What the device does not tell is empty.
struct DeviceLocale {
    /// Those of the environment; "en_US" in a deterministic game.
    DeviceLocale();
    explicit DeviceLocale(const std::string& id);

    /// Makes grouped numbers ("N0") use this locale's separators.
    void UseForNumbers() const;

    std::string LanguageId; ///< "en_US"
    std::string Language;   ///< "en"
    std::string Region;     ///< "US"
    std::string CurrencyCode;
    std::string CurrencySymbol;
};

} // namespace kestrel::engine
