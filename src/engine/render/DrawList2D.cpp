/*
 * Gathers 2D triangles into one vertex list and one index list, split into batches where the draw
 * state changes. Both ways of adding call `Extend` before they append, because it takes the end of
 * the index list as the start of the new run. Notes about covers keep that start, and the queries
 * use them to tell what is out of sight.
 */
#include "engine/render/DrawList2D.h"

#include <algorithm>

namespace kestrel::engine {

std::uint32_t PackColor(const Color& color) {
    // Rounds to the nearest: 0.5 becomes 127.5 + 0.5 = 128. Clamping comes first, as a negative
    // float has no defined conversion to unsigned.
    const auto byte = [](float channel) { return static_cast<std::uint32_t>(Clamp01(channel) * 255 + 0.5f); };
    return byte(color.R) | byte(color.G) << 8U | byte(color.B) << 16U | byte(color.A) << 24U;
}

void DrawList2D::AddTriangles(const DrawState2D& state, std::span<const Vertex2D> vertices,
                              std::span<const std::uint16_t> indices) {
    Extend(state, indices.size());
    for (const std::uint16_t index : indices) {
        // The vertices must go in after this loop, as the old count shifts the indices: with 10
        // held, index 2 becomes 12.
        _indices.push_back(static_cast<std::uint32_t>(_vertices.size()) + index);
    }
    _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
}

void DrawList2D::AddQuads(const DrawState2D& state, std::span<const Vertex2D> corners) {
    Extend(state, corners.size() / 4 * 6);
    for (std::size_t quad = 0; quad < corners.size() / 4; ++quad) {
        const auto first = static_cast<std::uint32_t>(_vertices.size() + quad * 4);
        _indices.insert(_indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    _vertices.insert(_vertices.end(), corners.begin(), corners.end());
}

namespace {

/// A pixel is covered when its centre is.
bool Covers(const ClipRect& cover, const ClipRect& rect) {
    // A cover from 10.4 still covers a rectangle from 10, whose first pixel has its centre at
    // 10.5.
    constexpr float Half = 0.5f;
    return cover.Min.x < rect.Min.x + Half && cover.Min.y < rect.Min.y + Half && cover.Max.x > rect.Max.x - Half &&
           cover.Max.y > rect.Max.y - Half;
}

bool AnyCovers(std::span<const ClipRect> covers, const ClipRect& rect) {
    return std::ranges::any_of(covers, [&](const ClipRect& cover) { return Covers(cover, rect); });
}

} // namespace

bool DrawList2D::Hides(const ClipRect& rect) const {
    return std::ranges::any_of(_opaque, [&](const Cover& cover) { return Covers(cover.Rect, rect); });
}

std::uint32_t DrawList2D::FirstSeen(const ClipRect& rect) const {
    // Searches from the newest cover back, as the latest one hides the most.
    const auto last = std::ranges::find_if(_opaque.rbegin(), _opaque.rend(),
                                           [&](const Cover& cover) { return Covers(cover.Rect, rect); });
    return last == _opaque.rend() ? 0 : last->FirstIndex;
}

bool DrawList2D::Veils(const ClipRect& rect) const {
    return AnyCovers(_veils, rect);
}

bool DrawList2D::Shows(const Texture& image, std::uint32_t from) const {
    return std::ranges::any_of(_batches, [&](const Batch& batch) {
        return batch.State.Image == &image && batch.FirstIndex + batch.IndexCount > from;
    });
}

void DrawList2D::Clear() {
    _opaque.clear();
    _veils.clear();
    _vertices.clear();
    _indices.clear();
    _batches.clear();
    _lastAdded = 0;
}

void DrawList2D::Extend(const DrawState2D& state, std::size_t indexCount) {
    // Set even for an empty run, so that a note after it does not point at the run before.
    _lastAdded = static_cast<std::uint32_t>(_indices.size());
    if (indexCount == 0) {
        return;
    }
    // Only the last batch may grow: joining an earlier one would change the order of drawing.
    if (_batches.empty() || _batches.back().State != state) {
        _batches.push_back({state, static_cast<std::uint32_t>(_indices.size())});
    }
    _batches.back().IndexCount += static_cast<std::uint32_t>(indexCount);
}

} // namespace kestrel::engine
