#include "startup/PackageIdentity.h"

#include "core/logging/Logs.h"
#include "core/storage/FileStorage.h"
#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "engine/base/Runtime.h"
#include "engine/crypto/Digest.h"
#include "engine/json/JsonCodec.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sys/stat.h>

namespace kestrel::startup {
namespace {

/// A file of the game, by the name that it has in the identity.
struct GameFile {
    std::string Name;
    std::filesystem::path Path;
};

std::vector<GameFile> GameFiles(const std::filesystem::path& package,
                                const std::vector<std::filesystem::path>& programs) {
    std::vector<GameFile> files;
    std::error_code failed;
    for (std::filesystem::recursive_directory_iterator entry(package, failed), end; !failed && entry != end;
         entry.increment(failed)) {
        if (std::error_code kind; entry->is_regular_file(kind)) {
            files.push_back({"package/" + entry->path().lexically_relative(package).generic_string(), entry->path()});
        }
    }
    std::ranges::sort(files, {}, &GameFile::Name);
    std::vector<std::filesystem::path> seen;
    for (const std::filesystem::path& program : programs) {
        std::error_code ignored;
        const std::filesystem::path real = std::filesystem::weakly_canonical(program, ignored);
        if (std::ranges::find(seen, real) == seen.end()) {
            seen.push_back(real);
            files.push_back({"program/" + program.filename().string(), real});
        }
    }
    return files;
}

/// What changes whenever a file's bytes are written, and whether every file was last changed long enough ago that a
/// write in the same tick of the file system's clock cannot have left its stamp as it was.
struct Stamped {
    std::string Digest;
    bool Settled = true;
};

/// The file system stamps times of change at its clock's tick, a few milliseconds.
constexpr std::int64_t SettledSeconds = 2;

Stamped Stamp(const std::vector<GameFile>& files) {
    std::string stamp;
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    bool settled = true;
    for (const GameFile& file : files) {
        struct stat status{};
        if (::stat(file.Path.c_str(), &status) != 0) {
            stamp += file.Name + " -\n";
            continue;
        }
        settled = settled && now - status.st_ctim.tv_sec >= SettledSeconds;
        stamp += fmt::format("{} {} {} {}.{} {}.{}\n", file.Name, status.st_size, status.st_ino, status.st_mtim.tv_sec,
                             status.st_mtim.tv_nsec, status.st_ctim.tv_sec, status.st_ctim.tv_nsec);
    }
    return {Digest::Sha1Hex(stamp), settled};
}

std::string Identity(const std::vector<GameFile>& files) {
    Digest digest(DigestKind::Sha1);
    std::string buffer(std::size_t{1} << 16, '\0');
    for (const GameFile& file : files) {
        // Each file framed by its name, so that no two sets of files read as one.
        digest.Append(file.Name);
        digest.Append(std::string_view("\0", 1));
        std::ifstream in(file.Path, std::ios::binary);
        if (!in) {
            digest.Append("-unreadable-");
            continue;
        }
        std::uint64_t length = 0;
        while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
            digest.Append(std::string_view(buffer.data(), static_cast<std::size_t>(in.gcount())));
            length += static_cast<std::uint64_t>(in.gcount());
        }
        digest.Append(std::string(1, '\0') + std::to_string(length) + std::string(1, '\0'));
    }
    std::string hex;
    for (const unsigned char byte : digest.Result()) {
        hex += fmt::format("{:02x}", byte);
    }
    return hex;
}

/// What the cache keeps of the identity.
struct KeptIdentity {
    std::string Stamp;
    std::string Identity;
    KESTREL_FIELDS(Stamp, Identity)
};

/// The game's identity, once found.
struct FoundIdentity {
    std::optional<std::string> Identity;
};

} // namespace

const std::string& GameIdentity() {
    FoundIdentity& found = PerGame<FoundIdentity>();
    if (!found.Identity) {
        const Application& application = PerGame<Application>();
        found.Identity = PackageIdentity(application.PackageFolder, {RunningProgram()}, application.CacheFolder);
    }
    return *found.Identity;
}

void KnowGameIdentity(std::string identity) {
    PerGame<FoundIdentity>().Identity = std::move(identity);
}

std::filesystem::path RunningProgram() {
    std::error_code failed;
    return std::filesystem::read_symlink("/proc/self/exe", failed);
}

std::string PackageIdentity(const std::filesystem::path& package, const std::vector<std::filesystem::path>& programs,
                            const std::filesystem::path& cacheFolder) {
    const std::vector<GameFile> files = GameFiles(package, programs);
    const Stamped stamped = Stamp(files);
    const std::string& stamp = stamped.Digest;
    FileStorage cache(cacheFolder.string(), Logs::Storage(), StoredFileBound::Record);
    try {
        if (cache.Exists(PackageIdentityKey)) {
            const auto kept =
                FromJson<KeptIdentity>(Json::Parse(Convert::ToString(cache.ReadStream(PackageIdentityKey))));
            if (kept.Stamp == stamp && kept.Identity.size() == 40) {
                return kept.Identity;
            }
        }
    } catch (const std::exception& error) {
        // Found afresh and kept again; what stood in its place was set aside by the read, and is said here once.
        Logs::Bootstrap().WarningFormat(
            "The kept identity of the package ({0}) cannot be read, and is found again: {1}", PackageIdentityKey,
            error);
    }
    KeptIdentity found{stamp, Identity(files)};
    if (!stamped.Settled) {
        // Just written: kept, it might hide a write that is yet to come in the same tick.
        return found.Identity;
    }
    try {
        cache.WriteTransactional(PackageIdentityKey, Convert::ToStream(ToJson(found).Text()));
    } catch (const std::exception& error) {
        Logs::Bootstrap().WarningFormat("The identity of the package could not be kept, and is read again at the next "
                                        "start: {0}",
                                        error);
    }
    return found.Identity;
}

} // namespace kestrel::startup
