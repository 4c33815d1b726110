#pragma once

#include "engine/base/Namespaces.h"

#include <functional>
#include <string_view>

namespace kestrel::engine {

/// The value of "($length - 2) / 2": numbers, $names, + - * / and brackets. Throws ContentException.
[[nodiscard]] double EvaluateArithmetic(std::string_view text, const std::function<double(std::string_view)>& lookup);

} // namespace kestrel::engine
