#pragma once

#include "engine/canvas/drawing/Bitmaps.h"
#include "engine/canvas/drawing/PictureCache.h"
#include "engine/render/DrawList2D.h"

namespace kestrel::engine {

class Sprite;

/// Draws one graphic. Rectangles and lengths are in the graphic's own canvas units.
class Painter {
public:
    /// What the canvas knows of the graphic's place.
    struct Context {
        Affine2 ToScreen;
        Affine2 WorldToScreen;
        std::optional<Box2> Clip; ///< Pixels.
        float Alpha = 1;
        bool Grayscale = false;
        float Sunk = 0; ///< How much of a panel's lip its button has pressed away.
    };

    /// A colour for the top and one for the bottom.
    struct Shade {
        Color Top;
        Color Bottom;
        bool Additive = false;

        Shade(Color color) : Top(color), Bottom(color) {}
        Shade(Color top, Color bottom, bool additive) : Top(top), Bottom(bottom), Additive(additive) {}
    };

    Painter(DrawList2D& list, PictureCache& cache, const Context& context);

    [[nodiscard]] const Context& Place() const { return _context; }
    /// A painter with the same clip and alpha whose units are mapped to the screen by `toScreen`.
    [[nodiscard]] Painter In(const Affine2& toScreen) const;
    /// Also cuts what follows to this rectangle.
    void ClipTo(const Box2& rect);
    /// Pixels for each unit at which pictures are made. It moves in steps, so that a pulsing scale makes few of them.
    [[nodiscard]] float Density() const { return _density; }

    [[nodiscard]] Picture WhitePicture();
    [[nodiscard]] Picture SpritePicture(const Sprite& sprite, Vec2 size);
    [[nodiscard]] Picture PanelPicture(const PanelShape& shape);

    /// Moves the edges onto whole pixels, unless the graphic is turned or scaled.
    [[nodiscard]] Box2 Snapped(const Box2& rect) const;
    void Quad(const Picture& picture, const Box2& rect, const Shade& shade);
    /// `border` (left, top, right, bottom) is in units and `sourceBorder` in the picture's pixels.
    void Sliced(const Picture& picture, const Box2& rect, Vec4 border, Vec4 sourceBorder, const Shade& shade);
    /// The share of the picture that a hand going clockwise from the top has passed.
    void Sector(const Picture& picture, const Box2& rect, float share, const Shade& shade);
    /// `spread` thickens the glyph on every side.
    void Glyph(const FontFace& face, std::uint32_t glyph, Vec2 pen, float size, float spread, const Color& color);
    /// An offer of `GlyphsAhead` that found none of its pictures left to make.
    struct GlyphsMade {
        const PictureCache* Cache = nullptr;
        std::uint64_t LetGo = 0;
        std::array<std::uint32_t, 4> Offer{}; ///< The face, the size, the spread and the places between pixels.
        std::size_t Glyphs = 0;

        bool operator==(const GlyphsMade&) const = default;
    };
    /// Offers the cache the pictures that `Glyph` would make for these glyphs of this size wherever they fall, for it
    /// to make ahead (see `PictureCache::Ahead`). `face` must last until the frame's pictures are drawn. `made`, kept
    /// by the caller for the same glyphs, spares the offer its look at every picture once none is left to make, until
    /// the cache lets pictures go or the offer changes.
    void GlyphsAhead(const FontFace& face, std::span<const std::uint32_t> glyphs, float size, float spread,
                     std::optional<GlyphsMade>& made);

private:
    /// Pixels for each unit at which a glyph of this size is made: a large one is capped.
    [[nodiscard]] float GlyphDensity(float size) const;
    /// `pixels` and `spread` at the glyph's density; `shift` of a pixel to the right.
    [[nodiscard]] static PictureCache::Key GlyphKey(const FontFace& face, std::uint32_t glyph, float pixels,
                                                    float spread, float shift);
    [[nodiscard]] DrawState2D StateFor(const Picture& picture, const Shade& shade) const;
    /// The least alpha of a plain colour, and 0 for any other picture.
    [[nodiscard]] float PlainAlpha(const Picture& picture, const DrawState2D& state, std::span<const Vertex2D> corners);
    [[nodiscard]] Vertex2D VertexAt(const Picture& picture, const Box2& rect, Vec2 fraction, const Shade& shade) const;

    DrawList2D& _list;
    PictureCache& _cache;
    Context _context;
    float _density = 1;
    bool _pixelExact = false;
};

} // namespace kestrel::engine
