#pragma once

#include "cook/frame/Cook.h"

namespace kestrel::cook {

/// Every reward that the game data can grant must have its picture. Needs the package mounted.
void CheckRewards(Cook& cook);
/// A document may name only the districts that the district set holds: a ladder's reward, a mission, a trial.
void CheckGamedataDistricts(Cook& cook);

} // namespace kestrel::cook
