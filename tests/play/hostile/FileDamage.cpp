#include "play/hostile/FileDamage.h"

#include "engine/base/Exception.h"
#include "engine/base/Files.h"

#include <algorithm>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrel::hostile {

std::string_view NameOf(Damage damage) {
    constexpr std::string_view names[] = {"loop", "link_to_zero", "fifo",    "folder",   "empty",
                                          "huge", "unreadable",   "garbage", "cut_short"};
    return names[static_cast<int>(damage)];
}

std::optional<std::string> Lay(const std::filesystem::path& path, bool isJson, Damage damage) {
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
    default:
        return false;
    }
}

} // namespace kestrel::hostile
