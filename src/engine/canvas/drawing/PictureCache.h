#pragma once

#include "engine/canvas/Box2.h"
#include "engine/render/Bitmap.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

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
            _madeInFrame = true;
        }
        found->second.LastFrame = _frame;
        return found->second.Shown;
    }

    /// Whether an offer to `Ahead` would still be taken in this frame; so that one who has several offers to make
    /// stops at the first that counts.
    [[nodiscard]] bool TakesAhead() const { return !_ahead.has_value(); }
    /// Whether the picture has been made, and is not yet let go.
    [[nodiscard]] bool Has(const Key& key) const { return _pictures.contains(key); }
    /// Whether an offer of this picture to `Ahead` would count: it is not made, nor refused since the cache started
    /// afresh.
    [[nodiscard]] bool WantsAhead(const Key& key) const { return !Has(key) && !_refusedAhead.contains(key); }
    /// Grows whenever pictures are let go: while it stands still, what `Has` or `WantsAhead` said still holds.
    [[nodiscard]] std::uint64_t LetGo() const { return _letGo; }
    /// Offers a picture that is likely to be shown soon, such as a digit of a number that counts up, to be made at the
    /// end of this frame if the frame makes no other picture, and fits where it would not start a page: so that the
    /// frame that first shows it need not make it, and no frame makes more than one ahead. Only the first offer of a
    /// frame counts; `make`, which must serve until `EndFrame`, is called then or not at all.
    void Ahead(const Key& key, std::function<Bitmap(Vec2&)> make);

    /// Starts afresh when pictures that are no longer shown have piled up.
    void BeginFrame();
    /// Once the frame's pictures are drawn: makes the picture offered ahead, as `Ahead` says.
    void EndFrame();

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

    struct Offer {
        Key Wanted;
        std::function<Bitmap(Vec2&)> Make;
    };

    Entry Pack(Bitmap bitmap);
    Shelf& ShelfFor(int width, int height);
    /// Whether a packed picture of this size fits on the last page.
    [[nodiscard]] bool HasRoomFor(int width, int height) const;

    std::map<Key, Entry> _pictures;
    std::uint64_t _frame = 0;
    std::uint64_t _letGo = 0;
    std::vector<std::shared_ptr<Texture>> _pages;
    std::vector<Shelf> _shelves; ///< Of the last page.
    std::size_t _pagesOfOneFrame = 1;
    bool _startedAfresh = false;
    bool _madeInFrame = false;
    std::optional<Offer> _ahead;
    std::set<Key> _refusedAhead; ///< Until the cache starts afresh, as they would be made and refused each frame.
};

} // namespace kestrel::engine
