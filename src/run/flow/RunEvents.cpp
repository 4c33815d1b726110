/*
 * Defines the event methods kept out of the header, where SharedData is only declared, and prints
 * a gesture's positions to two decimals.
 */
#include "run/flow/RunEvents.h"

#include "run/flow/SharedData.h"

namespace kestrel::run {

void TrialEndEvent::Push(SharedData& shared) const {
    shared.Events.Push(*this);
}

std::string GestureEvent::ToString() const {
    return fmt::format("GestureEvent({}, {}, ({:.2f}, {:.2f}), ({:.2f}, {:.2f}))", Gesture,
                       WasOverUI ? "True" : "False", Began.x, Began.y, Ended.x, Ended.y);
}

} // namespace kestrel::run
