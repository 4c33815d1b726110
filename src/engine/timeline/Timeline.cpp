/*
 * Computes the fade weight of clips and prepares a loaded timeline, dropping null entries, sorting
 * markers by time and working out a missing length.
 */
#include "engine/timeline/Timeline.h"

#include "engine/base/StableSort.h"

namespace kestrel::engine {

float TimelineClip::WeightAt(double time) const {
    if (time < Start || time > End()) {
        return 0;
    }
    // A ramp of length 0 counts as 1, so a clip without eases has full weight from Start through
    // End.
    const auto ramp = [](double elapsed, double length) {
        return length > 0 ? ApplyEase(Ease::InOut, static_cast<float>(elapsed / length)) : 1;
    };
    return ramp(time - Start, EaseIn) * ramp(End() - time, EaseOut);
}

void TimelineClip::CrossFadeInto(TimelineClip& next) {
    // Clips at 0 to 4 and 3 to 6 overlap by 1, so both eases become 1; without overlap they stay
    // as given.
    if (const double overlap = End() - next.Start; overlap > 0) {
        EaseOut = next.EaseIn = overlap;
    }
}

void Timeline::OnLoaded() {
    double lastMarker = 0;
    double lastClip = 0;
    const auto include = [&](std::vector<std::shared_ptr<TimelineMarker>>& markers) {
        std::erase(markers, nullptr);
        StableSort(markers, &TimelineMarker::Time);
        lastMarker = std::max(lastMarker, markers.empty() ? 0 : markers.back()->Time);
    };
    std::erase(Tracks, nullptr);
    include(Markers);
    for (const std::shared_ptr<TimelineTrack>& track : Tracks) {
        include(track->Markers);
        lastClip = std::max(lastClip, track->EndTime());
    }
    // A given Duration is checked against markers only, so clips may run past it.
    if (Duration <= 0) {
        Duration = std::max(lastMarker, lastClip);
    } else if (lastMarker > Duration) {
        throw ContentException("a signal or a marker comes after the timeline's end");
    }
}

} // namespace kestrel::engine
