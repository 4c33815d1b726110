/*
 * Formats values for the panels, writing out absent and empty ones so they stay visible on screen.
 */
#include "debug/panels/DebugPanelText.h"

#include <fmt/format.h>

namespace kestrel::debug {

std::string Seconds(TimeSpan span) {
    // Pads to three decimals: 1.5 seconds gives "1.500s".
    return fmt::format("{:.3f}s", span.TotalSeconds());
}

std::string OptionText(const std::optional<int>& value) {
    return value ? fmt::format("Option<Int32>.Some({})", *value) : "Option<Int32>.None";
}

std::string OptionText(const std::optional<std::string>& value) {
    return value ? fmt::format("Option<String>.Some(\"{}\")", *value) : "Option<String>.None";
}

std::string OrEmpty(std::string text) {
    return text.empty() ? "empty" : text;
}

} // namespace kestrel::debug
