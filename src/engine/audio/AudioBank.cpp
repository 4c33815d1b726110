/*
 * Turns WAV bytes into 16-bit samples and back. One walk over the chunks checks the format and
 * finds the samples as a view into the caller's bytes; loading a clip copies that view into memory
 * of its own. Writing builds the inner chunks first, since a chunk's length precedes its body.
 */
#include "engine/audio/AudioBank.h"

#include "engine/base/Exception.h"

#include <bit>
#include <cstring>

namespace kestrel::engine {
namespace {

static_assert(std::endian::native == std::endian::little, "samples and headers are copied as they lie in memory");

// Laid out as the body of a "fmt " chunk, 16 bytes without padding, because it is copied from and
// to the file whole: fields may not be moved, added or resized.
struct WavFormat {
    std::uint16_t Encoding = 1;
    std::uint16_t Channels = 0;
    std::uint32_t SampleRate = 0;
    std::uint32_t BytesPerSecond = 0;
    std::uint16_t BytesPerFrame = 0;
    std::uint16_t Bits = 16;
};

template <class T>
T Read(std::string_view bytes) {
    T value;
    if (bytes.size() < sizeof value) {
        throw ContentException("The WAV file is cut short");
    }
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

std::string Chunk(std::string_view name, const void* data, std::size_t size) {
    const auto length = static_cast<std::uint32_t>(size);
    std::string chunk(name);
    chunk.append(reinterpret_cast<const char*>(&length), sizeof length);
    return chunk.append(static_cast<const char*>(data), size);
}

} // namespace

WavSamples WavSamples::Find(std::string_view wav) {
    if (wav.size() < 12 || !wav.starts_with("RIFF") || wav.substr(8, 4) != "WAVE") {
        throw ContentException("Not a WAV file");
    }
    WavFormat format;
    for (std::size_t at = 12; at + 8 <= wav.size();) {
        const std::size_t size = Read<std::uint32_t>(wav.substr(at + 4));
        const std::string_view name = wav.substr(at, 4);
        // substr stops at the end of the file, so a chunk that claims more than is left shows up
        // below as a body shorter than its size.
        const std::string_view body = wav.substr(at + 8, size);
        // Chunks start at even offsets: a body of 5 bytes moves on by 14.
        at += 8 + size + size % 2;
        // Has to precede "data" in the file: until it is read, Channels is 0 and the samples are
        // passed over.
        if (name == "fmt ") {
            format = Read<WavFormat>(body);
        } else if (name == "data" && format.Encoding == 1 && format.Bits == 16 && format.Channels >= 1 &&
                   format.Channels <= 2 && format.SampleRate >= 1 && format.SampleRate <= 384'000 &&
                   body.size() == size && size >= 4) {
            // Cuts off an unfinished last frame: 10 bytes of stereo, at 4 a frame, give 8.
            const std::size_t frameBytes = 2 * format.Channels;
            return {static_cast<int>(format.SampleRate), format.Channels,
                    body.substr(0, size / frameBytes * frameBytes)};
        }
    }
    throw ContentException("The WAV file holds no whole 16-bit PCM samples in one or two channels");
}

AudioClip AudioClip::FromWav(std::string_view bytes) {
    const WavSamples found = WavSamples::Find(bytes);
    AudioClip clip{found.SampleRate, found.Channels};
    clip.Samples.resize(found.Bytes.size() / 2);
    std::memcpy(clip.Samples.data(), found.Bytes.data(), found.Bytes.size());
    return clip;
}

AudioClip AudioClip::FromFloats(std::span<const float> samples, int sampleRate, int channels) {
    AudioClip clip{sampleRate, channels};
    clip.Samples.reserve(samples.size());
    for (const float sample : samples) {
        // Clamped before scaling, so that the result fits 16 bits: 1 and above give 32767, -1 and
        // below give -32767.
        clip.Samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767)));
    }
    return clip;
}

std::string AudioClip::ToWav() const {
    const WavFormat format{.Channels = static_cast<std::uint16_t>(Channels),
                           .SampleRate = static_cast<std::uint32_t>(SampleRate),
                           .BytesPerSecond = static_cast<std::uint32_t>(SampleRate * Channels * 2),
                           .BytesPerFrame = static_cast<std::uint16_t>(Channels * 2)};
    const std::string body =
        "WAVE" + Chunk("fmt ", &format, sizeof format) + Chunk("data", Samples.data(), Samples.size() * 2);
    return Chunk("RIFF", body.data(), body.size());
}

} // namespace kestrel::engine
