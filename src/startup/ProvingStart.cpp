#include "startup/ProvingStart.h"

#include "core/features/DebugSettings.h"
#include "core/storage/Paths.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentFaults.h"
#include "engine/base/Application.h"
#include "engine/base/EngineLog.h"
#include "engine/base/Enum.h"
#include "engine/base/Files.h"
#include "engine/base/FrameLoop.h"
#include "engine/base/ScopeExit.h"
#include "engine/json/JsonCodec.h"
#include "engine/render/LoadedCode.h"
#include "net/content/BundleFormat.h"
#include "startup/PackageIdentity.h"
#include "startup/lastgood/CrashWatch.h"
#include "startup/proving/ProvingWalk.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>
#include <unistd.h>

namespace kestrel::startup {
namespace {

constexpr double FrameSeconds = 1.0 / 60;

/// Of the game's own clock, within which each way through the game comes to its end with good content, on any device
/// alike: one that takes more is kept from its end by the content. Good content takes a veteran's start through home,
/// a run and home again in 730 to 820 frames, and a newcomer's through the questions of a first start, home, every
/// screen, each shop, the tutorial and home again in 2,290; this allows either more than 5 times as many, 200 s of the
/// game's time, so that content that makes a way long but not endless passes.
constexpr std::int64_t WayFrames = 12000;

/// A line for a fault that names its file first.
std::string Naming(std::string_view file, std::string_view why) {
    return why.starts_with(file) ? std::string(why) : fmt::format("{}: {}", file, why);
}

/// A fault that names no file of the bundles, named after those of their documents that the game had read.
std::string NamingRead(const std::vector<std::string>& read, const std::string& fault) {
    if (read.empty() ||
        std::ranges::any_of(read, [&](const std::string& file) { return fault.find(file) != std::string::npos; })) {
        return fault;
    }
    return fmt::format("{}: {}", fmt::join(read, ", "), fault);
}

/// Test-only: "hang" keeps the proving start from ever ending, as a start caught in a loop would.
void ActOnFaultSwitch() {
    if (const char* fault = std::getenv("KESTREL_PROVING_FAULT"); fault && std::string_view(fault) == "hang") {
        for (;;) {
            ::pause();
        }
    }
}

/// A way into the game that some player of the device takes with the content, played by a start of its own.
struct Way {
    std::string_view Name; ///< As a line names the start that plays it.
    std::string_view Through;
    std::filesystem::path DataFolder;
    /// Every feature switch on, as the debug menu's switches turn them on, so that what a switch reveals is played.
    bool EverySwitchOn = false;
    WalkPlan Plan;
};

/// The data folder of a player who has never played: made beside the player's copy, gone with the proof. It keeps the
/// debug settings that turn every feature switch on.
class NewcomerFolder {
public:
    /// Throws IOException when the folder cannot be made.
    explicit NewcomerFolder(const std::filesystem::path& copy) {
        const std::filesystem::path beside = copy.empty() ? std::filesystem::temp_directory_path() : copy.parent_path();
        std::string pattern = (beside / "newcomer-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw IOException(
                fmt::format("cannot make a newcomer's data folder for the proof: {}", std::strerror(errno)));
        }
        _path = pattern;
        try {
            Fill();
        } catch (...) {
            Remove();
            throw;
        }
    }
    NewcomerFolder(const NewcomerFolder&) = delete;
    NewcomerFolder& operator=(const NewcomerFolder&) = delete;
    ~NewcomerFolder() { Remove(); }
    [[nodiscard]] const std::filesystem::path& Path() const { return _path; }

private:
    void Fill() const {
        core::DebugSettings switches;
        for (const Enumerator& feature : Enumerators<core::Feature>()) {
            if (const auto known = static_cast<core::Feature>(feature.Value); known != core::Feature::None) {
                switches.FeatureSettings.emplace_back(
                    core::FeatureSetting{known, core::FeatureProvider::Debug, core::FeatureState::Enabled});
            }
        }
        std::error_code unkept;
        std::filesystem::create_directories(_path / "settings", unkept);
        WriteFile(_path / "settings" / (core::Paths::Filename(core::DebugSettings::SettingsId) + ".json"),
                  ToJson(switches).Text());
    }
    void Remove() const {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }

