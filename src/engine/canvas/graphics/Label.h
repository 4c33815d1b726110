#pragma once

#include "engine/canvas/drawing/Painter.h"
#include "engine/canvas/graphics/Graphic.h"
#include "engine/canvas/graphics/Sprite.h"
#include "engine/canvas/layout/UIRect.h"
#include "engine/text/Font.h"

namespace kestrel::engine {

/// Text in a rectangle. See `RichText` for the tags.
class Label : public Graphic {
public:
    std::shared_ptr<engine::Font> Font; ///< Null is the default font.
    float Size = 56;
    /// Best fit: above 0, the text shrinks as far as this size to stay inside the rectangle.
    float MinSize = 0;
    UIAnchor Align = UIAnchor::Center;
    bool Wrap = false;
    bool Rich = true;
    bool RightToLeft = false; ///< The direction of paragraphs; it also mirrors `Align`.
    float LineHeight = 1.2f;  ///< This and the next three are in ems.
    float Tracking = 0;
    float Outline = 0;
    float Shadow = 0; ///< How far a copy of the outline drops.
    Color OutlineColor = Color::Black;
    /// Characters that the text is likely to show soon, such as the digits of a number that counts up: their glyphs,
    /// in the face, size and layers of the text's first, are made ahead in frames that make no other picture (see
    /// `PictureCache::Ahead`), so that the frame that changes the text need not make them.
    std::string Ahead;

    [[nodiscard]] const std::string& Text() const { return _text; }
    void SetText(std::string_view text);
    /// The text without its tags.
    [[nodiscard]] std::string PlainText();

    /// The room that the text needs at its full size; `width` matters only when it wraps.
    [[nodiscard]] Vec2 PreferredSize(float width = Infinity);
    /// The size at which the text is drawn in the object's present rectangle.
    [[nodiscard]] float FittedSize();
    /// For one line of text from left to right: where a caret stands before each character of `PlainText()` and
    /// after the last, in the object's own units.
    [[nodiscard]] std::vector<float> CaretStops();
    /// The link under a pixel.
    [[nodiscard]] std::optional<TextLink> LinkAt(Vec2 pixel);

    void Paint(Painter& painter, const Box2& rect) override;
    void Check() const override;

    KESTREL_FIELDS_AFTER(Graphic, _text, Font, Size, MinSize, Align, Wrap, Rich, RightToLeft, LineHeight, Tracking,
                         Outline, Shadow, OutlineColor, Ahead)

private:
    struct Arranged {
        TextFormat Format;
        float Height = 0;
        float MinSize = 0;
        float FittedSize = 0;
        TextBlock Block;
    };

    void Shape();
    [[nodiscard]] TextFormat FormatFor(float width) const;
    const Arranged& Arrange(Vec2 size);
    /// The top left of the text.
    [[nodiscard]] Vec2 Origin(const Box2& rect, const TextBlock& block) const;

    void PaintGlyphs(Painter& painter, const TextBlock& block, Vec2 origin, float spread,
                     std::optional<Color> color) const;
    void OfferAhead(Painter& painter, const TextBlock& block);

    std::string _text;
    bool _shaped = false;
    bool _shapedRich = true;
    bool _shapedRightToLeft = false;
    std::vector<WeightedFace> _faces;
    std::vector<WeightedFace> _latestFaces;
    std::vector<std::shared_ptr<Sprite>> _sprites;
    TextLayout _layout;
    std::optional<Arranged> _arranged;
    std::array<std::optional<std::pair<TextFormat, Vec2>>, 2> _preferred; ///< Unbounded, and at a width.
    const FontFace* _aheadFace = nullptr;
    std::vector<std::uint32_t> _aheadGlyphs;                      ///< Of `Ahead` in that face.
    std::array<std::optional<Painter::GlyphsMade>, 2> _aheadMade; ///< With the outline's spread, and without.
};

} // namespace kestrel::engine
