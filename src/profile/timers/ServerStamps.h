#pragma once

#include "profile/record/Profile.h"

namespace kestrel::profile {

/// The latest of the server times that the stored progress was stamped with: when a timer started, when the daily
/// missions were last replaced, when the introduction trial began. The server's time cannot rightly stand far behind
/// it; the minimum date for a profile without stamps.
[[nodiscard]] DateTime LatestServerStamp(const Profile& profile);

} // namespace kestrel::profile