    std::filesystem::path _path;
};

/// What the first way's game finds that is the same for the games of the ways after it.
struct Found {
    /// Notes a crash of its own, made as soon as the first game is there.
    std::optional<CrashWatch> Crashes;
    /// Of the package and the program, which every game of this process plays.
    std::optional<std::string> Identity;
};

/// Plays one way with the stack laid over the package, until it ends, meets a fault, runs out of frames or reaches
/// the wall's `deadline`.
ProvingVerdict PlayWay(const std::filesystem::path& stack, GameOptions options, const Way& way, Found& found,
                       std::chrono::steady_clock::time_point deadline) {
    const std::filesystem::path notes = options.DataFolder;
    options.DataFolder = way.DataFolder;
    options.Debug = way.EverySwitchOn;
    ProvingVerdict verdict;
    std::vector<std::string> bundleFaults;
    std::vector<std::string> exceptions;
    std::mutex exceptionsMutex;
    // The bundles' documents that the game has read, in order: a failure that names none of them is theirs.
    std::vector<std::string> read;
    try {
        Game game(options, [&](Game&) {
            // Each way's folder is a scratch one, thrown away with the proof: flushing every write to the disk cost
            // the proof about a fifth of its time, and far more on a busy disk.
            PerGame<Application>().DurableWrites = false;
            if (!found.Crashes) {
                found.Crashes.emplace(notes, false);
            }
            if (found.Identity) {
                KnowGameIdentity(*found.Identity);
            }
            std::istringstream listed(ReadStoredFile(stack, StoredFileBound::Profile).TakeBytes());
            for (std::string bundle; std::getline(listed, bundle);) {
                if (!bundle.empty()) {
                    net::UnpackedBundle::Open(bundle, net::BundleLocation::MaxUnpackedBytes)
                        .MountInto(PerGame<Assets>().Files, std::filesystem::path(bundle).filename().string());
                }
            }
            PerGame<Assets>().Files.Reading = [&read](std::string_view document) {
                if (!PerGame<Assets>().Files.OriginOf(document).empty() && std::ranges::count(read, document) == 0) {
                    read.emplace_back(document);
                }
            };
        });
        const ScopeExit unhook(
            [hook = PerGame<EngineLog>().AddHook([&](LogType type, std::string_view tag, std::string_view text) {
                // A screen that cannot be loaded is an error of the UI's, which plays on without it.
                if (type == LogType::Exception || (type == LogType::Error && tag == "ui")) {
                    const std::lock_guard lock(exceptionsMutex);
                    // A fault met on every frame is told once, so that the verdict stays one line's worth.
                    if (std::ranges::count(exceptions, text) == 0) {
                        exceptions.emplace_back(text);
                    }
                }
            })] { PerGame<EngineLog>().RemoveHook(hook); });
        // As a display would on opening and again at home, the code that loading ran is let go of.
        LoadedCode::LetGoOfAll();
        ProvingWalk walk(game, verdict, way.Plan);
        const auto failed = [&] {
            const std::lock_guard lock(exceptionsMutex);
            return !exceptions.empty() ||
                   std::ranges::any_of(PerGame<engine::ContentFaults>().Reported(),
                                       [](const engine::ContentFault& fault) { return !fault.Origin.empty(); });
        };
        bool homeSeen = false;
        while (walk.Step()) {
            // The frames decide before the wall does: a device slow enough to reach the deadline first says nothing
            // of the content.
            if (PerGame<FrameTime>().Frame >= WayFrames) {
                verdict.Faults.push_back(fmt::format("{} did not come through {} within {} frames ({})", way.Name,
                                                     way.Through, WayFrames, walk.Whereabouts()));
                break;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                verdict.CutShort = true;
                break;
            }
            PerGame<FrameLoop>().RunFrame(FrameSeconds);
            // The first fault decides the verdict: the start goes no further than it.
            if (!walk.Faults().empty() || failed()) {
                break;
            }
            if (!homeSeen && verdict.HomeReached) {
                homeSeen = true;
                LoadedCode::LetGoOfAll();
            }
        }
        for (const engine::ContentFault& fault : PerGame<engine::ContentFaults>().Reported()) {
            if (!fault.Origin.empty()) {
                bundleFaults.push_back(Naming(fault.File, fault.Why));
            }
        }
        PerGame<Assets>().Files.Reading = nullptr;
        found.Identity = GameIdentity();
        verdict.Frames = PerGame<FrameTime>().Frame;
        verdict.Faults.insert(verdict.Faults.end(), walk.Faults().begin(), walk.Faults().end());
        for (std::string& fault : verdict.Faults) {
            fault = NamingRead(read, fault);
        }
    } catch (const std::exception& error) {
        verdict.Faults.push_back(fmt::format("{} failed: {}", way.Name, error.what()));
    }
    // A reader's fault names the file of the bundle; the rest come after it.
    verdict.Faults.insert(verdict.Faults.begin(), bundleFaults.begin(), bundleFaults.end());
    const std::lock_guard lock(exceptionsMutex);
    for (const std::string& exception : exceptions) {
        verdict.Faults.push_back(NamingRead(read, "an error in the game: " + exception));
    }
    return verdict;
}

} // namespace

