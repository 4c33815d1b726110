#pragma once

#include "cook/frame/Cook.h"

namespace kestrel::cook {

/// Every reward that the game data can grant must have its picture. Needs the package mounted.
void CheckRewards(Cook& cook);
/// A ladder may give only the districts that the game has.
void CheckLadderDistricts(Cook& cook);

} // namespace kestrel::cook
