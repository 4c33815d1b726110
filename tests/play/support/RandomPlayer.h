#pragma once

#include "engine/base/Random.h"
#include "play/support/Play.h"

namespace kestrel {

/// A player who does anything, blindly: taps anywhere, swipes, presses keys and switches windows. Gives one command of
/// the driver's language.
[[nodiscard]] std::string RandomCommand(Random& random);

/// A player who can see the buttons: now and then taps one of those on screen, else does as the blind player does.
[[nodiscard]] std::string SightedCommand(Random& random, const Play& play);

} // namespace kestrel
