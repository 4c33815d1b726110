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

std::vector<PixelArea> Differing(std::span<const SeenArea> now, std::span<const SeenArea> before) {
    std::vector<SeenArea> differing;
    std::ranges::set_symmetric_difference(now, before, std::back_inserter(differing));
    std::vector<PixelArea> areas(differing.size());
    std::ranges::transform(differing, areas.begin(), &SeenArea::Where);
    return areas;
}

PixelArea PictureChanges::Compare(const RenderQueue& queue, std::span<const std::uint64_t> digests, std::uint64_t look,
                                  glm::ivec2 size) {
    const PixelArea whole{{0, 0}, size};
    const std::vector<RenderQueue::Item>& items = queue.Items();
    std::vector<SeenArea> seen(items.size());
    _queue = &queue;
    if (!_known || look != _look || size != _size) {
        _drawDigests.clear();
        _background.clear();
    }
    _drawsBefore = std::move(_drawDigests);
    std::ranges::sort(_drawsBefore);
    _drawDigests.assign(queue.Draws().size(), 0);
    _ofDraw.assign(queue.Draws().size(), {});
    for (std::size_t index = 0; index < items.size(); ++index) {
        seen[index] = {digests[index], OnScreen(queue, items[index], size)};
        const std::uint32_t draw = queue.DrawOfItem()[index];
        _ofDraw[draw] = _ofDraw[draw].Joined(seen[index].Where);
        // Its items' digests in their order: a draw changes with any of them.
        _drawDigests[draw] = (_drawDigests[draw] ^ digests[index]) * 0x100000001b3U + 0x9e3779b97f4a7c15U;
    }
    std::ranges::sort(seen);
    const bool sameLook = _known && look == _look && size == _size;
    PixelArea changed;
    if (sameLook) {
        // What is in one list and not in the other has appeared, gone or moved: its pixels then and now change.
        for (const PixelArea& one : Differing(seen, _seen)) {
            changed = changed.Joined(one);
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
    _drawDigests.clear();
    _drawsBefore.clear();
    _background.clear();
}

namespace {

/// Matches each of `digests` with one equal entry of `sorted`, and marks in `unmatched` those that have none.
/// Whether every entry of `sorted` was matched.
bool Match(std::span<const std::uint64_t> sorted, std::span<const std::uint64_t> digests,
           std::vector<std::uint8_t>& unmatched) {
    std::vector<std::uint8_t> used(sorted.size(), 0);
    for (std::size_t draw = 0; draw < digests.size(); ++draw) {
        auto at = std::ranges::lower_bound(sorted, digests[draw]);
        while (at != sorted.end() && *at == digests[draw] && used[static_cast<std::size_t>(at - sorted.begin())]) {
            ++at;
        }
        const bool found = at != sorted.end() && *at == digests[draw];
        if (found) {
            used[static_cast<std::size_t>(at - sorted.begin())] = 1;
        }
        unmatched[draw] = found ? 0 : 1;
    }
    return std::ranges::all_of(used, [](std::uint8_t one) { return one != 0; });
}

} // namespace

bool PictureChanges::SeenThroughOverLive(bool takeIn) {
    const std::vector<RenderQueue::Draw>& draws = _queue->Draws();
    bool found = false;
    for (bool grew = true; grew;) {
        PixelArea live;
        for (std::size_t draw = 0; draw < draws.size(); ++draw) {
            live = _live[draw] != 0 ? live.Joined(_ofDraw[draw]) : live;
        }
        grew = false;
        for (std::size_t draw = 0; draw < draws.size(); ++draw) {
            if (_live[draw] == 0 && draws[draw].Pass >= RenderQueue::Pass::Decal && _ofDraw[draw].Overlaps(live)) {
                found = true;
                grew = takeIn;
                _live[draw] = takeIn ? 1 : 0;
            }
        }
    }
    return found;
}

PictureChanges::Background PictureChanges::SplitDraws() {
    _sinceBackground = std::min(_sinceBackground + 1, BackgroundSettles);
    _live.assign(_drawDigests.size(), 0);
    if (_resting > 0) {
        --_resting;
        _background.clear();
        return Background::None;
    }
    // What is seen through is blended in its order: one drawn after a live draw and over it cannot be kept beneath.
    if (!_background.empty() && Match(_background, _drawDigests, _live) && !SeenThroughOverLive(false)) {
        return Background::Kept;
    }
    _background.clear();
    if (_drawsBefore.empty()) {
        return Background::None;
    }
    if (_sinceBackground < BackgroundSettles) {
        _resting = Rest;
        return Background::None;
    }
    // Live are the draws that changed since the frame before, and what is seen through over them.
    Match(_drawsBefore, _drawDigests, _live);
    SeenThroughOverLive(true);
    for (std::size_t draw = 0; draw < _live.size(); ++draw) {
        if (_live[draw] == 0) {
            _background.push_back(_drawDigests[draw]);
        }
    }
    std::ranges::sort(_background);
    _sinceBackground = 0;
    return Background::Draw;
}

} // namespace kestrel::engine
