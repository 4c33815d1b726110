#pragma once
// What the panels share in how they show values and check what they are given.

#include <memory>
#include <optional>
#include <string>

#include "engine/base/DateTime.h"
#include "engine/base/Exception.h"

namespace kestrel::debug {

/// "1.234s": seconds with three decimals, whatever the device's language.
[[nodiscard]] std::string Seconds(TimeSpan span);

/// "Option<Int32>.Some(3)", or "Option<Int32>.None".
[[nodiscard]] std::string OptionText(const std::optional<int>& value);
/// "Option<String>.Some(\"abc\")", or "Option<String>.None".
[[nodiscard]] std::string OptionText(const std::optional<std::string>& value);

/// "empty" for an empty text.
[[nodiscard]] std::string OrEmpty(std::string text);

/// The service, or ArgumentException naming the argument when it is missing.
template <class T>
[[nodiscard]] std::shared_ptr<T> RequireArgument(std::shared_ptr<T> service, std::string_view name) {
    if (!service) {
        throw ArgumentException(std::string(name) + " cannot be null");
    }
    return service;
}

} // namespace kestrel::debug
