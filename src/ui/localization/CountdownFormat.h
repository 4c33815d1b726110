#pragma once

#include "engine/base/Namespaces.h"
#include "engine/base/TimeSpan.h"

#include <string>

namespace kestrel::ui {

/// A countdown in its two largest units: "1d 2h", "1h", "59s".
[[nodiscard]] std::string ShowFormat(TimeSpan span);

} // namespace kestrel::ui
