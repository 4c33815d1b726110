#pragma once

#include "engine/base/DateTime.h"
#include "engine/base/Namespaces.h"

namespace kestrel::net {

/// The times that a server can rightly answer: none before the game was built, none more than a few years after. A
/// Date header outside them comes from a broken or hostile server, and taken, it would end every timer and schedule
/// of the player at once, or put them out of reach.
struct ServerTimeWindow {
    static constexpr int YearsOfPlay = 5;
    /// How far a server's clock may stand behind the one that wrote a stamp or started a timer before that stamp
    /// counts as wrong: a wrong server time stands days or years away.
    static constexpr TimeSpan ClockSlack = TimeSpan::FromHours(1);

    /// The date of the source that this program was built from: its last commit when the build was configured, or
    /// the day of configuring where the source has no history.
    [[nodiscard]] static DateTime BuildDate();
    /// From `earliest` until `YearsOfPlay` years later.
    [[nodiscard]] static ServerTimeWindow From(DateTime earliest) { return {earliest, earliest.AddYears(YearsOfPlay)}; }

    [[nodiscard]] bool Contains(DateTime time) const { return Earliest <= time && time <= Latest; }

    DateTime Earliest;
    DateTime Latest;
};

} // namespace kestrel::net
