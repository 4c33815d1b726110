// Setting aside what stands where the game keeps a file or a folder: it is moved, never over anything, to a name that
// marks it as kept for whoever looks into the data folder, and that no later start moves, reads or enters again.

#include "engine/base/files/SetAside.h"
#include "engine/base/Files.h"

#include "engine/base/Exception.h"
#include "engine/base/files/RegularFiles.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>

namespace kestrel::engine {
namespace {

constexpr std::string_view SetAsideMark = ".corrupt";

} // namespace

namespace files {

int MoveAside(const std::filesystem::path& path, std::optional<std::filesystem::path>& aside) {
    if (struct stat link{}; ::lstat(path.c_str(), &link) != 0) {
        return errno == ENOENT ? 0 : errno;
    }
    // Moved again, it would gain a mark at every start until its name no longer fits.
    if (IsSetAsideName(path.filename().native())) {
        aside = path;
        return 0;
    }
    for (int copy = 0;; ++copy) {
        std::filesystem::path name = path;
        name += copy == 0 ? std::string(SetAsideMark) : fmt::format("{}.{}", SetAsideMark, copy);
        // Never over something kept before, even one that came in between.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) {
            aside = std::move(name);
            return 0;
        }
        if (errno == EINVAL) {
            // A file system that cannot refuse to replace: look first.
            if (struct stat taken{}; ::lstat(name.c_str(), &taken) == 0) {
                continue;
            }
            if (::rename(path.c_str(), name.c_str()) == 0) {
                aside = std::move(name);
                return 0;
            }
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
}

} // namespace files

using files::ErrorText;
using files::MoveAside;

std::optional<std::filesystem::path> SetAsideStoredObject(const std::filesystem::path& path) {
    std::optional<std::filesystem::path> aside;
    if (const int error = MoveAside(path, aside); error != 0) {
        throw IOException(fmt::format("Cannot set {} aside: {}", path.string(), ErrorText(error)));
    }
    return aside;
}

bool IsSetAsideName(std::string_view filename) {
    // The copy's number, if any, then the mark, after something of the name that was set aside.
    if (const std::size_t dot = filename.rfind('.');
        dot != std::string_view::npos && dot + 1 < filename.size() &&
        std::all_of(filename.begin() + static_cast<std::ptrdiff_t>(dot) + 1, filename.end(),
                    [](char letter) { return letter >= '0' && letter <= '9'; })) {
        filename = filename.substr(0, dot);
    }
    return filename.size() > SetAsideMark.size() && filename.ends_with(SetAsideMark);
}

std::optional<std::filesystem::path> MakeStoredFolder(const std::filesystem::path& folder) {
    std::error_code error;
    create_directories(folder, error);
    if (!error) {
        return std::nullopt;
    }
    // What stands in the way is the deepest of the names that something has, and that is no folder nor a link to one.
    std::optional<std::filesystem::path> aside;
    for (std::filesystem::path name = folder; name.has_relative_path(); name = name.parent_path()) {
        struct stat link{};
        if (::lstat(name.c_str(), &link) != 0) {
            continue;
        }
        if (struct stat target{}; ::stat(name.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) {
            break;
        }
        aside = SetAsideStoredObject(name);
        error.clear();
        create_directories(folder, error);
        break;
    }
    if (error) {
        throw IOException(fmt::format("Cannot make the folder {}: {}", folder.string(), error.message()));
    }
    return aside;
}

std::vector<SetAsideLink> SetAsideFolderLinks(const std::filesystem::path& folder) {
    std::vector<SetAsideLink> found;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (IsSetAsideName(entry->path().filename().native())) {
            entry.disable_recursion_pending();
            continue;
        }
        struct stat link{};
        struct stat target{};
        if (::lstat(entry->path().c_str(), &link) != 0 || !S_ISLNK(link.st_mode) ||
            ::stat(entry->path().c_str(), &target) != 0 || !S_ISDIR(target.st_mode)) {
            continue;
        }
        try {
            found.push_back({entry->path(), SetAsideStoredObject(entry->path()).value_or(entry->path()), {}});
        } catch (const std::exception& failure) {
            found.push_back({entry->path(), {}, failure.what()});
        }
    }
    if (error && error != std::errc::no_such_file_or_directory) {
        found.push_back({folder, {}, error.message()});
    }
    return found;
}

} // namespace kestrel::engine
