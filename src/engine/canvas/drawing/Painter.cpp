/*
 * Turns a graphic's boxes, bordered boxes, sectors and glyphs into coloured vertices on a draw
 * list, with textures that come from the picture cache. The constructor derives from the context
 * how many pixels a unit gets, and pictures are then requested at that size. Drawing maps units
 * through the context's transform, and both sliced boxes and glyphs end in `Quad`, which clips
 * them and notes what plain colour covers. Painters made from one another share the list and the
 * cache but hold their own context, so a clip added to one leaves the other alone. A cached
 * picture holds only until the cache's next `BeginFrame`, so it must be fetched again in each
 * frame.
 */
#include "engine/canvas/drawing/Painter.h"

#include "engine/canvas/graphics/Sprite.h"
#include "engine/render/Texture.h"

#include <ranges>

namespace kestrel::engine {
namespace {

// The kind comes first in each cache key, so that keys of two kinds never match, even where the
// numbers after it agree.
enum PictureKind : std::uint32_t { WhiteKind, SpriteKind, PanelKind, GlyphKind };

constexpr float DensityStepsPerDoubling = 2;
constexpr float GlyphPositionsPerPixel = 3;
constexpr float LargestGlyphPixels = 640;

// Values that round to the same step share a key, and so the picture of whichever came first: with
// 4 steps, 10 and 10.1 both give 40.
std::uint32_t Quantized(float value, float steps) {
    return static_cast<std::uint32_t>(RoundToInt(value * steps));
}

/// `pixels` and `spread` at the glyph's density; sets the origin from the pen to the picture's top left.
Bitmap MakeGlyph(const FontFace& face, std::uint32_t glyph, float pixels, float spread, float shift, Vec2& origin) {
    const GlyphBitmap bitmap = face.Rasterize(glyph, pixels, spread, shift);
    // `DrawGlyph` adds a clear pixel all round, so the picture starts one pixel further left and
    // one higher than the glyph.
    origin = Vec2(bitmap.Left - 1, bitmap.Top + 1);
    return DrawGlyph(bitmap);
}

/// `Uv` runs from the top, `fraction` from the bottom.
Vec2 UvAt(const Picture& picture, Vec2 fraction) {
    return picture.Uv.At({fraction.x, 1 - fraction.y});
}

} // namespace

Painter::Painter(DrawList2D& list, PictureCache& cache, const Context& context)
    : _list(list), _cache(cache), _context(context) {
    const Affine2& map = context.ToScreen;
    const float rest = context.WorldToScreen.X.x;
    const float scale = std::max(glm::length(map.X), glm::length(map.Y)) / rest;
    // A scale of 1.5 gives log2 0.58, doubled to 1.17 and rounded to step 1, so the density is
    // about 1.41 times that at rest. The clamp leaves five densities, from half to double.
    const float step = scale == 1 ? 0 : std::round(std::log2(std::clamp(scale, 0.5f, 2.0f)) * DensityStepsPerDoubling);
    _density = rest * std::exp2(step / DensityStepsPerDoubling);
    // Only here does one picture pixel land on one screen pixel. The comparison is exact, so the
    // slightest scaling turns snapping off, while a mere move does not.
    _pixelExact = map.IsUpright() && map.X.x == rest && map.Y.y == rest;
}

// The clip is in pixels and so stays right under another transform; the constructor works out the
// density anew.
Painter Painter::In(const Affine2& toScreen) const {
    Context context = _context;
    context.ToScreen = toScreen;
    return {_list, _cache, context};
}

void Painter::ClipTo(const Box2& rect) {
    // A turned rectangle clips to the upright box around it, which is larger than the rectangle
    // itself.
    const Box2 bounds = _context.ToScreen.BoundsOf(rect);
    _context.Clip = _context.Clip ? _context.Clip->Intersection(bounds) : bounds;
}

Picture Painter::WhitePicture() {
    return _cache.Get({WhiteKind}, [](Vec2&) {
        Bitmap white(1, 1);
        std::ranges::fill(white.Pixels, 255);
        return white;
    });
}

// `Quad` notes covered areas as upright boxes, so a turned quad, or one still to be clipped on the
// device, must count as see-through.
float Painter::PlainAlpha(const Picture& picture, const DrawState2D& state, std::span<const Vertex2D> corners) {
    if (state.Mode == DrawMode2D::Additive || state.Clip || !_context.ToScreen.IsUpright()) {
        return 0;
    }
    const Picture white = WhitePicture();
    // Other packed pictures can share the white pixel's texture, so the source alone does not
    // prove a plain colour.
    if (picture.Source != white.Source || picture.Uv != white.Uv) {
        return 0;
    }
    // Alpha is the top byte of a packed colour. The faintest corner decides: 255 and 204 give 0.8.
    const std::uint32_t alpha =
        std::ranges::min(corners | std::views::transform([](const Vertex2D& corner) { return corner.Rgba >> 24U; }));
    return static_cast<float>(alpha) / 255;
}

Picture Painter::SpritePicture(const Sprite& sprite, Vec2 size) {
    const Texture& texture = sprite.Picture();
    // A picture is never made larger than its texture: 50 units at density 2 want 100 pixels, but
    // a texture 64 wide gives 64, stretched when drawn.
    const int width = std::clamp(RoundToInt(size.x * _density), 1, texture.Width());
    const int height = std::clamp(RoundToInt(size.y * _density), 1, texture.Height());
    // The cache would return such a picture with a size of zero, and `Quad` would draw nothing, so
    // the texture is used directly.
    if (std::max(width, height) > PictureCache::LargestSide) {
        return {.Source = &texture, .Size = Vec2(texture.Width(), texture.Height())};
    }
    return _cache.Get({SpriteKind, sprite.PictureId(), Quantized(width, 1), Quantized(height, 1)},
                      [&](Vec2&) { return Shrink(*texture.PixelsForAtLeast(width, height), width, height); });
}

Picture Painter::PanelPicture(const PanelShape& shape) {
    // Whatever changes a panel's pixels must be in this key, or two different panels would share a
    // picture. Width and height share one number, so each must stay below 65536.
    const PictureCache::Key key{PanelKind,
                                Quantized(shape.Width, 1) << 16 | Quantized(shape.Height, 1),
                                Quantized(shape.Radius, 4),
                                Quantized(shape.Outline, 4),
                                Quantized(shape.Lip, 4),
                                Quantized(shape.Gloss, 100),
                                shape.WholeHeight,
                                PackColor(shape.Fill),
                                PackColor(shape.OutlineColor),
                                PackColor(shape.LipColor)};
    return _cache.Get(key, [&](Vec2&) { return DrawPanel(shape); });
}

Box2 Painter::Snapped(const Box2& rect) const {
    if (!_pixelExact) {
        return rect;
    }
    // The size is rounded on its own, so that a moving rectangle keeps one size and so one picture.
    const Vec2 corner = _context.ToScreen.Unmap(glm::round(_context.ToScreen(rect.Min)));
    // At density 2, a width of 10.2 is 20.4 pixels, rounded to 20, which is 10 units. The lower
    // bound of one pixel keeps thin lines from vanishing.
    return {corner, corner + glm::max(glm::round(rect.Size() * _density), 1.0f) / _density};
}

DrawState2D Painter::StateFor(const Picture& picture, const Shade& shade) const {
    DrawState2D state{.Image = picture.Source};
    if (shade.Additive) {
        state.Mode = DrawMode2D::Additive;
    } else if (_context.Grayscale) {
        state.Mode = DrawMode2D::Grayscale;
    }
    return state;
}

Vertex2D Painter::VertexAt(const Picture& picture, const Box2& rect, Vec2 fraction, const Shade& shade) const {
    const Color color = Lerp(shade.Bottom, shade.Top, fraction.y);
    // The context's alpha is applied here alone, so callers pass colours without it.
    return {_context.ToScreen(rect.At(fraction)), UvAt(picture, fraction),
            PackColor(color.WithAlpha(color.A * _context.Alpha))};
}

void Painter::Quad(const Picture& picture, const Box2& rect, const Shade& shade) {
    // A size of zero marks a picture the cache could not make.
    if (picture.Size.x == 0 || rect.IsEmpty()) {
        return;
    }
    DrawState2D state = StateFor(picture, shade);
    Box2 part{{0, 0}, {1, 1}};
    if (const auto& clip = _context.Clip) {
        const Affine2& map = _context.ToScreen;
        const Box2 shown = map.BoundsOf(rect).Intersection(*clip);
        if (shown.IsEmpty()) {
            return;
        }
        // Cutting the quad here keeps it in the same draw as its neighbours.
        if (map.IsUpright()) {
            // The visible part becomes fractions of the rectangle, so texture and shade are cut
            // along with it: a clip that hides the left quarter gives a minimum x of 0.25.
            const Vec2 a = (map.Unmap(shown.Min) - rect.Min) / rect.Size();
            const Vec2 b = (map.Unmap(shown.Max) - rect.Min) / rect.Size();
            part = {glm::min(a, b), glm::max(a, b)};
        } else {
            // A turned quad cannot be cut to an upright box by moving its corners, so it goes out
            // whole and the draw state carries the clip.
            state.Clip = ClipRect{clip->Min, clip->Max};
        }
    }
    const Vertex2D corners[] = {
        VertexAt(picture, rect, part.Min, shade),
        VertexAt(picture, rect, {part.Min.x, part.Max.y}, shade),
        VertexAt(picture, rect, part.Max, shade),
        VertexAt(picture, rect, {part.Max.x, part.Min.y}, shade),
    };
    _list.AddQuads(state, corners);
    // Plain colour is the one kind of picture that is known to hide, or nearly hide, what lies beneath it.
    const float alpha = PlainAlpha(picture, state, corners);
    // Corners 0 and 2 are opposite each other, which is enough to span an upright quad.
    const ClipRect covered{glm::min(corners[0].Position, corners[2].Position),
                           glm::max(corners[0].Position, corners[2].Position)};
    if (alpha == 1) {
        _list.NoteOpaque(covered);
    } else if (alpha >= 1 - VeilSeeThrough) {
        _list.NoteVeil(covered);
    }
}

void Painter::Sliced(const Picture& picture, const Box2& rect, Vec4 border, Vec4 sourceBorder, const Shade& shade) {
    if (picture.Size.x == 0 || rect.IsEmpty()) {
        return;
    }
    // Borders that do not fit are squeezed.
    const Vec2 wanted(border[0] + border[2], border[1] + border[3]);
    // Borders of 20 and 40 in a width of 30 are halved to 10 and 20. The tiny lower bound avoids
    // dividing by zero when there are no borders.
    const Vec2 squeeze = glm::min(rect.Size() / glm::max(wanted, 1e-6f), 1.0f);
    const float xs[] = {rect.Min.x, rect.Min.x + border[0] * squeeze.x, rect.Max.x - border[2] * squeeze.x, rect.Max.x};
    // Rows run from the top down while units grow upwards, so `ys` falls as `vs` rises, and the
    // later entry is a slice's minimum.
    const float ys[] = {rect.Max.y, rect.Max.y - border[1] * squeeze.y, rect.Min.y + border[3] * squeeze.y, rect.Min.y};
    const float us[] = {0, sourceBorder[0] / picture.Size.x, 1 - sourceBorder[2] / picture.Size.x, 1};
    const float vs[] = {0, sourceBorder[1] / picture.Size.y, 1 - sourceBorder[3] / picture.Size.y, 1};
    const auto colorAt = [&](float y) { return Lerp(shade.Bottom, shade.Top, (y - rect.Min.y) / rect.Height()); };
    for (int row = 0; row < 3; ++row) {
        // Each row gets its own stretch of the shade; with the full one, the gradient would start
        // again in every row.
        const Shade rowShade(colorAt(ys[row]), colorAt(ys[row + 1]), shade.Additive);
        for (int column = 0; column < 3; ++column) {
            Picture slice = picture;
            slice.Uv = {picture.Uv.At({us[column], vs[row]}), picture.Uv.At({us[column + 1], vs[row + 1]})};
            Quad(slice, {{xs[column], ys[row + 1]}, {xs[column + 1], ys[row]}}, rowShade);
        }
    }
}

void Painter::Sector(const Picture& picture, const Box2& rect, float share, const Shade& shade) {
    const auto rim = [&](float turn) {
        const Vec2 hand(std::sin(turn * 2 * Pi), std::cos(turn * 2 * Pi));
        // Dividing by the longer component pushes the hand out to the box's edge: an eighth of a
        // turn reaches the top right corner, (1, 1).
        return VertexAt(picture, rect, 0.5f + hand / (2 * std::max(std::abs(hand.x), std::abs(hand.y))), shade);
    };
    DrawState2D state = StateFor(picture, shade);
    if (_context.Clip) {
        state.Clip = ClipRect{_context.Clip->Min, _context.Clip->Max};
    }
    // The box's corners lie at odd eighths, so no triangle spans one and cuts it off.
    constexpr float Eighth = 0.125f;
    constexpr std::uint16_t Triangle[] = {0, 1, 2};
    const Vertex2D middle = VertexAt(picture, rect, Vec2(0.5f), shade);
    // A share of 0.3 takes three triangles, the last ending at 0.3 instead of 0.375; a share of 0
    // takes none.
    for (int eighth = 0; eighth < CeilToInt(Clamp01(share) / Eighth); ++eighth) {
        const float from = static_cast<float>(eighth) * Eighth;
        const Vertex2D corners[] = {middle, rim(from), rim(std::min(share, from + Eighth))};
        _list.AddTriangles(state, corners, Triangle);
    }
}

void Painter::Glyph(const FontFace& face, std::uint32_t glyph, Vec2 pen, float size, float spread, const Color& color) {
    const float density = GlyphDensity(size);
    float shift = 0;
    if (_pixelExact && density == _density) {
        const Vec2 pixel = _context.ToScreen(pen);
        // A pen at pixel 10.4 rounds to 10.33: the pen moves to 10 and the picture is made a third
        // of a pixel to the right. At 10.9 it rounds to 11 with no shift.
        const float x = std::round(pixel.x * GlyphPositionsPerPixel) / GlyphPositionsPerPixel;
        shift = x - std::floor(x);
        pen = _context.ToScreen.Unmap({std::floor(x), std::round(pixel.y)});
    }
    const Picture& picture =
        _cache.Get(GlyphKey(face, glyph, size * density, spread * density, shift), [&](Vec2& origin) {
            return MakeGlyph(face, glyph, size * density, spread * density, shift, origin);
        });
    // The origin and size are in pixels at the glyph's own density, which can be below the
    // painter's, so they are divided by that one.
    const Vec2 topLeft = pen + picture.Origin / density;
    const Vec2 extent = picture.Size / density;
    Quad(picture, {{topLeft.x, topLeft.y - extent.y}, {topLeft.x + extent.x, topLeft.y}}, color);
}

void Painter::GlyphsAhead(const FontFace& face, std::span<const std::uint32_t> glyphs, float size, float spread,
                          std::optional<GlyphsMade>& made) {
    const float density = GlyphDensity(size);
    // Where a glyph falls between pixels decides its picture, and a changing number moves its glyphs.
    const int shifts = _pixelExact && density == _density ? static_cast<int>(GlyphPositionsPerPixel) : 1;
    // The steps must match those in `GlyphKey`, or a changed picture could pass for one already
    // made. Only the number of glyphs is compared, so a caller that swaps them must clear `made`.
    const GlyphsMade offer{
        &_cache,
        _cache.LetGo(),
        {face.Id(), Quantized(size * density, 4), Quantized(spread * density, 8), static_cast<std::uint32_t>(shifts)},
        glyphs.size()};
    if (made == offer) {
        return;
    }
    // Stays empty through the early returns below, so the next call searches again.
    made.reset();
    for (const std::uint32_t glyph : glyphs) {
        for (int step = 0; step < shifts; ++step) {
            if (!_cache.TakesAhead()) {
                return;
            }
            const float shift = static_cast<float>(step) / GlyphPositionsPerPixel;
            const PictureCache::Key key = GlyphKey(face, glyph, size * density, spread * density, shift);
            if (_cache.WantsAhead(key)) {
                // This runs in the cache's `EndFrame`, after this call has returned, so the
                // numbers are copied and only the face is held by reference.
                _cache.Ahead(key, [&face, glyph, pixels = size * density, spread = spread * density, shift](
                                      Vec2& origin) { return MakeGlyph(face, glyph, pixels, spread, shift, origin); });
                return;
            }
        }
    }
    // Reached only when each picture has been made or refused.
    made = offer;
}

float Painter::GlyphDensity(float size) const {
    // At density 2, a size of 1000 would need 2000 pixels, so its density drops to 0.64; a size of
    // 100 keeps 2.
    return std::min(_density, LargestGlyphPixels / size);
}

// `Glyph` and `GlyphsAhead` both build their keys here, so that a picture made ahead is found when
// drawn. Rounding the shift to thirds absorbs the small differences between their ways of
// computing it.
PictureCache::Key Painter::GlyphKey(const FontFace& face, std::uint32_t glyph, float pixels, float spread,
                                    float shift) {
    return {GlyphKind,
            face.Id(),
            glyph,
            Quantized(pixels, 4),
            Quantized(spread, 8),
            Quantized(shift, GlyphPositionsPerPixel)};
}

} // namespace kestrel::engine
