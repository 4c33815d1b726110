#pragma once

#include "engine/tasks/Task.h"

namespace kestrel::ads {

/// What the services beside consent may know of it and do to it: the player's answer, and withdrawing it.
class IPlayerConsent {
public:
    virtual ~IPlayerConsent() = default;

    [[nodiscard]] virtual bool ConsentGiven() const = 0;
    /// A yes fails with NotAllowedException for a player whose age is unknown or below 16.
    virtual Task<> SetConsent(bool value) = 0;
};

} // namespace kestrel::ads
