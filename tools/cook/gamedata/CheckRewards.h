#pragma once

#include "cook/frame/Cook.h"

namespace kestrel::cook {

/// Every reward that the game data can grant must have its picture. Needs the package mounted.
void CheckRewards(Cook& cook);
/// The game data names only what the package's content holds, as a served set must: every text that a screen shows of
/// it, every picture, rider, board and district. Needs the package mounted.
void CheckGamedataContent(Cook& cook);

} // namespace kestrel::cook
