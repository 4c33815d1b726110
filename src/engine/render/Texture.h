#pragma once

#include "engine/assets/Asset.h"
#include "engine/render/Bitmap.h"
#include "engine/render/GpuCache.h"

#include <future>

namespace kestrel::engine {

/// A picture to draw with. Texture coordinates run from (0, 0) at the top left to (1, 1) at the bottom right.
/// Needs no graphics device until it is drawn.
class Texture : public Asset {
public:
    /// The most pixels that a picture may have on a side: its pixels take at most 64 MiB.
    static constexpr int MaxSide = 4096;

    /// Keeps the file's bytes and decodes them only when the pixels are needed. Throws ContentException when they are
    /// no PNG, or one larger than `MaxSide`, then or at decoding; the message begins with `file`.
    [[nodiscard]] static std::shared_ptr<Texture> FromPng(std::string_view bytes, std::string file);
    [[nodiscard]] static std::shared_ptr<Texture> FromBitmap(Bitmap bitmap);
    /// For an atlas that is filled with `Write`. Its pixels live on the device alone, and are undefined until written.
    [[nodiscard]] static std::shared_ptr<Texture> Blank(int width, int height);

    [[nodiscard]] int Width() const { return _width; }
    [[nodiscard]] int Height() const { return _height; }

    /// Those that it was made from; none for a blank texture or a render texture.
    [[nodiscard]] Bitmap Pixels() const;
    /// The same halved as often as they stay at least `width` by `height`, for making a smaller picture of them. A
    /// picture's are kept among the recent bitmaps, so that one drawn at changing sizes is not decoded at each size;
    /// those of a picture held by `Prefetch` are kept with it.
    [[nodiscard]] std::shared_ptr<const Bitmap> PixelsForAtLeast(int width, int height) const;
    /// Decodes a picture's file as its first drawing would, and lets the pixels go: a file that cannot be drawn throws
    /// here, as it would there.
    void Check() const override;
    /// Starts decoding them on a thread of their own, so that the first drawing finds them ready: for what the first
    /// frame shows, decoded while the window opens. Does nothing for a texture that has no file, or while a decoding is
    /// under way.
    /// With `hold`, the pixels serve every drawing until `DropPrefetched`, rather than only the first: for a picture
    /// that grows in through sizes that none of the recent pictures keep; the halvings that drawings ask for are held
    /// with it. With `halveAhead` too, all its halvings are made on the same thread, a third more memory, so that one
    /// that grows through sizes never halves itself in the frames that show it.
    void Prefetch(bool hold = false, bool halveAhead = false) const;
    /// Lets go of pixels that `Prefetch` decoded and no drawing has taken (or that it holds), as when what they were
    /// for was not shown or is over.
    void DropPrefetched() const {
        _prefetched = {};
        _holdsPrefetched = false;
    }
    /// How many pictures have been decoded where their pixels were asked for, rather than ahead, in this process: the
    /// thread that asks waits for it.
    [[nodiscard]] static int DecodedOnTheSpot();
    /// Puts `patch`, which must fit, with its top left at `x`, `y` before the texture is next drawn.
    void Write(int x, int y, Bitmap patch) { _patches.push_back({x, y, std::move(patch)}); }

    /// Whether coordinates beyond 0..1 tile the picture. Set before the first draw.
    bool Repeat = false;
    /// Whether smaller copies are kept for drawing far below full size. Set before the first draw.
    bool Mipmaps = false;

protected:
    int _width = 0;
    int _height = 0;
    mutable GpuCache _gpu;

private:
    friend class GpuResources;

    /// Pixels decoded ahead.
    struct Decoded {
        Bitmap Whole;
        /// `[i]` halved i + 1 times, for a picture that is held: made on the decoding thread where they are wanted
        /// ahead, and otherwise as each is first wanted.
        std::vector<std::shared_ptr<const Bitmap>> Halvings;
    };

    static std::uint64_t NextId();
    [[nodiscard]] Bitmap Decode() const;
    /// Makes those of `held`'s halvings that it lacks, down to `halvings`.
    static void HalveTo(Decoded& held, int halvings);

    struct Patch {
        int X;
        int Y;
        Bitmap Pixels;
    };

    std::uint64_t _id = NextId();
    std::string _png;
    std::string _file;
    Bitmap _bitmap;
    mutable std::shared_future<std::shared_ptr<Decoded>> _prefetched;
    mutable bool _holdsPrefetched = false;
    mutable std::vector<Patch> _patches;
};

/// A texture that a camera draws into. The device caps its real size at what the screen can show.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 24);

    [[nodiscard]] int DepthBits() const { return _depthBits; }
    /// Frees the device's memory now; it is made again when a camera next draws into the texture.
    void Release();

    /// Samples per pixel.
    int AntiAliasing = 1;

private:
    int _depthBits;
};

} // namespace kestrel::engine
