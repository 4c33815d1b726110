#pragma once

#include "cook/frame/Cook.h"

namespace kestrel::cook {

/// Turns the sources into the package.
void MakePackage(Cook& cook);

/// Loads the whole package with the game's own readers, and records whatever is wrong with it.
void CheckPackage(Cook& cook);

} // namespace kestrel::cook
