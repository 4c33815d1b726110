/*
 * Queues timeline requests in the shared data, and on reset destroys a director's object unless it
 * was pooled.
 */
#include "run/timeline/TimelineComponents.h"

#include "run/flow/SharedData.h"

namespace kestrel::run {

void TimelineEvent::Push(SharedData& shared) const {
    shared.TimelineEvents.Push(*this);
}

void TimelineComponent::AutoReset() {
    if (Director && !SpawnedFromPool) {
        Destroy(Director->Object());
    }
}

} // namespace kestrel::run
