#include <gtest/gtest.h>

#include "engine/base/Files.h"
#include "engine/json/Json.h"
#include "net/content/ContentBundles.h"
#include "play/hostile/Hostile.h"
#include "play/hostile/Served.h"
#include "play/support/PackageFiles.h"
#include "standins/server/StandInServices.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <optional>
#include <sched.h>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// What the device or the system does to a proof decides nothing of the content: a good bundle whose proving start is
// stopped past the start's wait, killed, ended from outside or starved of the processor is not refused, and shows by
// the third start after on an idle machine; a bad one is refused alike on a fast device and a slow one.

extern "C" char** environ;

namespace kestrel::hostile {
namespace {

/// What the good bundle shows at home in place of the package's words.
constexpr std::string_view NewWords = "RIDE THE NEW SEASON";

net::BundleArchive::Files GoodStrings() {
    Json strings = Json::Parse(PackageFile("localization_strings_en.txt"));
    strings.AsObject()["ui.screen_main.tap_to_play"] = Json(std::string(NewWords));
    return {{"localization_strings_en.txt", strings.Text()}};
}

/// The words of a process's command line.
std::vector<std::string> CommandLineOf(pid_t id) {
    std::ifstream in(fmt::format("/proc/{}/cmdline", id), std::ios::binary);
    std::vector<std::string> words;
    for (std::string word; std::getline(in, word, '\0');) {
        words.push_back(word);
    }
    return words;
}

pid_t ParentOf(pid_t id) {
    std::ifstream in(fmt::format("/proc/{}/stat", id));
    std::string stat((std::istreambuf_iterator<char>(in)), {});
    // The name in parentheses may hold spaces: the state and the parent follow its last parenthesis.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) {
        return 0;
    }
    std::istringstream rest(stat.substr(close + 1));
    std::string state;
    pid_t parent = 0;
    rest >> state >> parent;
    return parent;
}

/// A proving start of the game that plays on `saves`, other than those `seen`, found from outside as a tool of the
/// system would: a process whose command line proves content and whose parent plays on that data folder.
std::optional<pid_t> ProvingChildOf(const SaveFolder& saves, const std::set<pid_t>& seen) {
    const std::string folder = saves.Path().string();
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", failed)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::ranges::all_of(name, [](char c) { return c >= '0' && c <= '9'; })) {
            continue;
        }
        const pid_t id = std::stoi(name);
        if (seen.contains(id)) {
            continue;
        }
        const std::vector<std::string> words = CommandLineOf(id);
        if (std::ranges::find(words, "--prove-content") == words.end()) {
            continue;
        }
        const std::vector<std::string> parent = CommandLineOf(ParentOf(id));
        if (std::ranges::find(parent, folder) != parent.end()) {
            return id;
        }
    }
    return std::nullopt;
}

/// What is done from outside to the proving starts of a game, each as it is found (the first is the one that the
/// start waits for): whether to watch for another.
using OutsideAct = std::function<bool(pid_t, int)>;

/// Watches from outside for the proving starts of a game on `saves` and does `act` to each, on a thread of its own,
/// until `act` says it is done or the start ends.
class ProofWatcher {
public:
    ProofWatcher(const SaveFolder& saves, OutsideAct act)
        : _thread([&saves, act = std::move(act), this](const std::stop_token& stop) {
              std::set<pid_t> seen;
              while (!stop.stop_requested()) {
                  if (const std::optional<pid_t> child = ProvingChildOf(saves, seen)) {
                      seen.insert(*child);
                      ++_found;
                      if (!act(*child, _found)) {
                          _done = true;
                          return;
                      }
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(2));
              }
          }) {}
    [[nodiscard]] int Found() const { return _found; }
    [[nodiscard]] bool Done() const { return _done; }

private:
    std::atomic<int> _found = 0;
    std::atomic<bool> _done = false;
    std::jthread _thread;
};

/// How a proof is ended from outside.
struct OutsideEnd {
    std::string Name;
    OutsideAct Act;
    bool Quick = false;             ///< Played by ./check.
    bool RecordedBesidePlay = true; ///< The proof beside play ends in the start that met it.
    /// Prefixes the driver's command line: what else is done to the game that meets it.
    std::vector<std::string> Before;
    bool RefusedForThisGame = false; ///< A proof that could not be run: fetched again by the next start.
};

void PrintTo(const OutsideEnd& end, std::ostream* out) {
    *out << end.Name;
}

/// Sends the signal to the first proving start.
OutsideAct Sends(int signal) {
    return [signal](pid_t child, int) {
        ::kill(child, signal);
        return false;
    };
}

/// Holds the proving start still for that long, then lets it go.
void Stops(pid_t child, std::chrono::seconds hold) {
    ::kill(child, SIGSTOP);
    std::this_thread::sleep_for(hold);
    ::kill(child, SIGCONT);
}

