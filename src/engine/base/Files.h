#pragma once

#include "engine/base/Namespaces.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kestrel::engine {

/// The most that the game reads back of each kind of file that it keeps for itself. A larger file cannot be read: what
/// the game wrote is far smaller, so it can only be damage, and reading it would cost the start its memory and time.
struct StoredFileBound {
    static constexpr std::size_t Profile = std::size_t{8} << 20;
    /// The player settings, the consent answers and the device's settings files.
    static constexpr std::size_t Settings = std::size_t{1} << 20;
    static constexpr std::size_t Preferences = std::size_t{1} << 20;
    /// A stored login.
    static constexpr std::size_t Login = std::size_t{64} << 10;
    /// The small records kept to spare a request: the audience cache and the content versions.
    static constexpr std::size_t Record = std::size_t{1} << 20;
    /// What was downloaded or gathered and kept: the game data and its configuration, content bundles and catalogs,
    /// analytics event chunks. Also the bound of a store that is given none.
    static constexpr std::size_t Cache = std::size_t{256} << 20;
};

/// What reading a file that the game keeps for itself gave: its bytes, nothing (no file has the name), or the reason
/// that it cannot be read. A caller that asks for the bytes of a file that was not read gets an exception, never
/// empty bytes.
class [[nodiscard]] StoredFile {
public:
    enum class Outcome { Read, Missing, Unreadable };

    [[nodiscard]] static StoredFile Read(std::filesystem::path path, std::string bytes);
    [[nodiscard]] static StoredFile Missing(std::filesystem::path path);
    [[nodiscard]] static StoredFile Unreadable(std::filesystem::path path, std::string why);

    [[nodiscard]] Outcome State() const { return _outcome; }
    [[nodiscard]] bool IsRead() const { return _outcome == Outcome::Read; }
    [[nodiscard]] bool IsMissing() const { return _outcome == Outcome::Missing; }
    [[nodiscard]] const std::filesystem::path& Path() const { return _path; }
    /// Why it could not be read, and where it was set aside if it was; empty for a file that was read.
    [[nodiscard]] const std::string& Why() const { return _why; }
    /// Throws FileNotFoundException for a missing file, UnreadableFileException for one that cannot be read.
    [[nodiscard]] std::string TakeBytes() &&;

private:
    StoredFile(Outcome outcome, std::filesystem::path path, std::string text)
        : _outcome(outcome),
          _path(std::move(path)),
          _why(outcome == Outcome::Read ? "" : text),
          _bytes(outcome == Outcome::Read ? std::move(text) : "") {}

    Outcome _outcome;
    std::filesystem::path _path;
    std::string _why;
    std::string _bytes;
};

/// The one way to read back a file that the game keeps for itself. Only a regular file is read, or a link to one: it is
/// opened without blocking, examined once open and read only up to `bound` bytes. Anything else that has the name (a
/// folder, a FIFO, a device, a socket, a loop of links, a link to nothing) is never opened, and is set aside under the
/// first free name of `NAME.corrupt`, `NAME.corrupt.1`, ... so that the file can be made anew.
[[nodiscard]] StoredFile ReadStoredFile(const std::filesystem::path& path, std::size_t bound);

/// Moves whatever has the name, without following a link, to the first free name of `NAME.corrupt`,
/// `NAME.corrupt.1`, ... and never over anything. Gives the new path, or nothing when nothing has the name. Throws
/// IOException when it cannot be moved.
std::optional<std::filesystem::path> SetAsideStoredObject(const std::filesystem::path& path);

/// A file of the game's own package, read whole. Throws FileNotFoundException, DirectoryNotFoundException when its
/// folder is missing too, or IOException, for something other than a regular file too. Not for what the game keeps
/// for itself: ReadStoredFile reads that. Bytes travel as std::string throughout the game.
[[nodiscard]] std::string ReadFile(const std::filesystem::path& path);

/// Replaces the file in place, making its folder first. Throws IOException, also when something other than a regular
/// file has the name. Not for what must survive a crash.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

} // namespace kestrel::engine
