#include "engine/canvas/drawing/Bitmaps.h"

#include "engine/canvas/Box2.h"

#include <cstring>
#include <utility>

namespace kestrel::engine {
namespace {

Vec4 Premultiplied(const Color& color) {
    return {color.Rgb() * color.A, color.A};
}

void Store(Bitmap& bitmap, int x, int y, Vec3 rgb, float alpha) {
    const Vec4 value = glm::clamp(Vec4(rgb, alpha), 0.0f, 1.0f) * 255.0f + 0.5f;
    for (int channel = 0; channel < 4; ++channel) {
        bitmap.At(x, y)[channel] = static_cast<std::uint8_t>(value[channel]);
    }
}

/// How much of the pixel at `point` lies in the rounded box.
float Coverage(Vec2 point, const Box2& box, float radius) {
    const Vec2 half = box.Size() / 2.0f;
    radius = std::clamp(radius, 0.0f, std::max(0.0f, std::min(half.x, half.y)));
    const Vec2 corner = glm::abs(point - box.Center()) - half + radius;
    const float distance = glm::length(glm::max(corner, 0.0f)) + std::min(std::max(corner.x, corner.y), 0.0f) - radius;
    return Clamp01(0.5f - distance);
}

/// Four floats that the compiler keeps in one register. An operation on them does in each what the same operation on
/// a Vec4 does in each of its fields, to the same bits, in one instruction for all four, where a Vec4 here takes one
/// for each: the start's first frame shrinks its logo and its backdrop's skylines.
using Lanes = float __attribute__((ext_vector_type(4)));
using ByteLanes = std::uint8_t __attribute__((ext_vector_type(4)));
using IntLanes = std::int32_t __attribute__((ext_vector_type(4)));

/// The pixel's colour with an alpha of 255, times its own alpha and `weight`.
Lanes Weighed(const std::uint8_t* pixel, float weight) {
    ByteLanes bytes;
    std::memcpy(&bytes, pixel, sizeof(bytes));
    Lanes lanes = __builtin_convertvector(bytes, Lanes);
    const float alpha = lanes.w;
    lanes.w = 255;
    return lanes * (alpha * weight);
}

/// Stores as `Store` above does, to the same bytes.
void Store(std::uint8_t* pixel, Lanes rgba) {
    const Lanes value = __builtin_elementwise_min(__builtin_elementwise_max(rgba, Lanes(0)), Lanes(1)) * 255.0f + 0.5f;
    const ByteLanes bytes = __builtin_convertvector(__builtin_convertvector(value, IntLanes), ByteLanes);
    std::memcpy(pixel, &bytes, sizeof(bytes));
}

/// Calls `add` with each of `from` cells that cell `index` of `to` covers, and the share that it has in it.
void ForEachCovered(int index, int from, int to, const std::invocable<int, float> auto& add) {
    const float span = static_cast<float>(from) / static_cast<float>(to);
    const float begin = static_cast<float>(index) * span;
    const float end = begin + span;
    for (int at = static_cast<int>(begin); at < from && static_cast<float>(at) < end; ++at) {
        add(at, (std::min<float>(end, at + 1) - std::max<float>(begin, at)) / span);
    }
}

} // namespace

Bitmap DrawPanel(const PanelShape& shape) {
    // Rows count from the top here.
    const Box2 outer{{0, 0}, Vec2(shape.Width, shape.Height)};
    const Box2 inner = outer.Grown(-shape.Outline);
    const float radius = shape.Radius - shape.Outline;
    const Box2 face{inner.Min + Vec2(0, std::max(0.0f, -shape.Lip)), inner.Max - Vec2(0, std::max(0.0f, shape.Lip))};
    const float rim = std::max(1.0f, shape.Outline * 0.8f);
    const Box2 belowRim{face.Min + Vec2(0, rim), face.Max + Vec2(0, radius + rim)};
    const Box2 sheen{face.Min, {face.Max.x, face.Center().y}};
    const Vec4 white = Vec4(shape.Fill.A);
    const Vec3 edge = shape.Outline > 0 ? shape.OutlineColor.Rgb() : shape.Fill.Rgb();

    Bitmap bitmap(shape.Width, shape.Height);
    for (int y = 0; y < shape.Height; ++y) {
        for (int x = 0; x < shape.Width; ++x) {
            const Vec2 point = Vec2(x, y) + 0.5f;
            float light = 0.5f * (1 - Coverage(point, belowRim, radius));
            if (shape.WholeHeight) {
                light += 0.16f * Clamp01(sheen.Max.y - point.y + 0.5f);
                light += 0.1f * (1 - InverseLerp(face.Min.y, face.Max.y, point.y));
            }
            const float inOuter = Coverage(point, outer, shape.Radius);
            const float inInner = std::min(inOuter, Coverage(point, inner, radius));
            const float inFace = std::min(inInner, Coverage(point, face, radius));
            const Vec4 color = Lerp(Premultiplied(shape.Fill), white, light * shape.Gloss) * inFace +
                               Premultiplied(shape.LipColor) * (inInner - inFace) +
                               Premultiplied(shape.OutlineColor) * (inOuter - inInner);
            Store(bitmap, x, y, color.a > 0 ? Vec3(color) / color.a : edge, color.a);
        }
    }
    return bitmap;
}

Bitmap DrawGlyph(const GlyphBitmap& glyph) {
    if (glyph.Coverage.empty()) {
        return {};
    }
    Bitmap bitmap(glyph.Width + 2, glyph.Height + 2);
    for (int y = 0; y < bitmap.Height; ++y) {
        for (int x = 0; x < bitmap.Width; ++x) {
            const bool inside = x > 0 && y > 0 && x <= glyph.Width && y <= glyph.Height;
            std::fill_n(bitmap.At(x, y), 3, 255);
            bitmap.At(x, y)[3] = inside ? glyph.Coverage[(y - 1) * glyph.Width + x - 1] : 0;
        }
    }
    return bitmap;
}

Bitmap Shrink(const Bitmap& source, int width, int height) {
    // The columns that each new column covers are the same in every row, so they are worked out once.
    struct Cell {
        int Index;
        float Share;
    };
    std::vector<Cell> cells;
    std::vector<std::size_t> firstCell;
    firstCell.reserve(static_cast<std::size_t>(width) + 1);
    for (int x = 0; x < width; ++x) {
        firstCell.push_back(cells.size());
        ForEachCovered(x, source.Width, width, [&](int sourceX, float share) { cells.push_back({sourceX, share}); });
    }
    firstCell.push_back(cells.size());

    // The first row that a new row covers sets the sums, rather than add to sums set to zero: a sum and zero add up
    // to the sum.
    Bitmap bitmap(width, height);
    std::vector<Lanes> row(source.Width);
    for (int y = 0; y < height; ++y) {
        bool first = true;
        ForEachCovered(y, source.Height, height, [&](int sourceY, float share) {
            const float weight = share / (255 * 255);
            const std::uint8_t* pixel = source.At(0, sourceY);
            if (std::exchange(first, false)) {
                for (Lanes& sum : row) {
                    sum = Weighed(pixel, weight);
                    pixel += 4;
                }
                return;
            }
            for (Lanes& sum : row) {
                sum += Weighed(pixel, weight);
                pixel += 4;
            }
        });
        for (int x = 0; x < width; ++x) {
            Lanes color = 0;
            for (std::size_t cell = firstCell[x]; cell < firstCell[x + 1]; ++cell) {
                color += row[cells[cell].Index] * cells[cell].Share;
            }
            // A clear pixel stays as the new picture starts.
            if (color.w > 0) {
                Store(bitmap.At(x, y), color / Lanes{color.w, color.w, color.w, 1});
            }
        }
    }
    return bitmap;
}

} // namespace kestrel::engine
