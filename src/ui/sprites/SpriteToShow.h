#pragma once

#include "engine/assets/Assets.h"
#include "engine/canvas/graphics/Graphic.h"
#include "engine/canvas/graphics/Sprite.h"

namespace kestrel::ui {

/// The sprite at `reference`, for `graphic` to show as the picture of `subject` (a currency, an item). A reference
/// that is empty or that names no sprite gives null, which the graphic draws as a plain rectangle, and logs one error
/// that names the graphic, the subject and the address: once in a game for each, however often it is asked again.
[[nodiscard]] std::shared_ptr<Sprite> SpriteToShow(const Graphic& graphic, const AssetRef& reference,
                                                   std::string_view subject);

} // namespace kestrel::ui
