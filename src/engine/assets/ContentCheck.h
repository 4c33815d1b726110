#pragma once

// The check of one content file, as the cook makes it of the package and the game of a downloaded bundle.

#include "engine/assets/Assets.h"

namespace kestrel::engine::ContentCheck {

/// Whether a file is checked on its own. Constants, fragments and abstract files are checked through the files that
/// use them.
[[nodiscard]] bool StandsAlone(ContentFiles& files, const std::string& name);

/// Reads a file that stands alone, with the assets it refers to, and gives the asset; null for a file that does not
/// stand alone, whose JSON is only read. For the cook's checking, `assets.Checking` must be set. Throws what loading
/// throws, naming the file.
std::shared_ptr<Asset> Load(Assets& assets, const std::string& name);

/// Load, then the asset's own check. Throws a ContentException or a JsonException whose message starts with the file's
/// name.
void Prove(Assets& assets, const std::string& name);

} // namespace kestrel::engine::ContentCheck
