#pragma once

#include "cook/frame/Cook.h"

namespace kestrel::cook {

/// Turns every `Name.model.json` into `Name.glb`, and each of its variants into `Name-Variant.glb`.
void CookModels(Cook& cook);

} // namespace kestrel::cook
