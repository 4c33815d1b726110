#pragma once

#include "engine/assets/Asset.h"
#include "engine/render/Bitmap.h"
#include "engine/render/GpuCache.h"

namespace kestrel::engine {

/// A picture to draw with. Texture coordinates run from (0, 0) at the top left to (1, 1) at the bottom right.
/// Needs no graphics device until it is drawn.
class Texture : public Asset {
public:
    /// Keeps the file's bytes and decodes them only when the pixels are needed. Throws when they are no PNG.
    [[nodiscard]] static std::shared_ptr<Texture> FromPng(std::string_view bytes);
    /// For pictures made at run time, such as a glyph atlas.
    [[nodiscard]] static std::shared_ptr<Texture> FromBitmap(Bitmap bitmap);

    [[nodiscard]] int Width() const { return _width; }
    [[nodiscard]] int Height() const { return _height; }

    [[nodiscard]] Bitmap Pixels() const;
    /// The pixels, to be changed in place (not resized). Only the given rows are sent to the device again.
    [[nodiscard]] Bitmap& EditRows(int firstRow, int rowCount);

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

    std::string _png;
    Bitmap _bitmap;
    mutable int _dirtyBegin = 0;
    mutable int _dirtyEnd = 0;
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
