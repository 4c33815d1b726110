#include "play/hostile/FileDamage.h"

#include "engine/base/Exception.h"
#include "engine/base/Files.h"

#include <algorithm>
#include <fcntl.h>
#include <fmt/format.h>
#include <random>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kestrel::hostile {

std::string_view NameOf(Damage damage) {
    constexpr std::string_view names[] = {
        "loop",        "link_to_zero", "fifo",     "folder",         "empty",         "huge",         "unreadable",
        "garbage",     "cut_short",    "dangling", "link_to_folder", "socket",        "link_to_fifo", "json_array",
        "json_number", "json_null",    "only_bom", "invalid_utf8",   "folder_is_file"};
    static_assert(std::size(names) == std::size(Damages));
    return names[static_cast<int>(damage)];
}

namespace {

// What the links laid in a file's place point to, in the same folder: fixed names, so that a link is known for what it
// is under the name that it is set aside by too.
constexpr std::string_view NoTarget = "nothing-by-this-name";
constexpr std::string_view FifoTarget = "a-fifo";

/// A listening socket's name at `path`, which then stays when the socket is closed.
void MakeSocket(const std::filesystem::path& path) {
    sockaddr_un address{.sun_family = AF_UNIX};
    // A name too long for the address is reached through the folder's descriptor.
    const int folder = ::open(path.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const std::string name = path.string().size() < sizeof address.sun_path
                                 ? path.string()
                                 : fmt::format("/proc/self/fd/{}/{}", folder, path.filename().string());
    const int made = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool bound = folder >= 0 && made >= 0 && name.size() < sizeof address.sun_path &&
                       (name.copy(address.sun_path, name.size()),
                        ::bind(made, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
    if (made >= 0) {
        ::close(made);
    }
    if (folder >= 0) {
        ::close(folder);
    }
    if (!bound) {
        throw Exception("Cannot make a socket at " + path.string());
    }
}

} // namespace

std::optional<std::string> Lay(const std::filesystem::path& path, bool isJson, Damage damage) {
    if (damage == Damage::FolderIsFile) {
        // Once for all the files of the folder.
        if (!std::filesystem::is_regular_file(path.parent_path())) {
            std::filesystem::remove_all(path.parent_path());
            WriteFile(path.parent_path(), "a file where a folder was");
        }
        return std::nullopt;
    }
    const std::string before = std::filesystem::is_regular_file(path) ? ReadFile(path) : "";
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path.parent_path());
    switch (damage) {
    case Damage::Loop:
        std::filesystem::create_symlink(path.filename(), path);
        return std::nullopt;
    case Damage::LinkToZero:
        std::filesystem::create_symlink("/dev/zero", path);
        return std::nullopt;
    case Damage::Fifo:
        if (mkfifo(path.c_str(), 0600) != 0) {
            throw Exception("Cannot make a FIFO");
        }
        return std::nullopt;
    case Damage::Folder:
        std::filesystem::create_directories(path / "inside");
        return std::nullopt;
    case Damage::Dangling:
        std::filesystem::create_symlink(NoTarget, path);
        return std::nullopt;
    case Damage::LinkToFolder:
        std::filesystem::create_symlink(".", path);
        return std::nullopt;
    case Damage::Socket:
        MakeSocket(path);
        return std::nullopt;
    case Damage::LinkToFifo:
        // One FIFO serves every link laid in the folder.
        if (mkfifo((path.parent_path() / FifoTarget).c_str(), 0600) != 0 && errno != EEXIST) {
            throw Exception("Cannot make a FIFO");
        }
        std::filesystem::create_symlink(FifoTarget, path);
        return std::nullopt;
    case Damage::Unreadable:
        if (geteuid() == 0) {
            // Root reads past any mode: this link opens, and every read of it fails.
            std::filesystem::create_symlink("/proc/self/mem", path);
        } else {
            WriteFile(path, before);
            std::filesystem::permissions(path, std::filesystem::perms::none);
        }
        return std::nullopt;
    case Damage::Empty:
    case Damage::Huge:
    case Damage::Garbage:
    case Damage::CutShort:
    case Damage::JsonArray:
    case Damage::JsonNumber:
    case Damage::JsonNull:
    case Damage::OnlyByteOrderMark:
    case Damage::InvalidUtf8:
    case Damage::FolderIsFile:
        break;
    }
    std::string bytes;
    if (damage == Damage::Huge) {
        // Over any sane bound, and still what the file's kind looks like.
        constexpr std::size_t size = 64u << 20;
        bytes = isJson ? R"({"pad":")" + std::string(size, 'x') + R"("})" : std::string(size, 'x');
    } else if (damage == Damage::Garbage) {
        std::mt19937 random(7);
        bytes.resize(4096);
        std::ranges::generate(bytes, [&] { return static_cast<char>(random()); });
    } else if (damage == Damage::CutShort) {
        bytes = before.empty() ? R"({"cut)" : before.substr(0, before.size() / 2);
    } else if (damage == Damage::JsonArray) {
        bytes = "[1, 2, 3]";
    } else if (damage == Damage::JsonNumber) {
        bytes = "42";
    } else if (damage == Damage::JsonNull) {
        bytes = "null";
    } else if (damage == Damage::OnlyByteOrderMark) {
        bytes = "\xEF\xBB\xBF";
    } else if (damage == Damage::InvalidUtf8) {
        // Within the first text of a JSON file, where a reader that checks its text must see it.
        bytes = before.empty() ? R"({"a":1})" : before;
        const std::size_t quote = bytes.find('"');
        bytes.insert(quote == std::string::npos ? 0 : quote + 1, "\xC0\xFF");
    }
    WriteFile(path, bytes);
    return bytes;
}

bool IsLaid(const std::filesystem::path& path, const std::filesystem::path& laidAt, Damage damage) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(path, error);
    switch (damage) {
    case Damage::Loop:
        // A link to the name it was laid under: once moved aside, it names the file made anew there.
        return is_symlink(status) && std::filesystem::read_symlink(path, error) == laidAt.filename();
    case Damage::LinkToZero:
        return is_symlink(status) && std::filesystem::read_symlink(path, error) == "/dev/zero";
    case Damage::Fifo:
        return is_fifo(status);
    case Damage::Folder:
        return is_directory(status);
    case Damage::Unreadable:
        return is_symlink(status) || is_regular_file(status);
    case Damage::Dangling:
        return is_symlink(status) && std::filesystem::read_symlink(path, error) == NoTarget;
    case Damage::LinkToFolder:
        return is_symlink(status) && std::filesystem::read_symlink(path, error) == ".";
    case Damage::Socket:
        return is_socket(status);
    case Damage::LinkToFifo:
        return is_symlink(status) && std::filesystem::read_symlink(path, error) == FifoTarget;
    default:
        return false;
    }
}

} // namespace kestrel::hostile
