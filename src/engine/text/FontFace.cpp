/*
 * Opens a font from memory, shapes text with HarfBuzz and draws glyphs with FreeType. Shape yields
 * glyph indices with measures in ems, independent of size; Rasterize takes such an index and a
 * pixel size and yields a coverage bitmap, thickened on request. Both libraries read the one byte
 * buffer in Handles. Rasterize resizes the shared FreeType face although it is const, so calls on
 * one face must not overlap.
 */
#include "engine/text/FontFace.h"

#include "engine/base/Exception.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include <hb.h>

#include <algorithm>
#include <atomic>

namespace kestrel::engine {
namespace {

constexpr float FixedOne = 64;

// FreeType's 26.6 fixed point counts in 64ths of a pixel: 1.5 pixels become 96, and less than
// 1/128 of a pixel becomes 0.
FT_Pos Fixed(float pixels) {
    return std::lround(pixels * FixedOne);
}

std::uint32_t NextFaceId() {
    static std::atomic<std::uint32_t> next = 1;
    return next++;
}

GlyphBitmap Render(FT_Glyph glyph, float shift) {
    FT_Vector origin{Fixed(shift), 0};
    GlyphBitmap result;
    FT_Glyph drawn = glyph;
    // Since the destroy flag is false, success puts a new glyph in `drawn`, freed below, and
    // `glyph` stays the caller's. A glyph that is a bitmap already comes back unchanged, so there
    // is nothing to free.
    if (FT_Glyph_To_Bitmap(&drawn, FT_RENDER_MODE_NORMAL, &origin, false) != 0 || drawn == glyph) {
        return result;
    }
    const auto* placed = reinterpret_cast<FT_BitmapGlyph>(drawn);
    const FT_Bitmap& bitmap = placed->bitmap;
    result = {static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), placed->left, placed->top, {}};
    for (int row = 0; row < result.Height; ++row) {
        // Rows lie `pitch` bytes apart, which may exceed the width; the padding is not copied.
        const unsigned char* start = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        result.Coverage.insert(result.Coverage.end(), start, start + result.Width);
    }
    FT_Done_Glyph(drawn);
    return result;
}

void AddCoverage(GlyphBitmap& onto, const GlyphBitmap& from) {
    for (int row = 0; row < from.Height; ++row) {
        for (int column = 0; column < from.Width; ++column) {
            // Left counts rightwards from the origin and Top upwards from the baseline, hence the
            // opposite signs. With `onto` at Left -1, Top 11 and `from` at Left 1, Top 9, the
            // first pixel of `from` lands at x 2, y 2.
            const int x = column + from.Left - onto.Left;
            const int y = row + onto.Top - from.Top;
            if (x >= 0 && x < onto.Width && y >= 0 && y < onto.Height) {
                std::uint8_t& value = onto.Coverage[y * onto.Width + x];
                value = static_cast<std::uint8_t>(std::min(255, value + from.Coverage[row * from.Width + column]));
            }
        }
    }
}

} // namespace

struct FontFace::Handles {
    std::string Bytes;
    FT_Library Library = nullptr;
    FT_Face Face = nullptr;
    hb_font_t* Shaper = nullptr;

    // FT_Done_FreeType also closes the face. Bytes is a member and so dies after this body, when
    // neither library can still read it. This also cleans up when the FontFace constructor throws.
    ~Handles() {
        hb_font_destroy(Shaper);
        FT_Done_FreeType(Library);
    }
};

