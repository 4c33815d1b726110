// The files of the game's own package, and files written in place where no crash matters; what the game keeps for
// itself is read, set aside and written by the files in files/.

#include "engine/base/Files.h"

#include "engine/base/Exception.h"
#include "engine/base/files/RegularFiles.h"

#include <fmt/format.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace kestrel::engine {
namespace {

using files::Descriptor;
using files::KindOf;
using files::Opened;
using files::ReadRegular;
using files::ThrowLastError;

/// Package files: the largest, a piece of music, is a few MiB.
constexpr std::size_t PackageFileBound = std::size_t{1} << 30;

} // namespace

std::string ReadFile(const std::filesystem::path& path) {
    Opened opened = ReadRegular(path, PackageFileBound);
    if (!opened.Kind.empty()) {
        throw IOException(fmt::format("Cannot read {}: {} has its name", path.string(), opened.Kind));
    }
    if (opened.Error != 0) {
        ThrowLastError("read", path, opened.Error);
    }
    if (!opened.Why.empty()) {
        throw IOException(fmt::format("Cannot read {}: {}", path.string(), opened.Why));
    }
    return std::move(opened.Bytes);
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code reportedByOpening;
    create_directories(path.parent_path(), reportedByOpening);
    Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    if (file.Get() < 0) {
        ThrowLastError("write", path, errno);
    }
    if (struct stat status{}; ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        throw IOException(fmt::format("Cannot write {}: {} has its name", path.string(), KindOf(status.st_mode)));
    }
    while (!bytes.empty()) {
        const ssize_t written = ::write(file.Get(), bytes.data(), bytes.size());
        if (written >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (errno != EINTR) {
            ThrowLastError("write", path, errno);
        }
    }
    file.Close(path);
}
} // namespace kestrel::engine
