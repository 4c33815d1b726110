#pragma once

#include "cook/frame/Cook.h"

namespace kestrel::cook {

/// Bakes what the schedulers must know of chunks and scenery into the sets that name them (docs/content/track.md).
void CookTrack(Cook& cook);

/// Finds what would only show during a run: faulty district rules, tags that a district's themes lack, and scenery
/// that cannot fill every length. Needs the package mounted.
void CheckTrack(Cook& cook);

} // namespace kestrel::cook
