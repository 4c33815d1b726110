#include "startup/ContentProof.h"

#include "core/logging/Logs.h"
#include "engine/assets/ContentCheck.h"
#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "engine/base/Runtime.h"
#include "engine/base/TypeName.h"
#include "engine/crypto/Digest.h"
#include "engine/json/JsonCodec.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "net/content/StackProof.h"
#include "startup/ContentTypes.h"
#include "startup/PackageIdentity.h"
#include "startup/ProvingStart.h"
#include "startup/lastgood/CrashWatch.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <set>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <typeindex>
#include <unistd.h>

extern char** environ;

namespace kestrel::startup {
namespace {

/// What a file gives to the code that reads it, in so far as a file that replaces it must give it too: the class of
/// its asset, and for a template the classes of the parts of its root, which the code that takes the template looks
/// for (a track chunk's root, a screen's).
struct Given {
    const std::type_info* Type = &typeid(void);
    std::map<std::type_index, const std::type_info*> RootParts;
};

Given GivenBy(const Asset& asset) {
    Given given{&typeid(asset), {}};
    if (const auto* made = dynamic_cast<const Template*>(&asset); made && made->Root) {
        for (const std::shared_ptr<Component>& part : made->Root->Components()) {
            const Component& kind = *part;
            given.RootParts.emplace(typeid(kind), &typeid(kind));
        }
    }
    return given;
}

/// A game of its own on this thread, with the package's content mounted, for the game's loader to read in.
class LoaderGame {
public:
    explicit LoaderGame(const std::filesystem::path& package) : _runtime(Runtime::ThisThreadOnly{}) {
        RegisterContentTypes();
        PerGame<Application>().PackageFolder = package;
        PerGame<Scene>();
        PerGame<Assets>().Files.Mount(package / "content");
    }

private:
    Runtime _runtime;
};

/// Each file of the bundles to prove, once, with the bundle that lies on top of it: the one whose file the game reads.
std::map<std::string, const net::BundleProof::Laid*> TopmostFiles(const net::BundleProof& proof) {
    std::map<std::string, const net::BundleProof::Laid*> files;
    for (const net::BundleProof::Laid& laid : proof.Bundles) {
        for (const net::UnpackedBundle::Entry& entry : laid.Unpacked->Entries()) {
            files[entry.Name] = &laid;
        }
    }
    return files;
}

/// What each of the package's files that the bundles replace gives, read by the game's own loader.
std::map<std::string, Given> GivenByThePackage(const std::filesystem::path& package,
                                               const std::map<std::string, const net::BundleProof::Laid*>& files) {
    const LoaderGame game(package);
    Assets& assets = PerGame<Assets>();
    std::map<std::string, Given> given;
    for (const auto& [name, laid] : files) {
        if (!assets.Files.Contains(name)) {
            continue;
        }
        try {
            if (const std::shared_ptr<Asset> asset = ContentCheck::Load(assets, name)) {
                given.emplace(name, GivenBy(*asset));
            }
        } catch (const std::exception&) {
            // A file of the package that does not stand alone is read only as part of another, which reads the
            // bundle's in its place.
        }
    }
    return given;
}

/// Throws ContentException, naming the file, where it gives less than the package's file that it replaces.
void RequireWhatThePackageGives(const std::string& name, const Asset& asset, const Given& packaged) {
    const Given given = GivenBy(asset);
    if (*given.Type != *packaged.Type) {
        throw ContentException(fmt::format("{}: it is a {}, where the package's is a {}", name, TypeName(*given.Type),
                                           TypeName(*packaged.Type)));
    }
    for (const auto& [part, kind] : packaged.RootParts) {
        if (!given.RootParts.contains(part)) {
            throw ContentException(
                fmt::format("{}: its root has no {}, which the package's has", name, TypeName(*kind)));
        }
    }
}

/// The quoted strings of a JSON text: among them, the addresses of the files that it names.
std::set<std::string, std::less<>> QuotedIn(std::string_view text) {
    std::set<std::string, std::less<>> quoted;
    for (std::size_t open = text.find('"'); open != std::string_view::npos;) {
        std::size_t close = open + 1;
        while (close < text.size() && text[close] != '"') {
            close += text[close] == '\\' ? 2 : 1;
        }
        if (close >= text.size()) {
            break;
        }
        quoted.emplace(text.substr(open + 1, close - open - 1));
        open = text.find('"', close + 1);
    }
    return quoted;
}

/// The files of the content, beyond `files`, that name one of them or name a file that does, however far: what reads
/// the bundles' files, and is proven with them, as its own check is what knows how it uses them (a config that names a
/// timeline requires of it the signals that the game waits for). Templates are left to the proving start, which builds
/// every screen as the game does and names the file at fault.
std::vector<std::string> ReadersOf(const ContentFiles& content,
                                   const std::map<std::string, const net::BundleProof::Laid*>& files) {
    std::set<std::string, std::less<>> named;
    for (const auto& [name, laid] : files) {
        named.emplace(ContentFiles::AddressOf(name));
    }
    std::vector<std::pair<std::string, std::set<std::string, std::less<>>>> others;
    for (const std::string& name : content.Names()) {
        if (name.ends_with(".json") && !name.ends_with(".template.json") && !files.contains(name)) {
            others.emplace_back(name, QuotedIn(content.Bytes(name)));
        }
    }
    std::vector<std::string> readers;
    for (bool found = true; found;) {
        found = false;
        for (auto& [name, quoted] : others) {
            if (!quoted.empty() &&
                std::ranges::any_of(quoted, [&](const std::string& text) { return named.contains(text); })) {
                readers.push_back(name);
                named.emplace(ContentFiles::AddressOf(name));
                quoted.clear();
                found = true;
            }
        }
    }
    return readers;
}

/// The cook's check of each file of the bundles, the game's loader with checking on, in a game of its own on this
/// thread with the package's content beneath: a quick first gate before a start is spent on them. A file that replaces
/// one of the package's gives what the package's gives.
void CheckEachFile(const std::filesystem::path& package, const net::BundleProof& proof) {
    const std::map<std::string, const net::BundleProof::Laid*> files = TopmostFiles(proof);
    const std::map<std::string, Given> packaged = GivenByThePackage(package, files);
    const LoaderGame game(package);
    Assets& assets = PerGame<Assets>();
    // Over the stack as it will be laid: a file may name one that a bundle beneath supplies.
    for (const auto& [hash, file] : proof.Beneath) {
        net::UnpackedBundle::Open(file, net::BundleLocation::MaxUnpackedBytes).MountInto(assets.Files, hash);
    }
    for (const net::BundleProof::Laid& laid : proof.Bundles) {
        laid.Unpacked->MountInto(assets.Files);
    }
    assets.Checking = true;
    for (const auto& [name, laid] : files) {
        ContentCheck::Prove(assets, name);
        if (const auto replaced = packaged.find(name); replaced != packaged.end()) {
            RequireWhatThePackageGives(name, *assets.LoadFile(name), replaced->second);
        }
    }
    for (const std::string& reader : ReadersOf(assets.Files, files)) {
        ContentCheck::Prove(assets, reader);
    }
}

/// A folder of its own for one proving start, gone with it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-proof-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw IOException(fmt::format("cannot make a folder for the proof: {}", std::strerror(errno)));
        }
        _path = pattern;
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    [[nodiscard]] const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

/// What a start needs of the player's data folder so that it asks no question and plays the player's district: the
/// player's own files at the top of the folder (profile, settings, consent answers), read as stored files and never
/// written. Not the lock, the caches or the record of the last good start, which are this game's.
void CopyPlayersFiles(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::create_directories(to);
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator(from, failed)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".") || name == "lastGoodStart" || !entry.is_regular_file(failed) ||
            entry.is_symlink(failed)) {
            continue;
        }
        try {
            WriteFile(to / name, ReadStoredFile(entry.path(), StoredFileBound::Profile).TakeBytes());
        } catch (const std::exception& error) {
            // A file that the game cannot read is no file to it: the proving start goes without it, as the game does.
            Logs::Addressables().WarningFormat("The proof goes without the player's {0}: {1}", name, error);
        }
    }
}

