#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kestrel::hostile {

/// What a stored file may become: another kind of object in its place, or bytes that are not what it holds.
enum class Damage {
    Loop,
    LinkToZero,
    Fifo,
    Folder,
    Empty,
    Huge,
    Unreadable,
    Garbage,
    CutShort,
    Dangling,     ///< A link to nothing.
    LinkToFolder, ///< A link to the folder that holds it.
    Socket,
    LinkToFifo,
    JsonArray, ///< Valid JSON of another shape than the file's.
    JsonNumber,
    JsonNull,
    OnlyByteOrderMark,
    InvalidUtf8,  ///< The file's own bytes, with a byte that UTF-8 never holds in its first text.
    FolderIsFile, ///< The folder that holds it is a file: for a file in a folder of the data folder.
};
inline constexpr Damage Damages[] = {Damage::Loop,
                                     Damage::LinkToZero,
                                     Damage::Fifo,
                                     Damage::Folder,
                                     Damage::Empty,
                                     Damage::Huge,
                                     Damage::Unreadable,
                                     Damage::Garbage,
                                     Damage::CutShort,
                                     Damage::Dangling,
                                     Damage::LinkToFolder,
                                     Damage::Socket,
                                     Damage::LinkToFifo,
                                     Damage::JsonArray,
                                     Damage::JsonNumber,
                                     Damage::JsonNull,
                                     Damage::OnlyByteOrderMark,
                                     Damage::InvalidUtf8,
                                     Damage::FolderIsFile};

[[nodiscard]] std::string_view NameOf(Damage damage);

/// Damages the file at `path` (one that holds JSON when `isJson`). A file that can be opened and read holds the bytes
/// given after the damage; nothing for the other kinds.
std::optional<std::string> Lay(const std::filesystem::path& path, bool isJson, Damage damage);
/// Whether the object at `path` is the one that `damage` laid at `laidAt`, for a kind that cannot be read as bytes: it
/// may since have been moved aside.
[[nodiscard]] bool IsLaid(const std::filesystem::path& path, const std::filesystem::path& laidAt, Damage damage);

} // namespace kestrel::hostile
