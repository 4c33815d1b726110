#include "core/storage/Streams.h"

#include "engine/base/Exception.h"
#include "engine/base/Strings.h"

#include <sstream>

namespace kestrel::core {

ByteStream Convert::ToStream(std::string bytes) {
    return std::make_shared<std::istringstream>(std::move(bytes));
}

std::string Convert::ToString(std::istream& stream) {
    return Strings::DecodeText(ToBytes(stream));
}

std::string Convert::ToBytes(std::istream& stream) {
    std::string bytes;
    try {
        // Through the buffer, because the stream itself would swallow a failure and report the end of the data.
        for (std::streamsize count = 1; count > 0;) {
            const std::size_t filled = bytes.size();
            bytes.resize(filled + CopyBufferSize);
            count = stream.rdbuf()->sgetn(bytes.data() + filled, CopyBufferSize);
            bytes.resize(filled + static_cast<std::size_t>(count));
        }
    } catch (const std::ios::failure& failure) {
        throw IOException(failure.what(), std::current_exception());
    }
    return bytes;
}

} // namespace kestrel::core
