/*
 * Converts pictures between PNG bytes and RGBA pixels in memory through libpng's simplified
 * interface, and shrinks them by half. Decoding and encoding turn a failure that libpng reports
 * into a FormatException with its message. Saving encodes first, so a picture that cannot be
 * encoded throws before the file write begins.
 */
#include "engine/render/Bitmap.h"

#include "engine/base/Exception.h"
#include "engine/base/Files.h"

#include <cmath>
#include <fmt/format.h>
#include <png.h>
#include <utility>

namespace kestrel::engine {

Bitmap::Bitmap(int width, int height)
    : Width(width), Height(height), Pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {}

Bitmap Bitmap::Halved() const {
    Bitmap half(Width / 2, Height / 2);
    const std::size_t row = static_cast<std::size_t>(Width) * 4;
    for (int y = 0; y < half.Height; ++y) {
        const std::uint8_t* top = At(0, 2 * y);
        const std::uint8_t* bottom = top + row;
        std::uint8_t* out = half.At(0, y);
        for (int x = 0; x < half.Width; ++x, top += 8, bottom += 8, out += 4) {
            // In whole numbers, which hold every sum exactly: adding half the divisor before dividing rounds as
            // rounding the exact quotient to the nearest would, and a large picture halves in a fraction of the time.
            const std::uint32_t alpha = top[3] + top[7] + bottom[3] + bottom[7];
            // Weighing by alpha keeps the colour of transparent pixels out of the mean. One opaque
            // pixel of 200 among three clear ones gives (51000 + 127) / 255 = 200, with an alpha
            // of (255 + 2) / 4 = 64.
            for (int channel = 0; channel < 3; ++channel) {
                const std::uint32_t sum = top[channel] * top[3] + top[4 + channel] * top[7] +
                                          bottom[channel] * bottom[3] + bottom[4 + channel] * bottom[7];
                out[channel] = alpha > 0 ? static_cast<std::uint8_t>((sum + alpha / 2) / alpha) : 0;
            }
            out[3] = static_cast<std::uint8_t>((alpha + 2) / 4);
        }
    }
    return half;
}

Bitmap Bitmap::DecodePng(std::string_view bytes) {
    png_image image{.version = PNG_IMAGE_VERSION};
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        // Beginning the read set the file's own format. Replacing it before the finish makes
        // libpng convert to four 8-bit channels, which is what Bitmap allots.
        image.format = PNG_FORMAT_RGBA;
        Bitmap bitmap(static_cast<int>(image.width), static_cast<int>(image.height));
        if (png_image_finish_read(&image, nullptr, bitmap.Pixels.data(), 0, nullptr)) {
            return bitmap;
        }
    }
    throw FormatException(fmt::format("The picture cannot be read: {}", image.message));
}

std::string Bitmap::EncodePng() const {
    png_image image{.version = PNG_IMAGE_VERSION,
                    .width = static_cast<png_uint_32>(Width),
                    .height = static_cast<png_uint_32>(Height),
                    .format = PNG_FORMAT_RGBA};
    // An upper bound for the compressed size. The write replaces it with the length really used,
    // and the string is then cut to that.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, Pixels.data(), 0, nullptr)) {
        throw FormatException(fmt::format("The picture cannot be written: {}", image.message));
    }
    bytes.resize(size);
    return bytes;
}

void Bitmap::SavePng(const std::filesystem::path& path) const {
    WriteFile(std::filesystem::absolute(path), EncodePng());
}

} // namespace kestrel::engine
