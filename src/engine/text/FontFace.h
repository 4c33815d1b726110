#pragma once

#include "engine/base/Math.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kestrel::engine {

/// A glyph placed by shaping; all lengths are in ems.
struct ShapedGlyph {
    std::uint32_t Glyph = 0;
    int Cluster = 0; ///< Index of its first character in the shaped text.
    float Advance = 0;
    Vec2 Offset{0};
};

/// Coverage of one glyph, rows from the top. `Left` and `Top` place it relative to the pen, y up.
struct GlyphBitmap {
    int Width = 0;
    int Height = 0;
    int Left = 0;
    int Top = 0;
    std::vector<std::uint8_t> Coverage;
};

/// One font file. Shapes are unhinted, so a layout is the same at every pixel size.
class FontFace {
public:
    /// Throws when the bytes are no font; `name` is for that message.
    FontFace(std::string bytes, const std::string& name);
    ~FontFace();

    /// Never repeats within a process, so it can key a cache that outlives the face.
    [[nodiscard]] std::uint32_t Id() const { return _id; }
    [[nodiscard]] bool Has(char32_t code) const;
    /// Height of a capital letter, in ems.
    [[nodiscard]] float CapHeight() const { return _capHeight; }

    /// The glyphs in reading order, whichever way the text runs.
    [[nodiscard]] std::vector<ShapedGlyph> Shape(std::span<const char32_t> text, bool rightToLeft) const;

    /// Draws a glyph `pixels` to the em, grown by `spread` pixels on every side and moved right by `shift` pixels.
    [[nodiscard]] GlyphBitmap Rasterize(std::uint32_t glyph, float pixels, float spread, float shift) const;

private:
    struct Handles;
    std::unique_ptr<Handles> _handles;
    std::uint32_t _id;
    float _capHeight = 0.7f;
};

} // namespace kestrel::engine