/// How the proving game ended.
struct Ended {
    int Status = -1; ///< The exit code; 128 and the signal's number when a signal ended it.
    int Signal = 0;  ///< The signal that ended it, if one did.
    long PeakKiB = 0;
    bool Killed = false; ///< By this game, at its deadline.
};

/// Starts the game with these arguments, its output into `log`, and waits for it for at most `patience`; ends it then,
/// or as soon as `stop` is cancelled, and throws OperationCanceledException for that.
Ended RunGame(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
              const std::filesystem::path& log, std::chrono::duration<double> patience, const CancellationToken& stop) {
    std::vector<std::string> words{executable.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t id = 0;
    const int failure = ::posix_spawn(&id, executable.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0) {
        throw ContentException(fmt::format("the game that proves content cannot be started ({}): {}",
                                           executable.string(), std::strerror(failure)));
    }
    const auto until = std::chrono::steady_clock::now() + patience;
    Ended ended;
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = ::wait4(id, &status, WNOHANG, &usage);
        if (done == id || (done < 0 && errno != EINTR)) {
            break;
        }
        if (stop.IsCancellationRequested()) {
            ::kill(id, SIGKILL);
            ::wait4(id, &status, 0, &usage);
            throw OperationCanceledException();
        }
        if (std::chrono::steady_clock::now() > until) {
            ::kill(id, SIGKILL);
            ::wait4(id, &status, 0, &usage);
            ended.Killed = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ended.Signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    ended.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + ended.Signal;
    ended.PeakKiB = usage.ru_maxrss;
    return ended;
}

/// The crash that the proving start noted of itself (CrashWatch) as the signal that ended it was raised: a fatal signal
/// or an exception that nothing caught. A note of a main thread that stopped answering is of the wall time, and a note
/// beside any other end is not of that end.
std::optional<std::string> CrashOfItsOwn(const Ended& ended, const std::filesystem::path& dataFolder) {
    const std::optional<std::string> note = CrashWatch::TakeNote(dataFolder, Logs::Addressables());
    if (!note || ended.Signal == 0) {
        return std::nullopt;
    }
    if (*note == fmt::format("the game crashed on signal {}", ended.Signal) ||
        (ended.Signal == SIGABRT && *note == "the game crashed on an exception that nothing caught")) {
        return note;
    }
    return std::nullopt;
}

/// The start of the whole game over the stack, on a scratch copy of the data folder, within `patience` seconds.
void ProveByStart(const std::filesystem::path& package, const std::filesystem::path& dataFolder,
                  const net::BundleProof& proof, const ProvingGame& game, double patience) {
    const ScratchFolder scratch;
    CopyPlayersFiles(dataFolder, scratch.Path() / "data");
    // The identity of the game that it is, found by this start, which it would otherwise read whole again.
    std::error_code unkept;
    std::filesystem::create_directories(scratch.Path() / "data/cache", unkept);
    std::filesystem::copy_file(dataFolder / "cache" / PackageIdentityKey,
                               scratch.Path() / "data/cache" / PackageIdentityKey, unkept);
    // Its own deadline ends it with a verdict that says what it showed; this one, a little later, is for a start that
    // no longer runs its frames.
    const double own = std::max(patience - ProvingGame::EndingSeconds, patience / 2);
    std::vector<std::string> arguments{"--package",        package.string(),
                                       "--data-dir",       (scratch.Path() / "data").string(),
                                       "--services",       "none",
                                       "--verdict",        (scratch.Path() / "verdict.json").string(),
                                       "--prove-deadline", fmt::format("{:.3f}", own),
                                       "--prove-content",  (scratch.Path() / "stack").string()};
    // Listed in a file of their own, for a command line holds a few thousand bundles at most.
    std::string stack;
    for (const auto& [hash, file] : proof.Beneath) {
        stack += file.string() + "\n";
    }
    for (const net::BundleProof::Laid& laid : proof.Bundles) {
        stack += laid.Unpacked->File().string() + "\n";
    }
    WriteFile(scratch.Path() / "stack", stack);
    const auto started = std::chrono::steady_clock::now();
    const Ended ended = RunGame(game.Executable, arguments, scratch.Path() / "log",
                                std::chrono::duration<double>(patience), proof.Stop);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Only what the start's frames found, or a crash of its own, is a verdict on the content; what the wall time or
    // the system did to it is not.
    if (ended.Killed) {
        throw net::ProofCutShortException(
            fmt::format("the start that proves it did not end within the {:.1f} s that it was given", patience));
    }
    if (const std::optional<std::string> crash = CrashOfItsOwn(ended, scratch.Path() / "data")) {
        throw net::ContentVerdictException("the start that proves it crashed: " + *crash);
    }
    if (ended.Signal != 0) {
        throw net::ProofCutShortException(fmt::format(
            "the start that proves it was ended by signal {}, which it did not raise itself", ended.Signal));
    }
    std::optional<ProvingVerdict> verdict;
    try {
        verdict = FromJson<ProvingVerdict>(
            Json::Parse(ReadStoredFile(scratch.Path() / "verdict.json", StoredFileBound::Record).TakeBytes()));
    } catch (const std::exception&) {
        throw ContentException(fmt::format("the start that proves it ended with {} and gave no verdict", ended.Status));
    }
    if (verdict->CutShort) {
        throw net::ProofCutShortException(fmt::format(
            "the start that proves it came to its wall deadline after {} frames, before they decided anything",
            verdict->Frames));
    }
    if (!verdict->Faults.empty()) {
        throw net::ContentVerdictException(verdict->Faults.front());
    }
    if (!verdict->Passed() || ended.Status != 0) {
        throw ContentException(!verdict->HomeReached ? "the start that proves it never reached home"
                               : !verdict->RunDone   ? "the start that proves it never ended a run"
                               : !verdict->BackHome
                                   ? "the start that proves it never came back home"
                                   : fmt::format("the start that proves it ended with {}", ended.Status));
    }
    if (proof.Bundles.size() == 1) {
        Logs::Addressables().InfoFormat(
            "Proved the content bundle {0} by a start of the game in {1:F1} s, at most {2} MiB",
            proof.Bundles.front().Bundle.Name(), seconds, ended.PeakKiB / 1024);
    } else {
        Logs::Addressables().InfoFormat(
            "Proved {0} content bundles together by a start of the game in {1:F1} s, at most {2} MiB, the first {3}",
            proof.Bundles.size(), seconds, ended.PeakKiB / 1024, proof.Bundles.front().Bundle.Name());
    }
}

/// What was proven: a stack of bundles, by their hashes from the bottom up, over which package.
struct ProofRecord {
    std::string Package;
    std::vector<std::string> Stack;
    KESTREL_FIELDS(Package, Stack)

    bool operator==(const ProofRecord&) const = default;

    /// A record is stored by what it proves.
    [[nodiscard]] std::string Key() const { return Digest::Sha1Hex(ToJson(*this).Text()); }
};

ProofRecord RecordOf(const std::string& package, const net::BundleProof& proof) {
    ProofRecord record{package, {}};
    for (const auto& [hash, file] : proof.Beneath) {
        record.Stack.push_back(hash);
    }
    for (const net::BundleProof::Laid& laid : proof.Bundles) {
        record.Stack.push_back(laid.Bundle.Hash);
    }
    return record;
}

/// The priority of a proof beside play: below what the player is doing.
constexpr int BesidePlayNice = 19;

/// Less than this for the proving start is too little to start it at all.
constexpr double LeastStartSeconds = 0.1;

/// A record lists at most what a catalogue does.
constexpr std::size_t ProofRecordBound = net::ContentBundles::CatalogBound;

/// A record is kept for as long as the cache holds every bundle of its stack and the package is the one it proved
/// them over: whichever way a bundle left the cache in an earlier start, the records of its stacks go at the next.
void ForgetProofsOfBundlesGone(FileStorage& records, const std::filesystem::path& folder,
                               const std::filesystem::path& bundleFolder, const std::string& package) {
    std::vector<std::string> kept;
    std::error_code failed;
    for (std::filesystem::directory_iterator entry(folder, failed), end; !failed && entry != end;
         entry.increment(failed)) {
        const std::string key = entry->path().filename().string();
        try {
            const auto record = FromJson<ProofRecord>(Json::Parse(Convert::ToString(records.ReadStream(key))));
            std::error_code missing;
            if (record.Package == package && record.Key() == key &&
                std::ranges::all_of(record.Stack, [&](const std::string& hash) {
                    return std::filesystem::is_regular_file(bundleFolder / hash, missing);
                })) {
                kept.push_back(key);
            }
        } catch (const std::exception&) {
            // What cannot be read as a record is none, and goes with the records of bundles gone.
        }
    }
    if (failed && failed != std::errc::no_such_file_or_directory) {
        Logs::Addressables().WarningFormat("The records of proofs are kept, as they cannot be listed: {0}",
                                           failed.message());
        return;
    }
    try {
        records.Prune(kept);
    } catch (const std::exception& error) {
        Logs::Addressables().WarningFormat("The records of proofs of bundles gone from the cache stay: {0}", error);
    }
}

} // namespace

ProvingGame ProvingGame::Beside(const std::filesystem::path& package) {
    const char* named = std::getenv("KESTREL_PROVING_GAME");
    return {named && *named ? std::filesystem::path(named) : package.parent_path() / "kestrel"};
}

void ProveBundles(const std::filesystem::path& package, const std::filesystem::path& dataFolder,
                  const net::BundleProof& proof, const ProvingGame& game) {
    const auto started = std::chrono::steady_clock::now();
    const double patience = std::min(game.DeadlineSeconds, proof.Patience.TotalSeconds());
    try {
        CheckEachFile(package, proof);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const NoRoomException&) {
        throw;
    } catch (const std::exception& fault) {
        // The game's own loader, reading the bundles' files: what it finds is of them.
        throw net::ContentVerdictException(fault.what());
    }
    const double left = patience - std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (left < LeastStartSeconds) {
        throw net::ProofCutShortException(fmt::format(
            "the check of its files took the {:.1f} s that its proof may take, and left no time for a start",
            patience));
    }
    ProveByStart(package, dataFolder, proof, game, left);
}

void RequireProof(net::ContentBundles& bundles) {
    const Application& application = PerGame<Application>();
    const std::filesystem::path package = application.PackageFolder;
    const std::string identity = bundles.PackageIdentity;
    FileStorage records((application.CacheFolder / "proofs").string(), Logs::Storage(), ProofRecordBound);
    ForgetProofsOfBundlesGone(records, application.CacheFolder / "proofs", application.CacheFolder / "bundles",
                              identity);
    bundles.Proof = [package, identity, data = application.DataFolder,
                     records = std::move(records)](const net::BundleProof& proof) mutable {
        const ProofRecord record = RecordOf(identity, proof);
        const std::string key = record.Key();
        if (proof.Cached && records.Exists(key)) {
            try {
                if (FromJson<ProofRecord>(Json::Parse(Convert::ToString(records.ReadStream(key)))) == record) {
                    return;
                }
            } catch (const std::exception& error) {
                Logs::Addressables().WarningFormat("The record of a proof (cache/proofs/{0}) is unusable: {1}", key,
                                                   error);
            }
        }
        ProvingGame game = ProvingGame::Beside(package);
        if (proof.BesidePlay) {
            // What is left of the device: this thread is the proof's own, and the proving start inherits its priority.
            ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), BesidePlayNice);
            game.DeadlineSeconds = proof.Patience.TotalSeconds();
        }
        ProveBundles(package, data, proof, game);
        try {
            records.WriteTransactional(key, Convert::ToStream(ToJson(record).Text()));
        } catch (const std::exception& error) {
            // The proof stands: a later start that finds no record proves the stack again.
            Logs::Addressables().WarningFormat(
                "The proof of a stack of bundles could not be recorded (cache/proofs/{0}), "
                "and a later start proves it again: {1}",
                key, error);
        }
    };
}

} // namespace kestrel::startup
