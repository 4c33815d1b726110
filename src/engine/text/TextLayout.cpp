/*
 * Turns rich text into shaped items once, then sets those items into lines at whatever size and
 * width is asked for. The constructor cuts the atoms into runs of one face and one direction and
 * stores the glyphs in reading order, with lengths in ems. `Arrange` alternates between finding
 * the end of a line and placing it, and visual order is worked out only there, line by line.
 * Breaking, placing and caret positions all measure through `AdvanceOf`, which depends on the pen
 * position, so items have to be walked with a running x.
 */
#include "engine/text/TextLayout.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <numeric>

namespace kestrel::engine {
namespace {

constexpr float BoldWeight = 0.016f;
constexpr float TabEms = 2;
// In the units of `Width`, so that a line which overshoots by rounding alone still counts as
// fitting.
constexpr float FitSlack = 0.01f;
// Text wholly below this code skips the bidirectional pass. Sprites and jumps have codes above it,
// so they take the full pass too.
constexpr char32_t FirstRightToLeftCode = 0x590;

bool IsGap(char32_t code) {
    return code == ' ' || code == '\n' || code == '\t';
}

bool AllowsBreakAfter(char32_t code) {
    const auto kind = u_getIntPropertyValue(static_cast<UChar32>(code), UCHAR_LINE_BREAK);
    return IsGap(code) || kind == U_LB_HYPHEN || kind == U_LB_IDEOGRAPHIC;
}

// Gives one embedding level for each atom, even for left to right and odd for right to left. If
// ICU reports an error the levels stay 0.
std::vector<std::uint8_t> DirectionLevels(const std::vector<TextAtom>& atoms, bool rightToLeft) {
    std::vector<std::uint8_t> levels(atoms.size());
    if (!rightToLeft && std::ranges::all_of(atoms, [](auto& atom) { return atom.Code < FirstRightToLeftCode; })) {
        return levels;
    }
    // One unit for each atom keeps the indices equal; characters beyond the basic plane count as neutral.
    std::u16string units;
    for (const TextAtom& atom : atoms) {
        units += static_cast<char16_t>(atom.Code > 0xFFFF ? TextAtom::SpriteCode : atom.Code);
    }
    UErrorCode status = U_ZERO_ERROR;
    // The ICU object keeps a pointer to `units`, so the string must stay unchanged until the
    // levels have been read.
    const std::unique_ptr<UBiDi, void (*)(UBiDi*)> bidi(ubidi_open(), ubidi_close);
    ubidi_setPara(bidi.get(), units.data(), static_cast<int>(units.size()), rightToLeft ? 1 : 0, nullptr, &status);
    for (std::size_t i = 0; U_SUCCESS(status) && i < levels.size(); ++i) {
        levels[i] = ubidi_getLevelAt(bidi.get(), static_cast<int>(i));
    }
    return levels;
}

/// The index of the face for a character, or -1 for what has no glyph.
int FaceFor(const TextAtom& atom, const std::vector<WeightedFace>& faces) {
    if (atom.Sprite >= 0 || atom.JumpTo >= 0 || atom.Code < ' ' || faces.empty()) {
        return -1;
    }
    const auto found = std::ranges::find_if(faces, [&](auto& face) { return face.Face->Has(atom.Code); });
    // A character that no face has is still shaped with the first face, not dropped.
    return found == faces.end() ? 0 : static_cast<int>(found - faces.begin());
}

} // namespace

TextLayout::TextLayout(RichText text, std::vector<WeightedFace> faces, bool rightToLeft,
                       const std::function<float(const std::string&)>& spriteAspect)
    : _text(std::move(text)), _faces(std::move(faces)) {
    const std::vector<TextAtom>& atoms = _text.Atoms;
    const std::vector<std::uint8_t> levels = DirectionLevels(atoms, rightToLeft);
    std::u32string run;
    for (std::size_t begin = 0, end = 0; begin < atoms.size(); begin = end) {
        const TextAtom& first = atoms[begin];
        const int face = FaceFor(first, _faces);
        end = begin + 1;
        if (face < 0) {
            // A sprite twice as wide as high takes 2 * 1.1 + 0.08 = 2.28 ems. Jumps and tabs get 0
            // here, because `AdvanceOf` works out theirs from the pen.
            const float advance =
                first.Sprite < 0 ? 0 : spriteAspect(_text.SpriteNames[first.Sprite]) * SpriteHeight + SpriteGap;
            _items.push_back({{.Cluster = static_cast<int>(begin), .Advance = advance}, face, levels[begin]});
            continue;
        }
        run.assign(1, first.Code);
        // Style is not compared, so a change of colour inside a word does not interrupt shaping. A
        // glyph made from several atoms takes the style of the atom its cluster names.
        while (end < atoms.size() && levels[end] == levels[begin] && FaceFor(atoms[end], _faces) == face) {
            run += atoms[end++].Code;
        }
        for (ShapedGlyph glyph : _faces[face].Face->Shape(run, levels[begin] % 2 == 1)) {
            glyph.Cluster += static_cast<int>(begin);
            _items.push_back({glyph, face, levels[begin]});
        }
    }
}

// A fixed size ignores `format.Size`, so `BestFit` cannot shrink text that has one.
float TextLayout::SizeOf(const Item& item, const TextFormat& format) const {
    const TextStyle& style = _text.Styles[AtomOf(item).Style];
    return style.FixedSize > 0 ? style.FixedSize : style.Scale * format.Size;
}

float TextLayout::WeightOf(const Item& item) const {
    return item.Face < 0 ? 0 : _faces[item.Face].Weight + (_text.Styles[AtomOf(item).Style].Bold ? BoldWeight : 0);
}

float TextLayout::AdvanceOf(const Item& item, float x, const TextFormat& format) const {
    const TextAtom& atom = AtomOf(item);
    if (atom.JumpTo >= 0) {
        // Never moves back: at size 40 a jump to 3 ems aims at 120, so a pen at 50 advances by 70
        // and a pen at 130 by 0.
        return std::max(0.0f, atom.JumpTo * format.Size - x);
    }
    if (atom.Code == '\t') {
        // With size 40 the stops are 80 apart, so a pen at 100 advances by 60 to 160. The lower
        // bound of 1 keeps `fmod` from dividing by zero at size 0.
        const float stop = std::max(1.0f, TabEms * format.Size);
        return stop - std::fmod(x, stop);
    }
    // Marks take no room, and right-to-left scripts join their letters, so neither is spaced out.
    const bool spaced = item.Shape.Advance > 0 && item.Level % 2 == 0;
    return (item.Shape.Advance + (spaced ? format.Tracking + WeightOf(item) : 0)) * SizeOf(item, format);
}

TextLayout::Line TextLayout::BreakLine(std::size_t begin, const TextFormat& format) const {
    Line line;
    // An indent of 0 times an infinite width would be NaN and spoil each later position.
    if (std::isfinite(format.Width)) {
        line.Start = _text.Styles[AtomOf(_items[begin]).Style].Indent * format.Width;
    }
    std::size_t lastBreak = begin;
    float x = line.Start;
    for (line.End = begin; line.End < _items.size(); ++line.End) {
        const char32_t code = AtomOf(_items[line.End]).Code;
        // The newline belongs to the line it ends, so one at the very end of the text opens no
        // further line.
        if (code == '\n') {
            ++line.End;
            break;
        }
        x += AdvanceOf(_items[line.End], x, format);
        // Gaps may hang over the edge. With width 100 and 25 for each character, `abc de` reaches
        // 125 at d and breaks after the space. Without an earlier break the line ends before the
        // overflowing item. The test against `begin` lets a line take at least one item, or
        // `Arrange` would never finish.
        if (format.Wrap && x > format.Width + FitSlack && !IsGap(code) && line.End > begin) {
            line.BrokeWord = lastBreak == begin;
            line.End = line.BrokeWord ? line.End : lastBreak;
            break;
        }
        if (AllowsBreakAfter(code)) {
            lastBreak = line.End + 1;
        }
    }
    return line;
}

void TextLayout::PlaceLine(std::size_t begin, const Line& line, const TextFormat& format, TextBlock& block) const {
    float size = 0;
    // Includes the trailing gaps and the newline, so an empty line still has a height.
    for (std::size_t i = begin; i < line.End; ++i) {
        size = std::max(size, SizeOf(_items[i], format));
    }
    std::size_t end = line.End;
    // Trimmed before measuring, so that trailing gaps count neither in the block's width nor in
    // the alignment.
    while (end > begin && IsGap(AtomOf(_items[end - 1]).Code)) {
        --end;
    }
    std::vector<UBiDiLevel> levels;
    for (std::size_t i = begin; i < end; ++i) {
        levels.push_back(_items[i].Level);
    }
    std::vector<std::int32_t> order(levels.size());
    // Fills `order` with the reading index for each visual place: levels 0, 1, 1, 0 give 0, 2, 1,
    // 3.
    ubidi_reorderVisual(levels.data(), static_cast<int>(levels.size()), order.data());

    // Capitals sit in the middle of their line, so that one word looks centred in its button.
    const float height = size * format.LineHeight;
    // `block.Size.y` is still the height of the lines above. For a first line of size 50, line
    // height 1.2 and cap height 0.7, the baseline is -(60 + 35) / 2 = -47.5, which leaves 12.5
    // above and below the capitals.
    const float baseline = -block.Size.y - (height + size * CapHeight()) / 2;
    const std::size_t firstGlyph = block.Glyphs.size();
    float x = line.Start;
    for (const std::int32_t index : order) {
        const Item& item = _items[begin + index];
        const TextAtom& atom = AtomOf(item);
        const float advance = AdvanceOf(item, x, format);
        const float itemSize = SizeOf(item, format);
        if (item.Face >= 0 || atom.Sprite >= 0) {
            block.Glyphs.push_back({item.Face < 0 ? nullptr : _faces[item.Face].Face.get(), item.Shape.Glyph,
                                    atom.Sprite, atom.Style, Vec2(x, baseline) + item.Shape.Offset * itemSize, advance,
                                    itemSize, WeightOf(item)});
        }
        x += advance;
    }
    if (std::isfinite(format.Width)) {
        for (std::size_t i = firstGlyph; i < block.Glyphs.size(); ++i) {
            // Shifts by a share of the free room: width 200, x 140 and `Align` 0.5 give 30.
            block.Glyphs[i].Pen.x += (format.Width - x) * format.Align;
        }
    }
    block.Size = Vec2(std::max(block.Size.x, x), block.Size.y + height);
    block.BrokeWord |= line.BrokeWord;
    ++block.Lines;
}

TextBlock TextLayout::Arrange(const TextFormat& format) const {
    TextBlock block;
    for (std::size_t begin = 0; begin < _items.size();) {
        const Line line = BreakLine(begin, format);
        PlaceLine(begin, line, format, block);
        begin = line.End;
    }
    return block;
}

std::vector<float> TextLayout::CaretStops(const TextFormat& format) const {
    std::vector<float> stops(_text.Atoms.size() + 1, -1.0f);
    float x = 0;
    for (const Item& item : _items) {
        float& stop = stops[item.Shape.Cluster];
        // When one atom has several glyphs, the first sets the stop.
        stop = stop < 0 ? x : stop;
        x += AdvanceOf(item, x, format);
    }
    stops.back() = x;
    // Runs backwards so that a row of atoms without a glyph of their own all take the next known
    // stop; the last entry is always set.
    for (std::size_t i = stops.size() - 1; i-- > 0;) {
        stops[i] = stops[i] < 0 ? stops[i + 1] : stops[i];
    }
    return stops;
}

float TextLayout::BestFit(TextFormat format, float height, float smallest) const {
    const auto fits = [&](float size) {
        format.Size = size;
        const TextBlock block = Arrange(format);
        // The empty leading above the first line and below the last may stick out.
        const float leading = std::max(0.0f, format.LineHeight - 1) * size;
        return !block.BrokeWord && block.Size.x <= format.Width + FitSlack &&
               block.Size.y - leading <= height + FitSlack;
    };
    float tooLarge = format.Size;
    if (smallest >= tooLarge || fits(tooLarge)) {
        return tooLarge;
    }
    float best = smallest;
    while (tooLarge - best > 1) {
        // `tooLarge` is known not to fit, and `best` fits or is still `smallest`. From 10 to 20
        // the tries might be 15 (fits), 17 (does not) and 16 (fits), giving 16. Stepping at least
        // 1 above `best` keeps a fractional `smallest` from stalling the search.
        const float middle = std::max(best + 1, std::floor((best + tooLarge) / 2));
        (fits(middle) ? best : tooLarge) = middle;
    }
    return best;
}

} // namespace kestrel::engine
