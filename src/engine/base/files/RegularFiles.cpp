/*
 * Opens and reads regular files up to a size bound, and puts failures into words. ReadRegular goes
 * through OpenRegular, which hands over a descriptor only once its checks have passed; otherwise
 * the result carries the error number, the kind of thing found or the reason. ThrowLastError turns
 * an error number into an exception.
 */
#include "engine/base/files/RegularFiles.h"

#include "engine/base/Exception.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace kestrel::engine::files {

std::string ErrorText(int code) {
    return std::generic_category().message(code);
}

std::string TooLarge(std::size_t bound) {
    return fmt::format("it holds more than the {} bytes that such a file may hold", bound);
}

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "something other than a file";
}

Examined OpenRegular(const std::filesystem::path& path, std::size_t bound) {
    Examined opened;
    struct stat status{};
    // Examined before it is opened: opening a FIFO or a device can block, or do something of its own.
    if (::stat(path.c_str(), &status) != 0) {
        opened.Error = errno;
        // stat follows links and lstat does not: when only lstat finds the name, it is a link
        // whose target is missing. The error is saved first, as lstat may overwrite errno.
        if (struct stat link{}; opened.Error == ENOENT && ::lstat(path.c_str(), &link) == 0) {
            opened.Kind = "a link to nothing";
        } else if (opened.Error == ELOOP) {
            opened.Kind = "a loop of links";
        }
        return opened;
    }
    if (!S_ISREG(status.st_mode)) {
        opened.Kind = KindOf(status.st_mode);
        return opened;
    }
    // O_NONBLOCK keeps the open from hanging if a FIFO has taken the name since; O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0) {
        opened.Error = errno;
        return opened;
    }
    // What was opened is what is read, whatever took the name in between.
    if (::fstat(file.Get(), &status) != 0) {
        opened.Error = errno;
        return opened;
    }
    if (!S_ISREG(status.st_mode)) {
        opened.Kind = KindOf(status.st_mode);
        return opened;
    }
    opened.Size = static_cast<std::uintmax_t>(status.st_size);
    if (opened.Size > bound) {
        opened.Why = TooLarge(bound);
        return opened;
    }
    opened.File = std::move(file);
    return opened;
}

Opened ReadRegular(const std::filesystem::path& path, std::size_t bound) {
    Examined examined = OpenRegular(path, bound);
    Opened opened{{}, examined.Error, std::move(examined.Kind), std::move(examined.Why)};
    if (examined.File.Get() < 0) {
        return opened;
    }
    // The size may be wrong, or grow while it is read: the bound holds whatever it says.
    opened.Bytes.resize(std::min<std::size_t>(static_cast<std::size_t>(examined.Size), bound) + 1);
    // The buffer has one byte more than the stated size, so a file of that size meets its end
    // without growing it: 10 bytes fill 10 of 11, and the next read returns 0.
    std::size_t filled = 0;
    for (;;) {
        if (filled == opened.Bytes.size()) {
            // The buffer stops at bound + 1 bytes; filling the last one shows that the file is too
            // large.
            if (filled > bound) {
                opened.Bytes.clear();
                opened.Why = TooLarge(bound);
                return opened;
            }
            // A full buffer is enlarged before the read, so a count of 0 below means the end of
            // the file and not a lack of room.
            opened.Bytes.resize(std::min(bound + 1, opened.Bytes.size() * 2));
        }
        const ssize_t count = ::read(examined.File.Get(), opened.Bytes.data() + filled, opened.Bytes.size() - filled);
        if (count == 0) {
            break;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            opened.Error = errno;
            opened.Bytes.clear();
            return opened;
        }
        filled += static_cast<std::size_t>(count);
    }
    opened.Bytes.resize(filled);
    return opened;
}

[[noreturn]] void ThrowLastError(std::string_view verb, const std::filesystem::path& path, int code) {
    const std::string message = fmt::format("Cannot {} {}: {}", verb, path.string(), ErrorText(code));
    if (code != ENOENT) {
        throw IOException(message);
    }
    // This overload reports errors instead of throwing, and a parent that cannot be examined
    // counts as missing. A bare name has no parent and goes on to FileNotFoundException.
    if (std::error_code ignored; path.has_parent_path() && !is_directory(path.parent_path(), ignored)) {
        throw DirectoryNotFoundException(message);
    }
    throw FileNotFoundException(message);
}

} // namespace kestrel::engine::files
