#pragma once

#include <cstdint>
#include <string>

namespace kestrel::ui {

/// How a count stands beside its goal. Lists and the top bar's experience are tight, "50/200"; the bars of a single
/// thing (a level's experience, a rider's tokens, a season tier, a mission in a run) are spaced, "50 / 200".
enum class CountSpacing { Tight, Spaced };

/// A count toward a goal, with grouped thousands: "1/100", "2,500/10,000", "2,500 / 10,000".
[[nodiscard]] std::string CountFormat(std::int64_t count, std::int64_t goal,
                                      CountSpacing spacing = CountSpacing::Tight);

} // namespace kestrel::ui
