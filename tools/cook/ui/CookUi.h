#pragma once

#include "cook/frame/Cook.h"

namespace kestrel::cook {

/// Makes sprites of `.svg` files, of `.png` files below `ui/` and of the glyphs that `.icons.json` files name, and
/// copies the system's fonts that `.font.json` files name into the package with their licences.
void CookUi(Cook& cook);

} // namespace kestrel::cook
