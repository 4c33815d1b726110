#pragma once

#include "engine/render/Bitmap.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kestrel::engine {

/// The decoded pixels of the pictures used lately, up to a budget of bytes, so that a picture drawn at changing sizes
/// (a badge that pulses, a logo that grows in) is decoded once rather than at every size: `PerGame<RecentBitmaps>()`.
/// The least lately used go first; a picture larger than a quarter of the budget is never kept, and one that has not
/// been asked for in a few seconds goes too: once it has stopped changing size, the atlas holds all that is drawn.
class RecentBitmaps {
public:
    static constexpr std::size_t DefaultBudget = std::size_t{4} << 20;
    static constexpr std::size_t LargestShare = 4;
    /// Frames, a few seconds at sixty a second.
    static constexpr int KeptUnused = 180;

    explicit RecentBitmaps(std::size_t budget = DefaultBudget) : _budget(budget) {}

    /// The pixels kept under `id`, or else those that `decode` makes, which are kept if they fit.
    [[nodiscard]] std::shared_ptr<const Bitmap> Get(std::uint64_t id, const std::function<Bitmap()>& decode);
    /// The pixels kept under `id`, or null.
    [[nodiscard]] std::shared_ptr<const Bitmap> Find(std::uint64_t id) const;
    /// Counts a frame, and lets go of the pixels that have not been asked for in `KeptUnused` frames.
    void EndFrame();
    /// Of the pixels kept.
    [[nodiscard]] std::size_t Bytes() const { return _bytes; }
    /// The most bytes of one picture that are kept.
    [[nodiscard]] std::size_t LargestKept() const { return _budget / LargestShare; }

private:
    struct Entry {
        std::uint64_t Id;
        std::shared_ptr<const Bitmap> Pixels;
        int Unused = 0; ///< Frames since it was last asked for.
    };

    std::size_t _budget;
    std::size_t _bytes = 0;
    std::vector<Entry> _entries; ///< The most lately used last.
};

} // namespace kestrel::engine
