/*
 * Ages a waiting gesture by returning a fresh value, and readies the list of hits.
 */
#include "run/player/PlayerComponents.h"

namespace kestrel::run {

GracefulGesture GracefulGesture::operator-(float seconds) const {
    const float remaining = RemainingSeconds - seconds;
    // Exactly zero counts as over: 0.1 s less 0.1 s gives the default, whose Kind is None.
    return remaining > 0 ? GracefulGesture{Kind, remaining, WasOverUI} : GracefulGesture{};
}

std::string GracefulGesture::ToString() const {
    return IsActive() ? fmt::format("GracefulGesture({}, {} seconds)", Kind, RemainingSeconds)
                      : "GracefulGesture(None)";
}

void PlayerCollisionsComponent::Setup() {
    constexpr std::size_t UsualHits = 16;
    Hits.clear();
    Hits.reserve(UsualHits);
}

} // namespace kestrel::run