std::vector<OutsideEnd> OutsideEnds() {
    std::vector<OutsideEnd> ends{
        // The issue's: held still longer than the start waits, as a crowded device would, then let go.
        {"stopped_past_the_wait",
         [](pid_t child, int) {
             Stops(child, std::chrono::seconds(14));
             return false;
         },
         true},
        {"killed", Sends(SIGKILL), true},
        {"terminated", Sends(SIGTERM)},
        // Beyond the list.
        {"hung_up", Sends(SIGHUP)},
        {"interrupted", Sends(SIGINT)},
        {"stopped_briefly",
         [](pid_t child, int) {
             Stops(child, std::chrono::seconds(2));
             return false;
         }},
        // Ended again as it is proven beside play: the next start proves it as it mounts it.
        {"killed_at_the_start_and_beside_play",
         [](pid_t child, int found) {
             ::kill(child, SIGKILL);
             return found < 2;
         },
         false, false},
        // Held still beside play as the game quits: the quit ends it, and the next start proves the bundle.
        {"killed_then_stopped_beside_play_as_the_game_quits",
         [](pid_t child, int found) {
             ::kill(child, found == 1 ? SIGKILL : SIGSTOP);
             return found < 2;
         },
         false, false},
        // No folder for a proof: it cannot be run, which refuses the bundle for this game alone.
        {"no_folder_for_its_scratch_copy",
         [](pid_t, int) { return false; },
         false,
         false,
         {"/usr/bin/env", "TMPDIR=/nonexistent/kestrel-scratch"},
         true},
    };
    if (!FullForm()) {
        std::erase_if(ends, [](const OutsideEnd& end) { return !end.Quick; });
    }
    return ends;
}

/// The starts after the one that met the fault, on an idle machine, by the third of which the good bundle must show.
constexpr int StartsAfter = 3;

/// Whether the cache holds the record of a proof of a stack that holds the bundle.
bool ProofRecorded(const SaveFolder& saves, const std::string& hash) {
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator(saves.Path() / "cache/proofs", failed)) {
        try {
            const Json record = Json::Parse(ReadFile(entry.path()));
            for (const Json& laid : record["Stack"].AsArray()) {
                if (laid.AsString() == hash) {
                    return true;
                }
            }
        } catch (const std::exception&) {
            // Being written: not yet a record.
        }
    }
    return false;
}

/// Plays the starts after the first on `saves`: each must play, fetch nothing more and refuse nothing; gives the first
/// of them (1 for the next start) that showed the good bundle's words at home, or 0. The player of each stays at home
/// until the bundle's proof is recorded, as one who looks around a while: a device too busy for the start's wait to
/// hold its proof proves it beside play.
int StartsUntilShown(Verdict& verdict, const Served& served, const std::string& hash) {
    const SaveFolder& saves = served.Saves;
    const Start& clean = served.Clean;
    const auto stayUntilProven = [&](GameProcess& game) {
        const auto home = std::chrono::steady_clock::now();
        while (!ProofRecorded(saves, hash) && std::chrono::steady_clock::now() - home < BesidePlayWait) {
            game.Send("step 30");
        }
    };
    int shownBy = 0;
    for (int after = 1; after <= StartsAfter; ++after) {
        const Start later = PlayStart(served.Online(), 0, stayUntilProven);
        const std::string which = fmt::format("start {} after", after);
        verdict.Expect(later.Played(), which + " did not play: " + later.Trouble);
        verdict.ExpectSound(later, which, clean.End.PeakKiB);
        verdict.Expect(std::ranges::none_of(later.Lines,
                                            [](const std::string& line) {
                                                return line.find("Refused the content bundle") != std::string::npos;
                                            }),
                       which + " refused it: " + FirstLine(later.Lines));
        if (later.Showed(NewWords)) {
            shownBy = shownBy == 0 ? after : shownBy;
        } else {
            verdict.Expect(shownBy == 0, which + " no longer showed it");
        }
    }
    verdict.Expect(shownBy != 0, fmt::format("the good bundle did not show in the {} starts after", StartsAfter));
    return shownBy;
}

class ProofEndedFromOutside : public testing::TestWithParam<OutsideEnd> {};

