#include "engine/canvas/graphics/Panel.h"

#include "engine/canvas/drawing/Painter.h"

namespace kestrel::engine {
namespace {

/// Up to this height a panel is drawn whole and stretched only sideways.
constexpr float TallestWhole = 420;
constexpr int MiddlePixels = 2;

/// Darker and more saturated, which reads as shadow rather than as dirt.
Color Deeper(const Color& color) {
    const auto deepen = [](float channel, float keep) { return channel * (0.72f + 0.28f * channel) * keep; };
    return {deepen(color.R, 0.76f), deepen(color.G, 0.74f), deepen(color.B, 0.86f), color.A};
}

} // namespace

void Panel::Paint(Painter& painter, const Box2& rect) {
    const float density = painter.Density();
    const float sunk = std::round(std::max(0.0f, Lip) * painter.Place().Sunk * density) / density;
    const Box2 box = painter.Snapped({rect.Min, rect.Max - Vec2(0, sunk)});
    if (rect.IsEmpty() || box.IsEmpty()) {
        return;
    }
    const float radius = std::min({Radius, box.Height() / 2, PictureCache::LargestSide / density / 4});
    PanelShape shape{.Radius = radius * density,
                     .Outline = Outline * density,
                     .Lip = (Lip - sunk) * density,
                     .Gloss = Gloss,
                     .WholeHeight = box.Height() <= TallestWhole && box.Height() * density <= PictureCache::LargestSide,
                     .Fill = Fill,
                     .OutlineColor = OutlineColor,
                     .LipColor = LipColor.value_or(Deeper(Fill))};
    const float side = std::ceil(std::max(shape.Radius, shape.Outline));
    const float cap = shape.WholeHeight ? 0 : std::ceil(side + std::abs(shape.Lip) + shape.Outline + 1);
    shape.Width = 2 * RoundToInt(side) + MiddlePixels;
    shape.Height = shape.WholeHeight ? RoundToInt(box.Height() * density) : 2 * RoundToInt(cap) + MiddlePixels;
    // The borders reach half a pixel into the middle, so that stretching it blends in nothing of the corners.
    const Vec4 border(side + 0.5f, cap > 0 ? cap + 0.5f : 0, side + 0.5f, cap > 0 ? cap + 0.5f : 0);
    painter.Sliced(painter.PanelPicture(shape), box, border / density, border, Tint);
}

} // namespace kestrel::engine
