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
    for (int y = 0; y < half.Height; ++y) {
        for (int x = 0; x < half.Width; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (const auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
                const std::uint8_t* pixel = At(2 * x + dx, 2 * y + dy);
                const float alpha = pixel[3];
                for (int channel = 0; channel < 3; ++channel) {
                    sum[channel] += pixel[channel] * alpha;
                }
                sum[3] += alpha;
            }
            std::uint8_t* out = half.At(x, y);
            for (int channel = 0; channel < 3; ++channel) {
                out[channel] = sum[3] > 0 ? static_cast<std::uint8_t>(std::lround(sum[channel] / sum[3])) : 0;
            }
            out[3] = static_cast<std::uint8_t>(std::lround(sum[3] / 4));
        }
    }
    return half;
}

Bitmap Bitmap::DecodePng(std::string_view bytes) {
    png_image image{.version = PNG_IMAGE_VERSION};
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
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
