#include "engine/render/PictureChanges.h"

namespace kestrel::engine {
namespace {

/// Pixels that an edge of what is drawn may reach beyond its box, as the rasteriser rounds.
constexpr int RasterSlack = 2;

PixelArea OnScreen(const RenderQueue& queue, const RenderQueue::Item& item, glm::ivec2 size) {
    const auto [least, most] = queue.OnView(item.Box, item.Draw.Material);
    const Vec2 scale = Vec2(size) * 0.5f;
    const PixelArea area{glm::ivec2(glm::floor((least + 1.0f) * scale)), glm::ivec2(glm::ceil((most + 1.0f) * scale))};
    return area.Grown(RasterSlack, {{0, 0}, size});
}

} // namespace

bool PixelArea::Overlaps(const PixelArea& other) const {
    return !Empty() && !other.Empty() && Min.x < other.Max.x && other.Min.x < Max.x && Min.y < other.Max.y &&
           other.Min.y < Max.y;
}

PixelArea PixelArea::Joined(const PixelArea& other) const {
    if (Empty()) {
        return other;
    }
    return other.Empty() ? *this : PixelArea{glm::min(Min, other.Min), glm::max(Max, other.Max)};
}

PixelArea PixelArea::Grown(int pixels, const PixelArea& bounds) const {
    if (Empty()) {
        return *this;
    }
    return {glm::max(Min - pixels, bounds.Min), glm::min(Max + pixels, bounds.Max)};
}

PixelArea PictureChanges::Compare(const RenderQueue& queue, std::span<const std::uint64_t> digests, std::uint64_t look,
                                  glm::ivec2 size) {
    const PixelArea whole{{0, 0}, size};
    const std::vector<RenderQueue::Item>& items = queue.Items();
    std::vector<Seen> seen(items.size());
    _ofDraw.assign(queue.Draws().size(), {});
    for (std::size_t index = 0; index < items.size(); ++index) {
        seen[index] = {digests[index], OnScreen(queue, items[index], size)};
        PixelArea& ofDraw = _ofDraw[queue.DrawOfItem()[index]];
        ofDraw = ofDraw.Joined(seen[index].Where);
    }
    std::ranges::sort(seen);
    const bool sameLook = _known && look == _look && size == _size;
    PixelArea changed;
    if (sameLook) {
        // What is in one list and not in the other has appeared, gone or moved: its pixels then and now change.
        std::vector<Seen> differing;
        std::ranges::set_symmetric_difference(seen, _seen, std::back_inserter(differing));
        for (const Seen& one : differing) {
            changed = changed.Joined(one.Where);
        }
    } else {
        changed = whole;
    }
    _seen = std::move(seen);
    _look = look;
    _size = size;
    _known = true;
    return changed;
}

bool PictureChanges::Touches(std::size_t draw, const PixelArea& area) const {
    return draw < _ofDraw.size() && _ofDraw[draw].Overlaps(area);
}

void PictureChanges::Forget() {
    _known = false;
    _seen.clear();
}

} // namespace kestrel::engine
