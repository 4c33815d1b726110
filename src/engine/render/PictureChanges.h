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

/// Something drawn: a digest of all that its pixels depend on, and where they lie. Ordered by the digest alone, so
/// that two frames' sorted lists of them tell what appeared, went, moved or changed.
struct SeenArea {
    std::uint64_t Digest = 0;
    PixelArea Where;

    auto operator<=>(const SeenArea& other) const { return Digest <=> other.Digest; }
    bool operator==(const SeenArea& other) const { return Digest == other.Digest; }
};

/// Where the pixels of `now` and of `before`, both sorted, differ: the places of what is in one and not in the other,
/// as they are in the list that holds it.
[[nodiscard]] std::vector<PixelArea> Differing(std::span<const SeenArea> now, std::span<const SeenArea> before);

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
    /// The next comparison finds the whole picture changed, and there is no background.
    void Forget();

    /// What to do with the background: the picture of the draws that stand still, kept with its depth, over which
    /// only the others are drawn again.
    enum class Background : std::uint8_t {
        None, ///< There is none: all draws are drawn again where the picture changed.
        Kept, ///< It holds: only the live draws are drawn over it.
        Draw, ///< It is to be drawn anew, of all draws but the live ones.
    };
    /// After `Compare`: sorts the draws of the queue last compared into the background and the live ones, which are
    /// those that changed since the frame before. A draw that moves out of the background, or one seen through that
    /// would come out in the wrong order over a live one, has it drawn anew; when that happens often, there is none for
    /// a while.
    [[nodiscard]] Background SplitDraws();
    /// By the index of the draw, after `SplitDraws`.
    [[nodiscard]] bool Live(std::size_t draw) const { return draw < _live.size() && _live[draw] != 0; }

private:
    /// Whether a draw that is seen through, outside the live ones, lies over one of them; `takeIn` makes such draws
    /// live too, until there are no more.
    bool SeenThroughOverLive(bool takeIn);

    std::vector<SeenArea> _seen; ///< By digest.
    std::uint64_t _look = 0;
    glm::ivec2 _size{0};
    bool _known = false;
    std::vector<PixelArea> _ofDraw;
    std::vector<std::uint64_t> _drawDigests; ///< Of the queue last compared, by draw.
    std::vector<std::uint64_t> _drawsBefore; ///< Of the queue compared before it, sorted.
    std::vector<std::uint64_t> _background;  ///< Of the draws in the background, sorted; empty when there is none.
    std::vector<std::uint8_t> _live;
    const RenderQueue* _queue = nullptr;
    /// A background drawn anew sooner than this many frames after the last is not worth its keeping: then there is
    /// none for `Rest` frames.
    static constexpr int BackgroundSettles = 10;
    static constexpr int Rest = 60;
    int _sinceBackground = BackgroundSettles; ///< Frames since it was last drawn anew, up to `BackgroundSettles`.
    int _resting = 0;                         ///< Frames to go without one.
};

} // namespace kestrel::engine
