#include "engine/base/Files.h"

#include "engine/base/Exception.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

namespace kestrel::engine {
namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

[[noreturn]] void ThrowLastError(std::string_view verb, const std::filesystem::path& path) {
    const int code = errno;
    const std::string message =
        fmt::format("Cannot {} {}: {}", verb, path.string(), std::generic_category().message(code));
    if (code != ENOENT) {
        throw IOException(message);
    }
    if (std::error_code ignored; path.has_parent_path() && !is_directory(path.parent_path(), ignored)) {
        throw DirectoryNotFoundException(message);
    }
    throw FileNotFoundException(message);
}

} // namespace

std::string ReadFile(const std::filesystem::path& path) {
    const File file(std::fopen(path.c_str(), "rbe"), &std::fclose);
    if (!file) {
        ThrowLastError("read", path);
    }
    std::string bytes;
    std::error_code unknownSize;
    if (const auto size = file_size(path, unknownSize); !unknownSize) {
        bytes.reserve(size);
    }
    char block[16384];
    while (!std::feof(file.get())) {
        bytes.append(block, std::fread(block, 1, sizeof block, file.get()));
        if (std::ferror(file.get())) {
            ThrowLastError("read", path);
        }
    }
    return bytes;
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code reportedByOpening;
    create_directories(path.parent_path(), reportedByOpening);
    const File file(std::fopen(path.c_str(), "wbe"), &std::fclose);
    if (!file || (!bytes.empty() && std::fwrite(bytes.data(), bytes.size(), 1, file.get()) != 1) ||
        std::fflush(file.get()) != 0) {
        ThrowLastError("write", path);
    }
}

} // namespace kestrel::engine
