#include "engine/canvas/drawing/PictureCache.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>

namespace kestrel::engine {
namespace {

constexpr int PageSide = 1536;
constexpr int ShelfStep = 8;

} // namespace

void PictureCache::BeginFrame() {
    ++_frame;
    _ahead.reset();
    _madeInFrame = false;
    if (std::erase_if(_pictures, [this](const auto& picture) {
            return picture.second.Own && picture.second.LastFrame + 1 < _frame;
        }) > 0) {
        ++_letGo;
    }
    // A single frame that needs several pages must not make every frame start afresh.
    if (std::exchange(_startedAfresh, false)) {
        _pagesOfOneFrame = std::max<std::size_t>(1, _pages.size());
    }
    if (_pages.size() > _pagesOfOneFrame) {
        _pictures.clear();
        _pages.resize(1);
        _shelves.clear();
        _refusedAhead.clear();
        _startedAfresh = true;
        ++_letGo;
    }
}

void PictureCache::Ahead(const Key& key, std::function<Bitmap(Vec2&)> make) {
    if (TakesAhead() && WantsAhead(key)) {
        _ahead = Offer{key, std::move(make)};
    }
}

void PictureCache::EndFrame() {
    const std::optional<Offer> offer = std::exchange(_ahead, std::nullopt);
    if (std::exchange(_madeInFrame, false) || !offer || Has(offer->Wanted)) {
        return;
    }
    Vec2 origin(0);
    Bitmap bitmap = offer->Make(origin);
    // Ahead of need, a picture is not worth a page of its own, nor one that starts the cache afresh.
    if (bitmap.Width <= 0 || bitmap.Height <= 0 || bitmap.Width * bitmap.Height > LargestPacked ||
        std::max(bitmap.Width, bitmap.Height) > LargestSide || !HasRoomFor(bitmap.Width + 2, bitmap.Height + 2)) {
        _refusedAhead.insert(offer->Wanted);
        return;
    }
    Entry& entry = _pictures.emplace(offer->Wanted, Pack(std::move(bitmap))).first->second;
    entry.Shown.Origin = origin;
    entry.LastFrame = _frame;
}

bool PictureCache::HasRoomFor(int width, int height) const {
    const int shelfHeight = (height + ShelfStep - 1) / ShelfStep * ShelfStep;
    if (std::ranges::any_of(_shelves, [&](const Shelf& shelf) {
            return shelf.Height >= shelfHeight && shelf.Used + width <= PageSide;
        })) {
        return true;
    }
    const int top = _shelves.empty() ? 0 : _shelves.back().Top + _shelves.back().Height;
    return !_pages.empty() && top + shelfHeight <= PageSide;
}

PictureCache::Shelf& PictureCache::ShelfFor(int width, int height) {
    const int shelfHeight = (height + ShelfStep - 1) / ShelfStep * ShelfStep;
    Shelf* taller = nullptr; ///< The lowest of those with room that are more than a little too tall.
    for (Shelf& shelf : _shelves) {
        if (shelf.Height < shelfHeight || shelf.Used + width > PageSide) {
            continue;
        }
        if (shelf.Height <= shelfHeight * 5 / 4) {
            return shelf;
        }
        if (!taller || shelf.Height < taller->Height) {
            taller = &shelf;
        }
    }
    int top = _shelves.empty() ? 0 : _shelves.back().Top + _shelves.back().Height;
    if (_pages.empty() || top + shelfHeight > PageSide) {
        // Rows left empty above a picture cost far less than another page, which the device holds whole.
        if (taller) {
            return *taller;
        }
        _pages.push_back(Texture::Blank(PageSide, PageSide));
        _shelves.clear();
        top = 0;
    }
    return _shelves.emplace_back(top, shelfHeight, 0);
}

PictureCache::Entry PictureCache::Pack(Bitmap bitmap) {
    if (bitmap.Width <= 0 || bitmap.Height <= 0 || std::max(bitmap.Width, bitmap.Height) > LargestSide) {
        return {};
    }
    if (bitmap.Width * bitmap.Height > LargestPacked) {
        // Its edges are clamped on the device, as the padding round a packed picture would repeat them.
        Entry own{.Shown = {.Size = Vec2(bitmap.Width, bitmap.Height)},
                  .Own = Texture::Blank(bitmap.Width, bitmap.Height)};
        own.Shown.Source = own.Own.get();
        own.Own->Write(0, 0, std::move(bitmap));
        return own;
    }
    // The edge pixels are repeated all round, so that filtering never reaches a neighbour.
    Shelf& shelf = ShelfFor(bitmap.Width + 2, bitmap.Height + 2);
    const int left = shelf.Used;
    shelf.Used += bitmap.Width + 2;
    Bitmap padded(bitmap.Width + 2, bitmap.Height + 2);
    for (int y = 0; y < padded.Height; ++y) {
        const int row = std::clamp(y - 1, 0, bitmap.Height - 1);
        std::memcpy(padded.At(0, y), bitmap.At(0, row), 4);
        std::memcpy(padded.At(1, y), bitmap.At(0, row), static_cast<std::size_t>(bitmap.Width) * 4);
        std::memcpy(padded.At(1 + bitmap.Width, y), bitmap.At(bitmap.Width - 1, row), 4);
    }
    _pages.back()->Write(left, shelf.Top, std::move(padded));
    const Vec2 corner(left + 1, shelf.Top + 1);
    const Vec2 size(bitmap.Width, bitmap.Height);
    return {.Shown = {_pages.back().get(), {corner / float{PageSide}, (corner + size) / float{PageSide}}, size}};
}

} // namespace kestrel::engine
