#pragma once

#include "engine/text/FontFace.h"
#include "engine/text/RichText.h"

#include <functional>
#include <limits>

namespace kestrel::engine {

/// A face to draw with, and how much its strokes are thickened, in ems on each side.
struct WeightedFace {
    std::shared_ptr<const FontFace> Face;
    float Weight = 0;

    bool operator==(const WeightedFace&) const = default;
};

struct TextFormat {
    float Size = 56;
    float Width = std::numeric_limits<float>::infinity();
    bool Wrap = false;
    float Align = 0;         ///< 0 left, 0.5 centre, 1 right.
    float LineHeight = 1.2f; ///< In ems.
    float Tracking = 0;      ///< Extra ems after each letter.

    bool operator==(const TextFormat&) const = default;
};

/// A glyph or an inline sprite in its place: x from the left edge, y up from the top edge (so below zero).
struct PlacedGlyph {
    const FontFace* Face = nullptr; ///< Null for a sprite.
    std::uint32_t Glyph = 0;
    int Sprite = -1;
    int Style = 0;
    Vec2 Pen{0}; ///< On the baseline.
    float Advance = 0;
    float Size = 0;
    float Weight = 0;
};

struct TextBlock {
    std::vector<PlacedGlyph> Glyphs;
    Vec2 Size{0};
    int Lines = 0;
    bool BrokeWord = false; ///< A word was wider than a line.
};

/// Text that has been given fonts, direction and glyphs once, and can then be set at any size and width cheaply.
/// Text is always in reading order; Arabic that already holds its joined letter forms is left as it is.
class TextLayout {
public:
    /// Height of an inline sprite and the room around it, in ems.
    static constexpr float SpriteHeight = 1.1f;
    static constexpr float SpriteGap = 0.08f;

    TextLayout() = default;
    /// Each character takes the first of `faces` that has it. `spriteAspect` gives a sprite's width over its height.
    TextLayout(RichText text, std::vector<WeightedFace> faces, bool rightToLeft,
               const std::function<float(const std::string&)>& spriteAspect);

    [[nodiscard]] const RichText& Text() const { return _text; }
    [[nodiscard]] float CapHeight() const { return _faces.empty() ? 0 : _faces.front().Face->CapHeight(); }
    [[nodiscard]] TextBlock Arrange(const TextFormat& format) const;

    /// Where a caret stands before each atom of one line and after the last, from its left edge; an atom drawn as
    /// part of an earlier one, such as a mark, shares the next stop. For text in reading order from left to right.
    [[nodiscard]] std::vector<float> CaretStops(const TextFormat& format) const;

    /// The largest size from `smallest` to `format.Size` at which the text fits; `smallest` when none does.
    [[nodiscard]] float BestFit(TextFormat format, float height, float smallest) const;

private:
    struct Item {
        ShapedGlyph Shape; ///< Its cluster is an index into the atoms.
        int Face = -1;
        std::uint8_t Level = 0; ///< Odd when right to left.
    };
    struct Line {
        std::size_t End = 0;
        float Start = 0;
        bool BrokeWord = false;
    };

    [[nodiscard]] const TextAtom& AtomOf(const Item& item) const { return _text.Atoms[item.Shape.Cluster]; }
    [[nodiscard]] float SizeOf(const Item& item, const TextFormat& format) const;
    [[nodiscard]] float WeightOf(const Item& item) const;
    [[nodiscard]] float AdvanceOf(const Item& item, float x, const TextFormat& format) const;
    [[nodiscard]] Line BreakLine(std::size_t begin, const TextFormat& format) const;
    void PlaceLine(std::size_t begin, const Line& line, const TextFormat& format, TextBlock& block) const;

    RichText _text;
    std::vector<WeightedFace> _faces;
    std::vector<Item> _items;
};

} // namespace kestrel::engine
