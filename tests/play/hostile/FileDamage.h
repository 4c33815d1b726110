#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kestrel::hostile {

/// What a stored file may become: another kind of object in its place, or bytes that are not what it holds.
enum class Damage { Loop, LinkToZero, Fifo, Folder, Empty, Huge, Unreadable, Garbage, CutShort };
inline constexpr Damage Damages[] = {Damage::Loop, Damage::LinkToZero, Damage::Fifo,    Damage::Folder,  Damage::Empty,
                                     Damage::Huge, Damage::Unreadable, Damage::Garbage, Damage::CutShort};

[[nodiscard]] std::string_view NameOf(Damage damage);

/// Damages the file at `path` (one that holds JSON when `isJson`). A file that can be opened and read holds the bytes
/// given after the damage; nothing for the other kinds.
std::optional<std::string> Lay(const std::filesystem::path& path, bool isJson, Damage damage);
/// Whether the object at `path` is the one that `damage` laid at `laidAt`, for a kind that cannot be read as bytes: it
/// may since have been moved aside.
[[nodiscard]] bool IsLaid(const std::filesystem::path& path, const std::filesystem::path& laidAt, Damage damage);

} // namespace kestrel::hostile
