#pragma once

#include <cstdint>
#include <string>

namespace kestrel::ui {

/// A count toward a goal, the one form that every screen shows: "1/100", "2,500/10,000".
[[nodiscard]] std::string CountFormat(std::int64_t count, std::int64_t goal);

} // namespace kestrel::ui
