#pragma once

#include "cook/frame/Cook.h"

namespace kestrel::cook {

/// Gathers the screens' templates below `ui/screens/` into the table of `ui/Layouts.json`: each template states, in
/// its block "screen", the layout, the layer and the tag under which it is shown, or that it stands outside the
/// layouts. The templates go into the package without that block. Faults name the file and the place.
void CookScreens(Cook& cook);

} // namespace kestrel::cook
