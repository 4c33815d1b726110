#pragma once

#include "engine/base/Namespaces.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kestrel::engine {

/// Pixels in memory: RGBA bytes with straight alpha, the top row first.
struct Bitmap {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;

    Bitmap() = default;
    /// Fully transparent.
    Bitmap(int width, int height);

    /// Throws when the bytes are no PNG.
    [[nodiscard]] static Bitmap DecodePng(std::string_view bytes);
    [[nodiscard]] std::string EncodePng() const;
    /// Throws when the file cannot be written.
    void SavePng(const std::filesystem::path& path) const;

    /// Half as wide and half as high (an odd last row or column is dropped), each pixel the mean of four weighed by
    /// their alpha.
    [[nodiscard]] Bitmap Halved() const;

    /// The four bytes of a pixel.
    [[nodiscard]] std::uint8_t* At(int x, int y) { return &Pixels[(static_cast<std::size_t>(y) * Width + x) * 4]; }
    [[nodiscard]] const std::uint8_t* At(int x, int y) const {
        return &Pixels[(static_cast<std::size_t>(y) * Width + x) * 4];
    }
};

} // namespace kestrel::engine
