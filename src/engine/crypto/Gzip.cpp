/*
 * Packs and unpacks gzip data held in memory, using zlib. Compression makes one call into a buffer
 * of sufficient size; decompression loops over a fixed buffer and passes each piece on.
 */
#include "engine/crypto/Gzip.h"

#include "engine/base/Exception.h"

#include <memory>
#define ZLIB_CONST
#include <zlib.h>

namespace kestrel::engine {

namespace {

// For zlib, 16 added to the window bits selects the gzip header and trailer instead of its own.
constexpr int WindowWithGzipFrame = MAX_WBITS + 16;
constexpr int MemoryLevel = 8;

z_stream StreamOver(std::string_view bytes) {
    z_stream stream{};
    stream.next_in = reinterpret_cast<const Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    // Returning by value is possible only before initialization: afterwards zlib's state points
    // back at the stream, which must stay where it is.
    return stream;
}

} // namespace

std::string Gzip::Compress(std::string_view bytes, int level) {
    z_stream stream = StreamOver(bytes);
    if (deflateInit2(&stream, level, Z_DEFLATED, WindowWithGzipFrame, MemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw Exception("The compressor could not be set up");
    }
    const std::unique_ptr<z_stream, decltype(&deflateEnd)> closer(&stream, &deflateEnd);
    // The bound covers the worst case, so a single `Z_FINISH` call can complete. It depends on the
    // settings made above.
    std::string packed(deflateBound(&stream, bytes.size()), '\0');
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) {
        throw Exception("Compression failed");
    }
    packed.resize(stream.total_out);
    return packed;
}

std::string Gzip::Decompress(std::string_view bytes, std::size_t limit) {
    std::string content;
    Decompress(bytes, [&](std::string_view piece) {
        // Checked before appending, so `content` never exceeds `limit`; exactly `limit` bytes
        // still pass.
        if (content.size() + piece.size() > limit) {
            throw Exception("The gzip data is too large");
        }
        content += piece;
    });
    return content;
}

void Gzip::Decompress(std::string_view bytes, const std::function<void(std::string_view)>& sink) {
    z_stream stream = StreamOver(bytes);
    if (inflateInit2(&stream, WindowWithGzipFrame) != Z_OK) {
        throw Exception("The decompressor could not be set up");
    }
    const std::unique_ptr<z_stream, decltype(&inflateEnd)> closer(&stream, &inflateEnd);
    char buffer[16384];
    for (int status = Z_OK; status != Z_STREAM_END;) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        // Input that runs out before the end makes no progress and gives an error status, so empty
        // input throws too. Earlier pieces have already reached `sink` by then.
        if (status != Z_OK && status != Z_STREAM_END) {
            throw Exception("The gzip data is damaged or truncated");
        }
        // The piece points into `buffer`, which the next round overwrites, so `sink` must copy
        // what it keeps.
        sink({buffer, sizeof buffer - stream.avail_out});
    }
}

} // namespace kestrel::engine