TEST_P(ProofEndedFromOutside, LeavesAGoodBundleUnprovenAndItShowsByTheThirdStartAfter) {
    const OutsideEnd& end = GetParam();
    Verdict verdict("proof_" + end.Name);
    Served served;
    ASSERT_TRUE(served.Clean.Played()) << "a clean start did not play: " << served.Clean.Trouble;
    const net::BundleLocation offered = served.Offer("city", GoodStrings());
    const SaveFolder& saves = served.Saves;
    const Start& clean = served.Clean;

    const auto launched = std::chrono::steady_clock::now();
    std::optional<ProofWatcher> watcher;
    // A player who stays at home a while, as the proof that the start's wait cut short goes on beside play.
    double besidePlaySeconds = 0;
    const auto stayAtHome = [&](GameProcess& game) {
        const auto home = std::chrono::steady_clock::now();
        while (!end.RefusedForThisGame &&
               !(end.RecordedBesidePlay ? ProofRecorded(saves, offered.Hash) : watcher && watcher->Done()) &&
               std::chrono::steady_clock::now() - home < BesidePlayWait) {
            game.Send("step 30");
        }
        besidePlaySeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - home).count();
        game.Send("step 30");
    };
    std::vector<std::string> arguments = end.Before;
    std::ranges::copy(served.Online(), std::back_inserter(arguments));
    const Start first =
        PlayStart(arguments, 0, stayAtHome, [&](GameProcess&, Start&) { watcher.emplace(saves, end.Act); });
    const double firstSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - launched).count();
    verdict.Expect(end.RefusedForThisGame || (watcher && watcher->Found() > 0),
                   "no proving start was found from outside");
    watcher.reset();
    verdict.Expect(first.Played(), "the start that met it did not play: " + first.Trouble);
    verdict.ExpectSound(first, "the start that met it", clean.End.PeakKiB);
    const bool refused = std::ranges::any_of(first.Lines, [](const std::string& line) {
        return line.find("Refused the content bundle") != std::string::npos;
    });
    verdict.Expect(refused == end.RefusedForThisGame,
                   (refused ? "the start that met it refused it: " : "the start that met it did not refuse it: ") +
                       FirstLine(first.Lines));
    verdict.Expect(first.HomeSeconds < clean.HomeSeconds + net::ContentBundlesProofPatience.TotalSeconds() + 5,
                   fmt::format("home came {:.1f} s after the launch", first.HomeSeconds));
    const bool recordedBesidePlay = ProofRecorded(saves, offered.Hash);
    verdict.Expect(recordedBesidePlay == end.RecordedBesidePlay,
                   end.RecordedBesidePlay ? fmt::format("its proof was not recorded, beside play, within {} s at home",
                                                        BesidePlayWait.count())
                                          : std::string("a proof was recorded"));
    const int shownBy = StartsUntilShown(verdict, served, offered.Hash);
    const int fetched = end.RefusedForThisGame ? 2 : 1;
    verdict.Expect(served.Fetches(offered) == fetched, fmt::format("it was fetched {} times", served.Fetches(offered)));
    std::cerr << fmt::format(
        "{}: the start that met it came home in {:.1f} s (a clean one in {:.1f} s) and stayed there "
        "{:.1f} s, its proof {} recorded by then, the start ended in {:.1f} s; the bundle "
        "showed at start {} after\n",
        end.Name, first.HomeSeconds, clean.HomeSeconds, besidePlaySeconds, recordedBesidePlay ? "was" : "was not",
        firstSeconds, shownBy);
    verdict.Conclude({});
}

INSTANTIATE_TEST_SUITE_P(Hostile, ProofEndedFromOutside, testing::ValuesIn(OutsideEnds()),
                         [](const testing::TestParamInfo<OutsideEnd>& info) { return info.param.Name; });

/// The first refusal of the start, or nothing.
std::string RefusalIn(const Start& start) {
    return LineHolding(start, "Refused the content bundle").value_or("");
}

/// A processor starved as a crowded phone's is: one core, shared with two busy loops at a lower priority than the
/// game's. Ends the loops, which it started, as it goes.
class SlowDevice {
public:
    SlowDevice() : _core(LastCore()) {
        for (int loop = 0; loop < 2; ++loop) {
            std::vector<std::string> words{"/usr/bin/taskset", "-c", std::to_string(_core),
                                           "/bin/sh",          "-c", "while :; do :; done"};
            std::vector<char*> argv;
            for (std::string& word : words) {
                argv.push_back(word.data());
            }
            argv.push_back(nullptr);
            pid_t id = 0;
            if (::posix_spawn(&id, argv.front(), nullptr, nullptr, argv.data(), environ) == 0) {
                _loops.push_back(id);
            }
        }
    }
    ~SlowDevice() { Relieve(); }
    /// Ends the loops: the device is idle from here on.
    void Relieve() {
        for (const pid_t id : std::exchange(_loops, {})) {
            ::kill(id, SIGKILL);
            ::waitpid(id, nullptr, 0);
        }
    }
    SlowDevice(const SlowDevice&) = delete;
    SlowDevice& operator=(const SlowDevice&) = delete;

