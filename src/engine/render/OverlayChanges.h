#pragma once

#include "engine/render/DrawList2D.h"
#include "engine/render/PictureChanges.h"

namespace kestrel::engine {

/// Which parts of the UI's picture differ from the last frame's: where a triangle appeared, went, moved or took
/// another colour or picture. Over a backdrop that stands still, only those parts need drawing again. Needs no
/// graphics device.
class OverlayChanges {
public:
    /// Compares the triangles of `list` from `firstSeen` on with those that the last call was given, and keeps them
    /// for the next. `batchDigests`: one for each of the list's batches, of the picture that it draws with as the
    /// device holds it. The areas overlap one another, and lie within the screen of `size` pixels.
    [[nodiscard]] std::vector<PixelArea> Compare(const DrawList2D& list, std::uint32_t firstSeen,
                                                 std::span<const std::uint64_t> batchDigests, glm::ivec2 size);
    /// The next comparison finds every triangle new.
    void Forget() { _seen.clear(); }

private:
    std::vector<SeenArea> _seen; ///< By digest.
};

/// Areas that hold all of `areas`, fewer of them: those that overlap are joined, and then the two whose joining adds
/// the fewest pixels, until at most `most` are left.
[[nodiscard]] std::vector<PixelArea> Gathered(std::vector<PixelArea> areas, std::size_t most);

} // namespace kestrel::engine
