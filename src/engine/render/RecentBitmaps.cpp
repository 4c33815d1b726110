/*
 * Holds decoded pixels in order of last use, with a byte total that every insertion and removal
 * adjusts. Get renews an entry's age and place; Find changes neither.
 */
#include "engine/render/RecentBitmaps.h"

#include <algorithm>

namespace kestrel::engine {

std::shared_ptr<const Bitmap> RecentBitmaps::Find(std::uint64_t id) const {
    const auto kept = std::ranges::find(_entries, id, &Entry::Id);
    return kept == _entries.end() ? nullptr : kept->Pixels;
}

std::shared_ptr<const Bitmap> RecentBitmaps::Get(std::uint64_t id, const std::function<Bitmap()>& decode) {
    if (const auto kept = std::ranges::find(_entries, id, &Entry::Id); kept != _entries.end()) {
        kept->Unused = 0;
        // The others keep their order: A B C with A asked for becomes B C A.
        std::rotate(kept, kept + 1, _entries.end());
        return _entries.back().Pixels;
    }
    auto pixels = std::make_shared<const Bitmap>(decode());
    const std::size_t size = pixels->Pixels.size();
    // A large one would push out many small ones, which are the most of what a screen draws.
    if (size > LargestKept()) {
        return pixels;
    }
    // Stops at the latest when nothing is left, as one picture takes at most a quarter of the
    // budget.
    while (_bytes + size > _budget) {
        _bytes -= _entries.front().Pixels->Pixels.size();
        _entries.erase(_entries.begin());
    }
    _entries.push_back({id, pixels});
    _bytes += size;
    return pixels;
}

void RecentBitmaps::EndFrame() {
    std::erase_if(_entries, [this](Entry& entry) {
        if (++entry.Unused <= KeptUnused) {
            return false;
        }
        _bytes -= entry.Pixels->Pixels.size();
        return true;
    });
}

} // namespace kestrel::engine
