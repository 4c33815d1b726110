/*
 * Turns tagged text into placed glyphs and paints them, doing each stage again only when its
 * inputs have changed. Shape parses the text and builds the layout, Arrange fits that layout to a
 * rectangle, and Paint draws the result in layers. Fields are public and change without notice, so
 * each stage compares the values it last used with the present ones. Caret and link queries go
 * through Arrange too, and so agree with what is drawn.
 */
#include "engine/canvas/graphics/Label.h"

#include "engine/assets/Assets.h"
#include "engine/base/Strings.h"
#include "engine/canvas/drawing/Painter.h"

namespace kestrel::engine {
namespace {

std::shared_ptr<Sprite> InlineGlyph(const std::string& name) {
    return PerGame<Assets>().Load<SpriteAtlas>(SpriteAtlas::InlineGlyphsAddress)->GetSprite(name);
}

} // namespace

void Label::SetText(std::string_view text) {
    if (text != _text) {
        _text = text;
        _shaped = false;
    }
}

std::string Label::PlainText() {
    return RichText::Parse(_text, Rich).Plain();
}

void Label::Shape() {
    // Collected on every call, since comparing with the faces of the last shaping is what reveals
    // a changed font.
    PerGame<FontLibrary>().CollectFaces(Font.get(), _latestFaces);
    if (_shaped && _shapedRich == Rich && _shapedRightToLeft == RightToLeft && _latestFaces == _faces) {
        return;
    }
    _faces = _latestFaces;
    RichText text = RichText::Parse(_text, Rich);
    _sprites.clear();
    std::ranges::transform(text.SpriteNames, std::back_inserter(_sprites), InlineGlyph);
    // The callback gives a sprite's width relative to its height, and 0 for a name that the atlas
    // lacks.
    _layout = TextLayout(std::move(text), _faces, RightToLeft, [](const std::string& name) {
        const auto sprite = InlineGlyph(name);
        return sprite ? sprite->Size.x / sprite->Size.y : 0;
    });
    _shaped = true;
    _shapedRich = Rich;
    _shapedRightToLeft = RightToLeft;
    // Both caches were measured on the layout just replaced.
    _arranged.reset();
    _preferred = {};
}

TextFormat Label::FormatFor(float width) const {
    // Mirrors only the horizontal part: 0 becomes 1, and the centre's 0.5 stays.
    const float align = AnchorPoint(Align).x;
    return {Size, width, Wrap, RightToLeft ? 1 - align : align, LineHeight, Tracking};
}

Vec2 Label::PreferredSize(float width) {
    Shape();
    const TextFormat format = FormatFor(Wrap ? width : Infinity);
    // Bounded and unbounded answers have a slot each, so that asking for them in turn does not
    // measure the text again every time.
    auto& known = _preferred[std::isfinite(format.Width) ? 1 : 0];
    if (!known || known->first != format) {
        known = {format, _layout.Arrange(format).Size};
    }
    return known->second;
}

const Label::Arranged& Label::Arrange(Vec2 size) {
    Shape();
    TextFormat format = FormatFor(size.x);
    if (!_arranged || _arranged->Format != format || _arranged->Height != size.y || _arranged->MinSize != MinSize) {
        // The format is stored with the full size, before the fitted one replaces it below;
        // otherwise a shrunken text would never match on the next call and would be fitted again
        // each time.
        _arranged = {format, size.y, MinSize};
        format.Size = MinSize > 0 ? _layout.BestFit(format, size.y, MinSize) : Size;
        _arranged->FittedSize = format.Size;
        _arranged->Block = _layout.Arrange(format);
    }
    return *_arranged;
}

float Label::FittedSize() {
    return Arrange(LocalRectOf(Object()).Size()).FittedSize;
}

// The horizontal alignment is already in the format, so only the height is shared out here: a
// block 40 high in a rectangle 100 high, with an anchor of 0.5, starts 30 below the top.
Vec2 Label::Origin(const Box2& rect, const TextBlock& block) const {
    return {rect.Min.x, rect.Max.y - (rect.Height() - block.Size.y) * (1 - AnchorPoint(Align).y)};
}

std::vector<float> Label::CaretStops() {
    const Box2 rect = LocalRectOf(Object());
    TextFormat format = FormatFor(rect.Width());
    format.Size = Arrange(rect.Size()).FittedSize;
    std::vector<float> stops = _layout.CaretStops(format);
    // The last stop is the width of the line: 60 in a rectangle 100 wide, aligned at 0.5, moves
    // every stop by 20 from the left edge.
    const float shift = rect.Min.x + (rect.Width() - stops.back()) * format.Align;
    for (float& stop : stops) {
        stop += shift;
    }
    return stops;
}

std::optional<TextLink> Label::LinkAt(Vec2 pixel) {
    const Box2 rect = LocalRectOf(Object());
    const TextBlock& block = Arrange(rect.Size()).Block;
    // Glyph pens count from the block's top left, so the pixel is brought into that space.
    const Vec2 point = ToScreenOf(Object()).Unmap(pixel) - Origin(rect, block);
    for (const PlacedGlyph& glyph : block.Glyphs) {
        const int link = _layout.Text().Styles[glyph.Style].Link;
        // A cell reaches below the baseline as well, so that the tails of letters also answer.
        const Box2 cell{glyph.Pen - Vec2(0, 0.35f * glyph.Size), glyph.Pen + Vec2(glyph.Advance, glyph.Size)};
        if (link >= 0 && cell.Contains(point)) {
            return _layout.Text().Links[link];
        }
    }
    return std::nullopt;
}

void Label::Paint(Painter& painter, const Box2& rect) {
    if (_text.empty()) {
        return;
    }
    const Arranged& arranged = Arrange(rect.Size());
    const Vec2 origin = Origin(rect, arranged.Block);
    // Three layers fade more slowly than one, and a dark outline would show through its own letters.
    const float fade = Tint.A * painter.Place().Alpha;
    // With a tint alpha of 0.5 and a place alpha of 1, the outline keeps 0.5 * 0.5 * 0.5 = 0.125
    // of its own alpha.
    const Color outline = OutlineColor.WithAlpha(OutlineColor.A * Tint.A * fade * fade);
    // Drawn from back to front: shadow, outline, then the letters themselves.
    if (Shadow > 0) {
        PaintGlyphs(painter, arranged.Block, origin - Vec2(0, Shadow * arranged.FittedSize), Outline, outline);
    }
    if (Outline > 0) {
        PaintGlyphs(painter, arranged.Block, origin, Outline, outline);
    }
    PaintGlyphs(painter, arranged.Block, origin, 0, std::nullopt);
    if (!Ahead.empty()) {
        OfferAhead(painter, arranged.Block);
    }
}

void Label::OfferAhead(Painter& painter, const TextBlock& block) {
    // Inline sprites have no face, so the first real letter decides the face, size and weight.
    const auto first = std::ranges::find_if(block.Glyphs, [](const PlacedGlyph& glyph) { return glyph.Face; });
    if (first == block.Glyphs.end()) {
        return;
    }
    // Glyph numbers belong to one face, so another face discards them along with the record of
    // what was made.
    if (first->Face != std::exchange(_aheadFace, first->Face)) {
        _aheadGlyphs.clear();
        _aheadMade = {};
        for (const ShapedGlyph& shaped : first->Face->Shape(Strings::ToUtf32(Ahead), false)) {
            _aheadGlyphs.push_back(shaped.Glyph);
        }
    }
    if (Shadow > 0 || Outline > 0) {
        painter.GlyphsAhead(*first->Face, _aheadGlyphs, first->Size, (first->Weight + Outline) * first->Size,
                            _aheadMade[0]);
    }
    painter.GlyphsAhead(*first->Face, _aheadGlyphs, first->Size, first->Weight * first->Size, _aheadMade[1]);
}

// A given colour means a backing layer of letters only; without one, inline sprites and underlines
// are drawn too, in the last pass.
void Label::PaintGlyphs(Painter& painter, const TextBlock& block, Vec2 origin, float spread,
                        std::optional<Color> color) const {
    for (const PlacedGlyph& glyph : block.Glyphs) {
        const TextStyle& style = _layout.Text().Styles[glyph.Style];
        const Color own = style.Tint ? style.Tint->WithAlpha(style.Tint->A * Tint.A) : Tint;
        const Vec2 pen = origin + glyph.Pen;
        if (glyph.Face) {
            painter.Glyph(*glyph.Face, glyph.Glyph, pen, glyph.Size, (glyph.Weight + spread) * glyph.Size,
                          color.value_or(own));
        } else if (const auto& sprite = _sprites[glyph.Sprite]; sprite && !color) {
            // Scales the sprite to a fixed height in ems and keeps its proportions.
            const Vec2 half = sprite->Size / sprite->Size.y * (TextLayout::SpriteHeight * glyph.Size / 2);
            // Centres the sprite on half the height of the capitals, after half of its gap.
            const Vec2 middle =
                pen + Vec2(half.x + TextLayout::SpriteGap * glyph.Size / 2, _layout.CapHeight() * glyph.Size / 2);
            const Box2 box = painter.Snapped({middle - half, middle + half});
            painter.Quad(painter.SpritePicture(*sprite, box.Size()), box, Color::White.WithAlpha(Tint.A));
        }
        if (style.Underline && !color) {
            // At size 100 the line lies from 13 to 20 below the baseline, and spans the full
            // advance so that neighbours join up.
            const Box2 line{pen - Vec2(0, 0.2f * glyph.Size), pen + Vec2(glyph.Advance, -0.13f * glyph.Size)};
            painter.Quad(painter.WhitePicture(), line, own);
        }
    }
}

void Label::Check() const {
    for (const std::string& name : RichText::Parse(_text, Rich).SpriteNames) {
        if (!InlineGlyph(name)) {
            throw ContentException(
                fmt::format("{} has no sprite {}", SpriteAtlas::InlineGlyphsAddress, Strings::Quote(name)));
        }
    }
}

} // namespace kestrel::engine
