#pragma once

#include "cook/frame/Cook.h"

namespace kestrel::cook {

/// Every box of the game data needs its sprite and banner in the sprites' configuration, both drawn, and the model
/// that the opening screen shows. Needs the package mounted.
void CheckMysteryBoxes(Cook& cook);

} // namespace kestrel::cook