    /// The driver's arguments, pinned to the starved core at nice 15.
    [[nodiscard]] std::vector<std::string> Pinned(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(),
                         {"/usr/bin/taskset", "-c", std::to_string(_core), "/usr/bin/nice", "-n", "15"});
        return arguments;
    }
    [[nodiscard]] bool Ready() const { return _loops.size() == 2; }
    /// Steers a game on the device: its answers are waited for by the time that it is given.
    static void Answered(GameProcess& game, Start&) { game.WaitByGivenTime(); }

private:
    static int LastCore() {
        cpu_set_t set;
        CPU_ZERO(&set);
        sched_getaffinity(0, sizeof(set), &set);
        int last = 0;
        for (int core = 0; core < CPU_SETSIZE; ++core) {
            last = CPU_ISSET(core, &set) ? core : last;
        }
        return last;
    }

    int _core;
    std::vector<pid_t> _loops;
};

TEST(SlowDeviceProofs, AGoodBundleDownloadedOnASlowDeviceShowsByTheThirdStartAfter) {
    Verdict verdict("proof_on_a_slow_device");
    Served served;
    ASSERT_TRUE(served.Clean.Played()) << "a clean start did not play: " << served.Clean.Trouble;
    const net::BundleLocation offered = served.Offer("city", GoodStrings());
    Start first;
    double firstSeconds = 0;
    {
        const SlowDevice slow;
        ASSERT_TRUE(slow.Ready());
        std::tie(first, firstSeconds) = TimedStart(slow.Pinned(served.Online()), SlowDevice::Answered);
    }
    const bool recorded = ProofRecorded(served.Saves, offered.Hash);
    verdict.Expect(first.Played(), "the slow start did not play: " + first.Trouble);
    verdict.Expect(RefusalIn(first).empty(), "the slow start refused it: " + RefusalIn(first));
    const int shownBy = StartsUntilShown(verdict, served, offered.Hash);
    verdict.Expect(served.Fetches(offered) == 1, fmt::format("it was fetched {} times", served.Fetches(offered)));
    std::cerr << fmt::format(
        "a good bundle on a slow device: that start came home in {:.1f} s and ended in {:.1f} s "
        "(a clean start home in {:.1f} s), its proof {} recorded by its end; it showed at start {} "
        "after\n",
        first.HomeSeconds, firstSeconds, served.Clean.HomeSeconds, recorded ? "was" : "was not", shownBy);
    verdict.Conclude({});
}

/// The package's movement config, with its rider never moving.
net::BundleArchive::Files StillRider() {
    const std::string name = "config/PlayerMovementConfig.json";
    std::string text = PackageFile(name);
    for (const std::string_view key : {"SpeedStart", "SpeedEnd"}) {
        const std::string quoted = fmt::format("\"{}\": ", key);
        const std::size_t begin = text.find(quoted) + quoted.size();
        text.replace(begin, text.find_first_of(",\n}", begin) - begin, "0");
    }
    return {{name, text}};
}

TEST(SlowDeviceProofs, ARiderThatNeverMovesIsRefusedAlikeOnAFastAndASlowDevice) {
    Verdict verdict("still_rider_fast_and_slow");
    std::vector<std::string> refusals;
    for (const bool starved : {false, true}) {
        Served served;
        served.Offer("city", StillRider());
        // The slow device is slow for the start's wait; once home is up it is left idle, and the player stays home
        // until the proof, at the start or beside play, has refused it.
        SlowDevice slow;
        ASSERT_TRUE(slow.Ready());
        const auto stayUntilRefused = [&](GameProcess& game) {
            slow.Relieve();
            const auto home = std::chrono::steady_clock::now();
            while (game.Log().find("Refused the content bundle") == std::string::npos &&
                   std::chrono::steady_clock::now() - home < BesidePlayWait) {
                game.Send("step 30");
            }
        };
        if (!starved) {
            slow.Relieve();
        }
        const Start first = starved ? PlayStart(slow.Pinned(served.Online()), 0, stayUntilRefused, SlowDevice::Answered)
                                    : PlayStart(served.Online(), 0, stayUntilRefused);
        const std::string which = starved ? "the slow start" : "the fast start";
        verdict.Expect(first.Played(), which + " did not play: " + first.Trouble);
        refusals.push_back(RefusalIn(first));
        verdict.Expect(!refusals.back().empty(), which + " did not refuse it: " + FirstLine(first.Lines));
        std::cerr << which << ": " << refusals.back() << "\n";
    }
    // The line names the frames at which the proof gave up on the run: the same on any device.
    verdict.Expect(refusals.front() == refusals.back(),
                   fmt::format("refused differently: \"{}\" and \"{}\"", refusals.front(), refusals.back()));
    verdict.Conclude({});
}

} // namespace
} // namespace kestrel::hostile
