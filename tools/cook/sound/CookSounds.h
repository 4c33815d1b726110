#pragma once

#include "cook/frame/Cook.h"

namespace kestrel::cook {

/// Makes of each `Name.bank.json` a bank with its WAV files, and an AudioDataAsset for each of its sounds.
void CookSounds(Cook& cook);

} // namespace kestrel::cook
