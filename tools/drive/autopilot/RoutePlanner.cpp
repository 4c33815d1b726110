/*
 * Finds a move for each beat ahead by a search that goes beat by beat and merges riders who are
 * nearly alike. The constructor sorts the sightings by the beats in which they matter; Advance
 * plays one beat for two riders of different timing, and IsSafe and Search both build on it. A
 * route as long as _nearByBeat gets through, while a shorter one from Search ends where no move
 * survived. The model is kept by reference and must outlive the planner.
 */
#include "drive/autopilot/RoutePlanner.h"

#include <map>

namespace kestrel::drive {

namespace {

// The steps of a beat at which the two riders of an Attempt make the move. 0 and 5 span the whole
// beat; 2 and 3 only its middle.
constexpr std::array SloppyTiming{0, RoutePlanner::StepsPerBeat - 1};
constexpr std::array ExactTiming{2, 3};
/// Moving things take a few looks to judge, so the last stretch in sight is not planned for.
constexpr float PlanningRange = TrackSight::Range - 20;

/// Riders with the same key are alike enough for only the cheaper one to be followed.
auto KeyOf(const ImaginedRider& rider, Move lastMove) {
    // X is rounded to 1 m, Y to half a metre and vertical speed to 3 units; a RollLeft of 0.25
    // becomes 3, and an ended roll 0. Whether a move was just made must be part of the key,
    // because Advance then forbids one in the next beat.
    return std::tuple(rider.Lane, RoundToInt(rider.X), RoundToInt(rider.Y * 2), RoundToInt(rider.VerticalSpeed / 3),
                      CeilToInt(std::max(rider.RollLeft, 0.0f) * 10), rider.ArcEndZ > 0, lastMove != Move::None);
}

/// Changing lane is cheaper than jumping or rolling, and the earlier the better.
float CostOf(Move move, int beat) {
    if (move == Move::None) {
        return 0;
    }
    // The share for the beat only settles ties: even at beat 75 it is 0.075, well below the 0.2
    // between a lane change and a jump.
    return (move == Move::Left || move == Move::Right ? 1.0f : 1.2f) + 0.001f * static_cast<float>(beat);
}

} // namespace

// For a rider who has not rested, Up stands for any move, as Advance only asks whether LastMove is
// None.
RoutePlanner::RoutePlanner(const RiderModel& model, std::span<const Sighting> sightings, const ImaginedRider& rider,
                           bool rested)
    : _model(model), _start{{rider, rider}, rested ? Move::None : Move::Up} {
    // At speed 12 a beat is 1.2 m long, so the 90 m of planning range give 75 beats.
    const float beatLength = model.Speed * RiderModel::StepSeconds * StepsPerBeat;
    _nearByBeat.resize(FloorToInt(PlanningRange / beatLength));
    for (float progress = beatLength / 2; std::vector<Sighting> & near : _nearByBeat) {
        for (const Sighting& sighting : sightings) {
            // The drift is taken off the rider's place instead of being added to the box, which
            // lets the sighting's own bounds be used. A long box falls into several beats.
            const float z = model.StartZ + progress - sighting.Drift.z * progress;
            if (const float reach = beatLength + 1; z > sighting.Min.z - reach && z < sighting.Max.z + reach) {
                near.push_back(sighting);
            }
        }
        progress += beatLength;
    }
}

bool RoutePlanner::Advance(Attempt& attempt, Move move, int beat, Timing timing) const {
    if (move != Move::None && attempt.LastMove != Move::None) {
        return false;
    }
    attempt.LastMove = move;
    attempt.Cost += CostOf(move, beat);
    for (std::size_t which = 0; which < timing.size(); ++which) {
        ImaginedRider& rider = attempt.Riders[which];
        rider.Winnings = 0;
        for (int step = 0; step < StepsPerBeat; ++step) {
            // Step wants the place at the end of the step, hence the + 1: step 0 of beat 2 ends
            // after 13 steps. The move is applied first, so it already shapes that step.
            const float seconds = static_cast<float>(beat * StepsPerBeat + step + 1) * RiderModel::StepSeconds;
            if ((step == timing[which] && !_model.Apply(rider, move)) ||
                !_model.Step(rider, _model.StartZ + seconds * _model.Speed, _nearByBeat[beat])) {
                return false;
            }
        }
        // Each rider counts for half, so a prize that only one of the two timings collects is
        // worth half as much.
        attempt.Cost -= rider.Winnings / 2;
    }
    return true;
}

bool RoutePlanner::IsSafe(const Route& route) const {
    Attempt attempt = _start;
    for (int beat = 0; beat < std::ssize(_nearByBeat); ++beat) {
        // Beats past the route's end are run without a move, so an empty route is safe if running
        // straight on is.
        if (!Advance(attempt, beat < std::ssize(route) ? route[beat] : Move::None, beat, SloppyTiming)) {
            return false;
        }
    }
    return true;
}

Route RoutePlanner::Search() const {
    Route sloppy = Search(SloppyTiming);
    if (sloppy.size() == _nearByBeat.size()) {
        return sloppy;
    }
    Route exact = Search(ExactTiming);
    // Exact timing is harder to meet, so it has to get further to be chosen.
    return exact.size() > sloppy.size() ? exact : sloppy;
}

Route RoutePlanner::Search(Timing timing) const {
    // Entry n holds the attempts that survived n beats, and Previous is an index into the entry
    // before it.
    std::vector<std::vector<Attempt>> beats{{_start}};
    for (int beat = 0; beat < std::ssize(_nearByBeat); ++beat) {
        std::vector<Attempt> next;
        std::map<decltype(KeyOf({}, {})), std::size_t> places;
        for (int previous = 0; previous < std::ssize(beats.back()); ++previous) {
            for (const Move move : {Move::None, Move::Left, Move::Right, Move::Up, Move::Down}) {
                Attempt attempt = beats.back()[previous];
                attempt.Previous = previous;
                if (!Advance(attempt, move, beat, timing)) {
                    continue;
                }
                // Offers next.size() as the place, which is the index the attempt gets if its key
                // is new. Otherwise the cheaper of the two keeps the place.
                const auto [place, fresh] = places.try_emplace(KeyOf(attempt.Riders[0], move), next.size());
                if (fresh) {
                    next.push_back(attempt);
                } else if (attempt.Cost < next[place->second].Cost) {
                    next[place->second] = attempt;
                }
            }
        }
        if (next.empty()) {
            break;
        }
        beats.push_back(std::move(next));
    }
    Route route;
    // There is always an element, since the first layer holds _start and empty layers are not
    // added. Following Previous back from the cheapest end yields the moves last to first, hence
    // push_front.
    const Attempt* attempt = &*std::ranges::min_element(beats.back(), {}, &Attempt::Cost);
    for (std::size_t beat = beats.size() - 1; beat > 0; --beat) {
        route.push_front(attempt->LastMove);
        attempt = &beats[beat - 1][attempt->Previous];
    }
    return route;
}

} // namespace kestrel::drive
