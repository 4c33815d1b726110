/*
 * Finds the screen areas where the UI changed by giving each visible triangle a digest and
 * comparing the sorted digests with those kept from the last call. That yields many small areas
 * that overlap, which `Gathered` then reduces to a few that are cheap to draw again. Only the list
 * of seen triangles lasts from one call to the next.
 */
#include "engine/render/OverlayChanges.h"

#include <algorithm>

#include <xxhash.h>

namespace kestrel::engine {
namespace {

// Widened before the multiplication, so that a large area does not overflow an int.
std::int64_t Pixels(const PixelArea& area) {
    return area.Empty() ? 0 : static_cast<std::int64_t>(area.Max.x - area.Min.x) * (area.Max.y - area.Min.y);
}

} // namespace

std::vector<PixelArea> OverlayChanges::Compare(const DrawList2D& list, std::uint32_t firstSeen,
                                               std::span<const std::uint64_t> batchDigests, glm::ivec2 size) {
    const PixelArea screen{{0, 0}, size};
    const std::vector<Vertex2D>& vertices = list.Vertices();
    const std::vector<std::uint32_t>& indices = list.Indices();
    std::vector<SeenArea> seen;
    seen.reserve(indices.size() / 3);
    for (std::size_t index = 0; index < list.Batches().size(); ++index) {
        const DrawList2D::Batch& batch = list.Batches()[index];
        PixelArea clip = screen;
        if (batch.State.Clip) {
            // Rounded as the scissor that draws it rounds.
            const glm::ivec2 least(glm::round(glm::clamp(batch.State.Clip->Min, Vec2(0), Vec2(size))));
            // The upper corner is clamped to no less than the lower, so a clip that lies off the
            // screen becomes empty rather than inverted.
            clip = {least, glm::ivec2(glm::round(glm::clamp(batch.State.Clip->Max, Vec2(least), Vec2(size))))};
        }
        // A batch that ends before `firstSeen` adds nothing, and one that straddles it is read
        // from there on.
        for (std::uint32_t first = std::max(batch.FirstIndex, firstSeen);
             first + 2 < batch.FirstIndex + batch.IndexCount; first += 3) {
            std::array<Vertex2D, 3> corners{};
            Vec2 least(std::numeric_limits<float>::max());
            Vec2 most(std::numeric_limits<float>::lowest());
            for (std::size_t corner = 0; corner < corners.size(); ++corner) {
                corners[corner] = vertices[indices[first + corner]];
                least = glm::min(least, corners[corner].Position);
                most = glm::max(most, corners[corner].Position);
            }
            // One pixel wider on each side than the triangle's box: from 10.3 to 12.2 becomes 9 to
            // 14, the end not included.
            const PixelArea where{glm::ivec2(glm::floor(least)) - 1, glm::ivec2(glm::ceil(most)) + 1};
            const PixelArea shown{glm::max(where.Min, clip.Min), glm::min(where.Max, clip.Max)};
            if (shown.Empty()) {
                continue;
            }
            // Seeded with the batch's digest, so that the same corners drawn with another picture
            // count as another triangle.
            seen.push_back({XXH3_64bits_withSeed(corners.data(), sizeof corners, batchDigests[index]), shown});
        }
    }
    // `Differing` needs both lists sorted, and this one is kept as the next call's earlier list.
    // Equal digests are matched one for one: three now against two before leave one changed area.
    std::ranges::sort(seen);
    std::vector<PixelArea> changed = Differing(seen, _seen);
    _seen = std::move(seen);
    return changed;
}

std::vector<PixelArea> Gathered(std::vector<PixelArea> areas, std::size_t most) {
    std::erase_if(areas, [](const PixelArea& area) { return area.Empty(); });
    // What overlaps is joined first: the glyphs of a changing line of text become one area.
    for (bool joined = true; joined;) {
        joined = false;
        std::ranges::sort(areas, {}, [](const PixelArea& area) { return area.Min.x; });
        std::vector<PixelArea> apart;
        // A joined area may reach one that was already set apart, so passes repeat until one joins
        // nothing. Each pass that joins leaves fewer areas, so this ends.
        for (const PixelArea& area : areas) {
            const auto overlapping =
                std::ranges::find_if(apart, [&](const PixelArea& other) { return other.Overlaps(area); });
            if (overlapping == apart.end()) {
                apart.push_back(area);
            } else {
                *overlapping = overlapping->Joined(area);
                joined = true;
            }
        }
        areas = std::move(apart);
    }
    // Beyond this many, pairing them costs more than drawing the area that holds them all.
    constexpr std::size_t Paired = 64;
    if (areas.size() > Paired) {
        PixelArea all;
        for (const PixelArea& area : areas) {
            all = all.Joined(area);
        }
        return {all};
    }
    while (areas.size() > most) {
        std::size_t bestA = 0;
        std::size_t bestB = 1;
        std::int64_t least = std::numeric_limits<std::int64_t>::max();
        for (std::size_t a = 0; a < areas.size(); ++a) {
            for (std::size_t b = a + 1; b < areas.size(); ++b) {
                // The pixels that joining would draw needlessly: two squares of 10 by 10 with a
                // gap of 10 between them join to 300 pixels, 100 more than their own.
                const std::int64_t added = Pixels(areas[a].Joined(areas[b])) - Pixels(areas[a]) - Pixels(areas[b]);
                if (added < least) {
                    least = added;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        areas[bestA] = areas[bestA].Joined(areas[bestB]);
        // `bestB` is always the later of the two, so erasing it leaves `bestA` in place.
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bestB));
        // A joined area may now overlap another.
        const std::size_t left = areas.size();
        // With its own count as the limit, the inner call joins only what overlaps and does not
        // pair any further.
        areas = Gathered(std::move(areas), left);
    }
    return areas;
}

} // namespace kestrel::engine