void ProvingStart::Declare(CLI::App& command) {
    CLI::Option* prove = command
                             .add_option("--prove-content", Stack,
                                         "Proves the unpacked bundles that this file lists, one a line, laid over the "
                                         "package in that order, by starts without a window through home and a run "
                                         "(a player's own and a newcomer's), and quits")
                             ->type_name("STACK")
                             ->check(CLI::ExistingFile);
    command.add_option("--verdict", Verdict, "Where --prove-content writes what it found")
        ->type_name("FILE")
        ->needs(prove)
        ->check([](const std::string& text) { return PathChecks::FileToWrite(text, "verdict"); });
    command.add_option("--prove-deadline", DeadlineSeconds, "Seconds of wall time that --prove-content may take")
        ->type_name("SECONDS")
        ->needs(prove)
        ->check(CLI::PositiveNumber);
}

int ProvingStart::Play(GameOptions options) const {
    ActOnFaultSwitch();
    options.Driven = true;
    options.Services = "none";
    options.Seed = options.Seed.value_or(1);
    const auto deadline =
        std::chrono::steady_clock::now() +
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(DeadlineSeconds));
    // Asked to quit from outside, it ends by that signal, which says nothing of the content: it has no window whose
    // quit it could wait for.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    // Its crash note in the player's copy, whose note the prover reads.
    Found found;
    ProvingVerdict verdict =
        PlayWay(Stack, options, {"the start", "home and a run", options.DataFolder}, found, deadline);
    if (verdict.Passed()) {
        try {
            const NewcomerFolder newcomer(options.DataFolder);
            const ProvingVerdict first = PlayWay(Stack, options,
                                                 {"a newcomer's first start",
                                                  "home, every screen, each shop and the tutorial",
                                                  newcomer.Path(),
                                                  true,
                                                  {.Screens = true, .Shops = true, .Tutorial = true}},
                                                 found, deadline);
            verdict.HomeReached = first.HomeReached;
            verdict.RunDone = first.RunDone;
            verdict.BackHome = first.BackHome;
            verdict.Faults = first.Faults;
            verdict.Frames += first.Frames;
            verdict.CutShort = first.CutShort;
        } catch (const std::exception& error) {
            // The device could not give the way the folder that it plays on: nothing is known of the content.
            fmt::print(stderr, "The proof is cut short: {}\n", error.what());
            verdict.CutShort = true;
        }
    }
    if (!Verdict.empty()) {
        WriteFile(Verdict, ToJson(verdict).Text());
    }
    return verdict.Passed() ? 0 : 1;
}

} // namespace kestrel::startup
