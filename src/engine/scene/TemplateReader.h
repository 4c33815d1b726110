#pragma once

#include "engine/assets/TypeRegistry.h"

namespace kestrel::engine {

/// Builds the Template of a `Name.template.json` file (see docs/content.md).
std::shared_ptr<Asset> ImportTemplate(const AssetFile& file);

} // namespace kestrel::engine
