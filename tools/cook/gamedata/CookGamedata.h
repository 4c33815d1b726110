#pragma once

#include "cook/frame/Cook.h"

namespace kestrel::cook {

/// Turns gamedata/*.json, written with names, into the documents that the game-data service would deliver, and their
/// manifest.
void CookGamedata(Cook& cook);

} // namespace kestrel::cook
