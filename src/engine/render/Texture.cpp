#include "engine/render/Texture.h"

#include "engine/base/Exception.h"
#include "engine/base/Runtime.h"
#include "engine/render/RecentBitmaps.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <utility>

namespace kestrel::engine {
namespace {

/// Counts for every game in the process, as the pictures of one may be decoded on threads of their own.
std::atomic<int> decodedOnTheSpot{0};

int BigEndian(std::string_view bytes) {
    unsigned value = 0;
    for (const char byte : bytes) {
        value = value << 8U | static_cast<unsigned char>(byte);
    }
    return static_cast<int>(value);
}

/// Halved `times` times.
Bitmap Halved(Bitmap pixels, int times) {
    for (int halving = 0; halving < times; ++halving) {
        pixels = pixels.Halved();
    }
    return pixels;
}

} // namespace

std::shared_ptr<Texture> Texture::FromPng(std::string_view bytes, std::string file) {
    if (bytes.size() < 24 || !bytes.starts_with("\x89PNG")) {
        throw ContentException(fmt::format("{}: the picture is no PNG", file));
    }
    auto texture = std::make_shared<Texture>();
    texture->_png = bytes;
    texture->_file = std::move(file);
    texture->_width = BigEndian(bytes.substr(16, 4));
    texture->_height = BigEndian(bytes.substr(20, 4));
    const auto width = static_cast<unsigned>(texture->_width);
    const auto height = static_cast<unsigned>(texture->_height);
    if (width > MaxSide || height > MaxSide) {
        throw ContentException(fmt::format("{}: the picture is {} by {} pixels, more than {} on a side", texture->_file,
                                           width, height, MaxSide));
    }
    return texture;
}

std::shared_ptr<Texture> Texture::FromBitmap(Bitmap bitmap) {
    auto texture = std::make_shared<Texture>();
    texture->_width = bitmap.Width;
    texture->_height = bitmap.Height;
    texture->_bitmap = std::move(bitmap);
    return texture;
}

std::shared_ptr<Texture> Texture::Blank(int width, int height) {
    auto texture = std::make_shared<Texture>();
    texture->_width = width;
    texture->_height = height;
    return texture;
}

Bitmap Texture::Pixels() const {
    if (_png.empty()) {
        return _bitmap;
    }
    if (_prefetched.valid()) {
        if (_holdsPrefetched) {
            return _prefetched.get()->Whole;
        }
        // Taken, the pixels decoded ahead have no other reader: they move rather than be copied.
        return std::move(std::exchange(_prefetched, {}).get()->Whole);
    }
    ++decodedOnTheSpot;
    return Decode();
}

int Texture::DecodedOnTheSpot() {
    return decodedOnTheSpot.load();
}

void Texture::Prefetch(bool hold, bool halveAhead) const {
    _holdsPrefetched = _holdsPrefetched || (hold && !_png.empty());
    if (!_png.empty() && !_prefetched.valid()) {
        _prefetched = std::async(std::launch::async, [this, halve = _holdsPrefetched && halveAhead] {
                          auto decoded = std::make_shared<Decoded>(Decoded{.Whole = Decode()});
                          if (halve) {
                              HalveTo(*decoded, std::bit_width(static_cast<unsigned>(std::min(_width, _height))) - 1);
                          }
                          return decoded;
                      }).share();
    }
}

void Texture::HalveTo(Decoded& held, int halvings) {
    while (std::cmp_less(held.Halvings.size(), halvings)) {
        const Bitmap& larger = held.Halvings.empty() ? held.Whole : *held.Halvings.back();
        held.Halvings.push_back(std::make_shared<const Bitmap>(larger.Halved()));
    }
}

void Texture::Check() const {
    if (!_png.empty()) {
        std::ignore = Decode();
    }
}

Bitmap Texture::Decode() const {
    try {
        return Bitmap::DecodePng(_png);
    } catch (const std::exception& error) {
        // Decoded only when first drawn, long after the file was read.
        throw ContentException(fmt::format("{}: {}", _file, error.what()));
    }
}

std::shared_ptr<const Bitmap> Texture::PixelsForAtLeast(int width, int height) const {
    int halvings = 0;
    while ((_width >> (halvings + 1)) >= std::max(width, 1) && (_height >> (halvings + 1)) >= std::max(height, 1)) {
        ++halvings;
    }
    if (_png.empty() && halvings == 0) {
        // Held by the texture itself.
        return {std::shared_ptr<const Bitmap>(), &_bitmap};
    }
    if (_holdsPrefetched && _prefetched.valid()) {
        const std::shared_ptr<Decoded>& held = _prefetched.get();
        if (halvings == 0) {
            return {held, &held->Whole};
        }
        HalveTo(*held, halvings);
        return held->Halvings[static_cast<std::size_t>(halvings - 1)];
    }
    RecentBitmaps& recent = PerGame<RecentBitmaps>();
    // Kept halved, they take a quarter of the memory for each halving and are quicker to shrink further.
    const auto key = [this](int halving) { return _id << 5 | static_cast<std::uint64_t>(halving); };
    // One too large to be kept whole (the burst of rays behind a badge that grows in) is kept at its largest halving
    // that fits, so that it is decoded once rather than again at each smaller size that it passes through.
    const auto bytes = [this](int halving) {
        return static_cast<std::size_t>(_width >> halving) * static_cast<std::size_t>(_height >> halving) * 4;
    };
    int kept = 0;
    while (kept < halvings && bytes(kept) > recent.LargestKept()) {
        ++kept;
    }
    if (_png.empty() || kept == 0 || kept == halvings) {
        return recent.Get(key(halvings), [&] {
            // A larger size of it that is still kept is shrunk, rather than the file decoded again.
            for (int larger = halvings - 1; larger >= 0 && !_png.empty(); --larger) {
                if (const std::shared_ptr<const Bitmap> found = recent.Find(key(larger))) {
                    return Halved(found->Halved(), halvings - larger - 1);
                }
            }
            return Halved(Pixels(), halvings);
        });
    }
    return recent.Get(key(halvings), [&] {
        const std::shared_ptr<const Bitmap> larger = recent.Get(key(kept), [&] { return Halved(Pixels(), kept); });
        return Halved(larger->Halved(), halvings - kept - 1);
    });
}

std::uint64_t Texture::NextId() {
    // Only tells textures apart, so one count serves every game in the process.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

RenderTexture::RenderTexture(int width, int height, int depthBits) : _depthBits(depthBits) {
    _width = width;
    _height = height;
}

void RenderTexture::Release() {
    _gpu.Object.reset();
}

} // namespace kestrel::engine