FontFace::FontFace(std::string bytes, const std::string& name)
    : _handles(std::make_unique<Handles>()), _id(NextFaceId()) {
    Handles& handles = *_handles;
    handles.Bytes = std::move(bytes);
    const auto* data = reinterpret_cast<const FT_Byte*>(handles.Bytes.data());
    const auto size = static_cast<unsigned>(handles.Bytes.size());
    if (FT_Init_FreeType(&handles.Library) != 0 ||
        FT_New_Memory_Face(handles.Library, data, size, 0, &handles.Face) != 0 || !FT_IS_SCALABLE(handles.Face)) {
        throw Exception(name + " is not a scalable font");
    }
    // The blob borrows the bytes without a copy. The font keeps the face alive and the face keeps
    // the blob, so both local references can be dropped.
    hb_blob_t* blob = hb_blob_create(handles.Bytes.data(), size, HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    handles.Shaper = hb_font_create(face);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    // Without the check, a font that lacks 'H' would be measured by its missing-glyph shape.
    if (Has('H') && FT_Load_Char(handles.Face, 'H', FT_LOAD_NO_SCALE) == 0) {
        _capHeight = static_cast<float>(handles.Face->glyph->metrics.horiBearingY) / handles.Face->units_per_EM;
    }
}

FontFace::~FontFace() = default;

bool FontFace::Has(char32_t code) const {
    return FT_Get_Char_Index(_handles->Face, code) != 0;
}

std::vector<ShapedGlyph> FontFace::Shape(std::span<const char32_t> text, bool rightToLeft) const {
    const std::unique_ptr<hb_buffer_t, void (*)(hb_buffer_t*)> buffer(hb_buffer_create(), hb_buffer_destroy);
    const int length = static_cast<int>(text.size());
    hb_buffer_add_utf32(buffer.get(), reinterpret_cast<const std::uint32_t*>(text.data()), length, 0, length);
    hb_buffer_set_direction(buffer.get(), rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_guess_segment_properties(buffer.get());
    // Thick outlines and letter spacing make "fi" look like a mistake.
    const hb_feature_t noLigatures{HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
    hb_shape(_handles->Shaper, buffer.get(), &noLigatures, 1);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), nullptr);
    const float perEm = _handles->Face->units_per_EM;
    std::vector<ShapedGlyph> glyphs;
    for (unsigned i = 0; i < count; ++i) {
        // After shaping, `codepoint` holds a glyph index and `cluster` an index into `text`.
        // Positions are in font units: an advance of 1024 at 2048 units per em is 0.5.
        glyphs.push_back({infos[i].codepoint, static_cast<int>(infos[i].cluster),
                          static_cast<float>(positions[i].x_advance) / perEm,
                          Vec2(positions[i].x_offset, positions[i].y_offset) / perEm});
    }
    // HarfBuzz returns right-to-left runs from left to right; reversing them restores the order of
    // the text.
    if (rightToLeft) {
        std::ranges::reverse(glyphs);
    }
    return glyphs;
}

GlyphBitmap FontFace::Rasterize(std::uint32_t glyph, float pixels, float spread, float shift) const {
    FT_Face face = _handles->Face;
    FT_Glyph outline = nullptr;
    // At 72 dpi a point is a pixel, so `pixels` is the em size. Embedded bitmaps are refused
    // because the stroker needs an outline.
    if (FT_Set_Char_Size(face, 0, Fixed(pixels), 72, 72) != 0 ||
        FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        FT_Get_Glyph(face->glyph, &outline) != 0) {
        return {};
    }
    GlyphBitmap result = Render(outline, shift);
    if (Fixed(spread) > 0 && result.Width > 0) {
        // The body is added to the stroke: the stroke's outer border alone turns small counters inside out.
        FT_Stroker stroker = nullptr;
        FT_Stroker_New(_handles->Library, &stroker);
        FT_Stroker_Set(stroker, Fixed(spread), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
        // On success this frees the old outline and puts the stroked one in its place, so the body
        // had to be rendered before. On failure the plain body is returned.
        if (FT_Glyph_Stroke(&outline, stroker, true) == 0) {
            GlyphBitmap stroke = Render(outline, shift);
            AddCoverage(stroke, result);
            result = std::move(stroke);
        }
        FT_Stroker_Done(stroker);
    }
    FT_Done_Glyph(outline);
    return result;
}

} // namespace kestrel::engine
