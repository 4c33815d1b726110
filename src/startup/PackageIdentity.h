#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kestrel::startup {

/// What the game is, as what it trusts and proves goes by: the bytes of every file of the package and of each of the
/// programs, so that a new build, or a package changed by a single byte, trusts and proves nothing of an earlier one.
/// Both the record of the last good start and the records of proofs and refusals go by it. Reading 80 MB at every start
/// would cost a start about 0.15 s, so the identity is kept in `cacheFolder` with a stamp of every file (its size,
/// times of change and inode) and read again only while that stamp holds; any write to a file changes its stamp. A file
/// that cannot be read counts by its name alone. 40 hexadecimal digits.
[[nodiscard]] std::string PackageIdentity(const std::filesystem::path& package,
                                          const std::vector<std::filesystem::path>& programs,
                                          const std::filesystem::path& cacheFolder);

/// The identity of this game, once a game: its package and the program that runs, which is also the one that proves its
/// content (ProvingGame), kept in its cache folder.
[[nodiscard]] const std::string& GameIdentity();

/// Gives this game the identity that GameIdentity gave an earlier game of the same package and program in this
/// process, which would otherwise stamp every file of them again.
void KnowGameIdentity(std::string identity);

/// The file of the program that runs.
[[nodiscard]] std::filesystem::path RunningProgram();

/// Where PackageIdentity keeps what it found, within the cache folder.
inline constexpr const char* PackageIdentityKey = "identity";

} // namespace kestrel::startup
