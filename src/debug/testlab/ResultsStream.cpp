/*
 * Carries bytes to a file descriptor through a replaceable write call. A failed write sets a
 * lasting flag and throws, whereas a failed flush is only logged.
 */
#include "debug/testlab/ResultsStream.h"

#include "engine/base/Exception.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace kestrel::debug {

DescriptorResultsStream::DescriptorResultsStream(int descriptor, Log log, WriteCall write)
    : _descriptor(descriptor), _log(std::move(log)), _write(std::move(write)) {
    if (!_write) {
        _write = [](int fd, const void* bytes, std::size_t count) {
            return static_cast<long>(::write(fd, bytes, count));
        };
    }
}

void DescriptorResultsStream::Write(std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        // Cleared so that an EINTR left by an earlier call cannot be taken for this one's.
        errno = 0;
        const long written = _write(_descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // Zero counts as a failure too, since the loop would otherwise offer the same bytes
        // forever.
        if (written <= 0) {
            const std::string message =
                fmt::format("Cannot write the results: {}", written < 0 ? std::strerror(errno) : "nothing was taken");
            _failed = true;
            _log.Error(message);
            throw IOException(message);
        }
        // If 60 of 100 bytes were taken, the next turn offers the last 40.
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
}

void DescriptorResultsStream::Flush() {
    // fsync reports EINVAL for descriptors that cannot be synchronized, such as pipes.
    if (_descriptor >= 0 && ::fsync(_descriptor) != 0 && errno != EINVAL) {
        _log.Error(fmt::format("Cannot put the results on storage: {}", std::strerror(errno)));
    }
}

} // namespace kestrel::debug
