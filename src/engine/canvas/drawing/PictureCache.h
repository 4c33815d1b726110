#pragma once

#include "engine/canvas/Box2.h"
#include "engine/render/Bitmap.h"

#include <array>
#include <map>
#include <memory>

namespace kestrel::engine {

class Texture;

/// A part of a texture. `Uv.Min` is its top left.
struct Picture {
    const Texture* Source = nullptr;
    Box2 Uv{{0, 0}, {1, 1}};
    Vec2 Size{0};   ///< Pixels.
    Vec2 Origin{0}; ///< For a glyph, from the pen to the top left.
};

/// Glyphs, sprites and panels, each made once at the size at which it is shown and packed into a shared texture.
/// That keeps them sharp without mipmaps and lets a whole screen be one draw. A large picture has a texture of its own
/// instead, kept only while it is shown, so that a few of them (a backdrop, a burst of rays that grows in) neither
/// fill the pages nor keep their pixels once they are gone.
class PictureCache {
public:
    /// The kind of picture, followed by whatever decides its pixels.
    using Key = std::array<std::uint32_t, 10>;

    static constexpr int LargestSide = 1024;
    /// Pixels, a sixteenth of a page.
    static constexpr int LargestPacked = 384 * 384;

    /// A picture with a side above `LargestSide`, or none at all, comes back with a size of zero.
    /// The result holds until the next `BeginFrame`. `make` draws a missing picture, and may set its origin.
    const Picture& Get(const Key& key, const std::invocable<Vec2&> auto& make) {
        auto found = _pictures.find(key);
        if (found == _pictures.end()) {
            Vec2 origin(0);
            found = _pictures.emplace(key, Pack(make(origin))).first;
            found->second.Shown.Origin = origin;
        }
        found->second.LastFrame = _frame;
        return found->second.Shown;
    }

    /// Starts afresh when pictures that are no longer shown have piled up.
    void BeginFrame();

private:
    struct Entry {
        Picture Shown;
        std::shared_ptr<Texture> Own; ///< A large picture's.
        std::uint64_t LastFrame = 0;
    };

    struct Shelf {
        int Top = 0;
        int Height = 0;
        int Used = 0;
    };

    Entry Pack(Bitmap bitmap);
    Shelf& ShelfFor(int width, int height);

    std::map<Key, Entry> _pictures;
    std::uint64_t _frame = 0;
    std::vector<std::shared_ptr<Texture>> _pages;
    std::vector<Shelf> _shelves; ///< Of the last page.
    std::size_t _pagesOfOneFrame = 1;
    bool _startedAfresh = false;
};

} // namespace kestrel::engine
