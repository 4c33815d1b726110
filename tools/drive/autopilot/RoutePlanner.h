#pragma once

#include "drive/autopilot/RiderModel.h"

#include <deque>

namespace kestrel::drive {

/// One move for each beat from now on; beats beyond its end have none.
using Route = std::deque<Move>;

/// Searches for a way through what is in sight, with a human's limits: at most five swipes a second, and each may come
/// anywhere within its beat.
class RoutePlanner {
public:
    static constexpr int StepsPerBeat = 6;

    /// `rested` is false when a move was made in the last beat.
    RoutePlanner(const RiderModel& model, std::span<const Sighting> sightings, const ImaginedRider& rider, bool rested);

    /// Whether the route gets through all that is in sight.
    [[nodiscard]] bool IsSafe(const Route& route) const;
    /// The route with the fewest moves, less its prizes. Where none allows for sloppy timing, one that needs exact
    /// timing; failing that, the one that gets furthest.
    [[nodiscard]] Route Search() const;

private:
    /// The same route taken by a rider who swipes at the start of each beat and by one who swipes at its end.
    struct Attempt {
        std::array<ImaginedRider, 2> Riders;
        Move LastMove = Move::None;
        float Cost = 0;
        int Previous = -1;
    };
    using Timing = std::array<int, 2>;

    [[nodiscard]] bool Advance(Attempt& attempt, Move move, int beat, Timing timing) const;
    [[nodiscard]] Route Search(Timing timing) const;

    const RiderModel& _model;
    Attempt _start;
    std::vector<std::vector<Sighting>> _nearByBeat;
};

} // namespace kestrel::drive
