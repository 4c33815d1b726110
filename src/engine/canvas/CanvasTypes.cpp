/*
 * Hands the registry the engine's canvas types in four groups: assets, canvas and layout
 * components, graphics, then controls. Nothing is created here; a new canvas component joins the
 * group it belongs to and needs its header included above.
 */
#include "engine/canvas/CanvasTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Label.h"
#include "engine/canvas/graphics/Panel.h"
#include "engine/canvas/graphics/UIParticles.h"
#include "engine/canvas/layout/LayoutGroups.h"

namespace kestrel::engine {

void RegisterCanvasTypes(TypeRegistry& types) {
    types.Add<Font, Sprite, SpriteAtlas>();
    types.Add<Canvas, CanvasGroup, Mask, UIRect, HorizontalLayout, VerticalLayout, GridLayout>();
    types.Add<Image, RawImage, Panel, Label, UIParticles>();
    types.Add<Button, TouchArea, Toggle, Slider, ScrollView>();
}

} // namespace kestrel::engine
