#pragma once

#include "engine/render/RenderQueue.h"

#include <span>

namespace kestrel::engine {

/// A rectangle of pixels, counted from the bottom left as GL counts them. Empty where `Max` is not beyond `Min`.
struct PixelArea {
    glm::ivec2 Min{0};
    glm::ivec2 Max{0};

    [[nodiscard]] bool Empty() const { return Max.x <= Min.x || Max.y <= Min.y; }
    [[nodiscard]] bool Overlaps(const PixelArea& other) const;
    /// The least area that holds both.
    [[nodiscard]] PixelArea Joined(const PixelArea& other) const;
    /// Wider by `pixels` on every side, within `bounds`.
    [[nodiscard]] PixelArea Grown(int pixels, const PixelArea& bounds) const;

    bool operator==(const PixelArea&) const = default;
};

/// Which part of a camera's picture differs from the one drawn last, so that a camera that stands still draws again
/// only around what moved: at home the rider's idle and a coin's turn, not the whole street. Needs no graphics device.
class PictureChanges {
public:
    /// Compares what `queue` holds with what the last call was given, and keeps it for the next.
    /// `look`: a digest of all else that the picture depends on (the view, its light, the way it is drawn);
    /// `digests`: one for each of the queue's items, of all that its own pixels depend on.
    /// The whole picture changes when the look or the size does, or after `Forget`.
    [[nodiscard]] PixelArea Compare(const RenderQueue& queue, std::span<const std::uint64_t> digests,
                                    std::uint64_t look, glm::ivec2 size);
    /// Whether draw `index` of the queue last compared reaches into `area`.
    [[nodiscard]] bool Touches(std::size_t draw, const PixelArea& area) const;
    /// The next comparison finds the whole picture changed.
    void Forget();

private:
    struct Seen {
        std::uint64_t Digest = 0;
        PixelArea Where;

        auto operator<=>(const Seen& other) const { return Digest <=> other.Digest; }
        bool operator==(const Seen& other) const { return Digest == other.Digest; }
    };

    std::vector<Seen> _seen; ///< By digest.
    std::uint64_t _look = 0;
    glm::ivec2 _size{0};
    bool _known = false;
    std::vector<PixelArea> _ofDraw;
};

} // namespace kestrel::engine
