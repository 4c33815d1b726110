#pragma once

#include "engine/base/Math.h"
#include "engine/render/Bitmap.h"
#include "engine/text/FontFace.h"

namespace kestrel::engine {

/// A rounded box; lengths are pixels.
struct PanelShape {
    int Width = 0;
    int Height = 0;
    float Radius = 0;
    float Outline = 0;
    float Lip = 0;
    float Gloss = 0;
    /// Every row is drawn as it will be shown, so the light may change from top to bottom.
    bool WholeHeight = false;
    Color Fill;
    Color OutlineColor;
    Color LipColor;
};

[[nodiscard]] Bitmap DrawPanel(const PanelShape& shape);

/// White, with the glyph as its alpha and one clear pixel all round.
[[nodiscard]] Bitmap DrawGlyph(const GlyphBitmap& glyph);

/// Averages the area under each new pixel.
[[nodiscard]] Bitmap Shrink(const Bitmap& source, int width, int height);

} // namespace kestrel::engine
