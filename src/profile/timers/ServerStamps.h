#pragma once

#include "engine/base/Signal.h"
#include "engine/tasks/Task.h"
#include "profile/record/Profile.h"

namespace kestrel::profile {

/// The latest of the server times that the stored progress was stamped with: when a timer started, when the daily
/// missions were last replaced, when the introduction trial began, when the stored season began. The server's time
/// cannot rightly stand far behind it; the minimum date for a profile without stamps.
[[nodiscard]] DateTime LatestServerStamp(const Profile& profile);

/// What the game puts right of the stamps that a wrong server time left: each area reports what it moved as it meets
/// the server's time, over the first frames of a start, and the game tells it all in one warning once a second has
/// gone by with no more to report, or at quitting. One per game, for the main thread.
class StampRepairs {
public:
    static constexpr double QuietSeconds = 1;

    StampRepairs();
    /// `now` is the server's time by which `what` was put right; the first report's is the one told.
    void Report(DateTime now, std::string what);
    /// The warning, at once; nothing when nothing was reported since the last.
    void Tell();

private:
    static Task<> TellWhenQuiet();

    DateTime _now;
    std::vector<std::string> _repaired;
    double _lastReport = 0; ///< In RealSeconds.
    Subscription _onQuit;
};

/// Reports to the game's `StampRepairs`; where there is no game, the warning is told at once.
void ReportStampRepair(DateTime now, std::string what);

} // namespace kestrel::profile
