#pragma once
// How the files behind Files.h open a path: by its descriptor, and only once it is examined and found to be a regular
// file, so that nothing else that has the name (a FIFO, a device, a folder) is ever opened. For those files alone.

#include "engine/base/Exception.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <unistd.h>
#include <utility>

namespace kestrel::engine::files {

[[nodiscard]] std::string ErrorText(int code);

/// An open descriptor, closed with it. Move-only.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : _descriptor(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : _descriptor(std::exchange(other._descriptor, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            if (_descriptor >= 0) {
                ::close(_descriptor);
            }
            _descriptor = std::exchange(other._descriptor, -1);
        }
        return *this;
    }
    ~Descriptor() {
        if (_descriptor >= 0) {
            ::close(_descriptor);
        }
    }
    [[nodiscard]] int Get() const { return _descriptor; }
    /// Throws with the error of closing: for a write, the last place where a failure shows.
    void Close(const std::filesystem::path& path) {
        if (::close(std::exchange(_descriptor, -1)) != 0) {
            throw IOException(fmt::format("Cannot write {}: {}", path.string(), ErrorText(errno)));
        }
    }

private:
    int _descriptor;
};

[[nodiscard]] std::string TooLarge(std::size_t bound);
[[nodiscard]] std::string KindOf(mode_t mode);

/// The outcome of opening one path for reading; `Kind` is set for something other than a regular file, which was not
/// opened, and `Why` for a file that may not be read.
struct Examined {
    Descriptor File{-1};
    std::uintmax_t Size = 0;
    int Error = 0;
    std::string Kind;
    std::string Why;
};

[[nodiscard]] Examined OpenRegular(const std::filesystem::path& path, std::size_t bound);

/// What reading one path gave: its bytes, or why there are none.
struct Opened {
    std::string Bytes;
    int Error = 0;
    std::string Kind;
    std::string Why;
};

[[nodiscard]] Opened ReadRegular(const std::filesystem::path& path, std::size_t bound);

/// Throws what `code` means for `path`: FileNotFoundException, DirectoryNotFoundException when its folder is missing
/// too, or IOException.
[[noreturn]] void ThrowLastError(std::string_view verb, const std::filesystem::path& path, int code);

} // namespace kestrel::engine::files
