#pragma once

#include "engine/base/Namespaces.h"

#include <istream>
#include <memory>
#include <string>

namespace kestrel::core {

/// A readable stream of bytes, closed when its last holder lets go. Shared, so that a task can own its input.
using ByteStream = std::shared_ptr<std::istream>;

/// Conversions between streams, bytes and text. Reading runs from the stream's position to its end, and a failure of
/// the stream is passed on.
struct Convert {
    static constexpr std::size_t CopyBufferSize = 81920;

    /// An in-memory stream over the bytes, or over UTF-8 text.
    [[nodiscard]] static ByteStream ToStream(std::string bytes);

    /// UTF-8, unless a byte-order mark says otherwise; the mark is dropped.
    [[nodiscard]] static std::string ToString(std::istream& stream);
    [[nodiscard]] static std::string ToString(const ByteStream& stream) { return ToString(*stream); }

    [[nodiscard]] static std::string ToBytes(std::istream& stream);
    [[nodiscard]] static std::string ToBytes(const ByteStream& stream) { return ToBytes(*stream); }
};

} // namespace kestrel::core
