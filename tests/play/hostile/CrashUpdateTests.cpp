#include <gtest/gtest.h>

#include "core/json/KestrelJson.h"
#include "engine/base/Files.h"
#include "play/hostile/Hostile.h"
#include "play/hostile/Served.h"
#include "play/support/CachedBundle.h"
#include "play/support/PackageFiles.h"
#include "standins/server/StandInServices.h"
#include "startup/LastGoodStart.h"
#include "startup/lastgood/CrashWatch.h"
#include "support/ChildProcess.h"
#include "support/WrittenFile.h"

#include <csignal>
#include <cstring>
#include <sys/ptrace.h>
#include <sys/wait.h>

// Starts that crash with a real signal around updates: once a new update is cached and laid, before home; with game
// data newly pinned over trusted bundles; at home; several in a row; then killed; over a bundle that replaces a trusted
// one of its name; while a bundle waits for the next start. Each start after a crash reaches home and a run, keeps what
// earlier starts trusted unless crashes come in a row, and says in one line what it dropped and why.

namespace kestrel::hostile {
namespace {

/// The record of starts as the game stored it.
startup::StartRecord RecordOf(const SaveFolder& saves) {
    const std::filesystem::path file = saves.Path() / startup::LastGoodStart::Key;
    if (!std::filesystem::exists(file)) {
        return {};
    }
    std::vector<std::string> mended;
    return KestrelJson::DeserializeStored<startup::StartRecord>(ReadFile(file), "test", mended);
}

bool Holds(const startup::PlayedOn& played, const std::string& hash) {
    return std::ranges::count(played.Bundles, hash, &startup::BundleIdentity::Hash) > 0;
}

/// The served game and what its record of starts says of the bundles and the game data that its starts laid.
struct ServedUpdates : Served {
    [[nodiscard]] startup::StartRecord Record() const { return RecordOf(Saves); }
    [[nodiscard]] std::string Pinned() const {
        const auto pin = Saves.Path() / "pylon/configuration/pinned";
        return std::filesystem::exists(pin) ? Json::Parse(ReadFile(pin))["key"].AsString() : "";
    }
    [[nodiscard]] bool Trusts(const std::string& hash) const { return Holds(Record().Trusted(), hash); }
    [[nodiscard]] bool TrustsPin(const std::string& key) const {
        const std::optional<startup::GamedataIdentity> trusted = Record().Trusted().Gamedata;
        return trusted && trusted->Key == key;
    }
    [[nodiscard]] bool Tries(const std::string& hash) const { return Holds(Record().Trial(), hash); }
};

/// The cases that the game still fails; each flag goes as its mend lands.
const std::vector<KnownCase> KnownCrashCases{};

/// The lines that drop or distrust something.
std::vector<std::string> Drops(const Start& start) {
    std::vector<std::string> drops;
    std::ranges::copy_if(start.Lines, std::back_inserter(drops), [](const std::string& line) {
        return line.find("Dropped") != std::string::npos || line.find("Distrusted") != std::string::npos;
    });
    return drops;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) {
        all += (all.empty() ? "" : " / ") + line;
    }
    return all.empty() ? "(none)" : all;
}

/// A start that ends on `signal` before home, once `ready` holds, answering what stands before home meanwhile.
Start CrashBeforeHome(const std::vector<std::string>& arguments, int signal, const std::function<bool()>& ready) {
    return PlayStart(arguments, 0, {}, [&](GameProcess& game, Start& start) {
        for (int round = 0; round < 900; ++round) {
            const std::optional<Json> answer = game.Send("step 2");
            if (!answer || ShowsHome(answer)) {
                return;
            }
            if (ready()) {
                game.Signal(signal);
                return;
            }
            if (round % 30 == 29) {
                AnswerQuestions(game, *answer, start.Shown);
            }
        }
    });
}

/// A start that reaches home and ends there on `signal`.
Start CrashAtHome(const std::vector<std::string>& arguments, int signal) {
    return PlayStart(arguments, 0, [&](GameProcess& game) {
        game.Signal(signal);
        game.Send("step 1");
    });
}

/// A start that is killed before home, once its content is open.
Start KilledBeforeHome(const std::vector<std::string>& arguments) {
    return PlayStart(arguments, 0, {}, [](GameProcess& game, Start&) {
        game.Send("step 2");
        game.Signal(SIGKILL);
    });
}

/// Plays starts online until the record trusts each of the bundles and the pin; false when three did not.
bool PlayUntilTrusted(ServedUpdates& served, Verdict& verdict, const std::vector<std::string>& hashes,
                      const std::string& pin) {
    for (int start = 0; start < 3; ++start) {
        const Start played = PlayStart(served.Online());
        verdict.Expect(played.Played(), "a start that downloads the trusted updates did not play: " + played.Trouble);
        if (std::ranges::all_of(hashes, [&](const std::string& hash) { return served.Trusts(hash); }) &&
            (pin.empty() || served.TrustsPin(pin))) {
            return true;
        }
    }
    verdict.Expect(false, "three starts did not trust what was served");
    return false;
}

/// What every start after the crash is held to: it plays, is sound, and drops what `dropped` names alone, if anything.
void ExpectRecovered(Verdict& verdict, const Served& served, const Start& start, const std::string& which,
                     const std::vector<std::string>& dropped) {
    verdict.Expect(start.Played(), which + " did not play: " + start.Trouble);
    verdict.ExpectSound(start, which, served.Clean.End.PeakKiB);
    const std::vector<std::string> drops = Drops(start);
    verdict.Expect(drops.size() == (dropped.empty() ? 0u : 1u),
                   which + " dropped in other than one line: " + Joined(drops));
    for (const std::string& name : dropped) {
        verdict.Expect(!drops.empty() && drops.front().find(name) != std::string::npos,
                       which + " did not drop " + name + ": " + Joined(drops));
    }
}

void ExpectCrashed(Verdict& verdict, const Start& start, int signal, const std::string& which) {
    verdict.Expect(start.End.Status == 128 + signal,
                   fmt::format("{} ended with {}, not on its signal: {}", which, start.End.Status, start.Trouble));
}

TEST(CrashUpdates, ACrashOnceANewUpdateIsCachedTakesBackThatUpdateAloneAndKeepsTheTrustedOneAndThePin) {
    std::vector<int> signals{SIGSEGV};
    if (FullForm()) {
        signals.push_back(SIGABRT);
    }
    for (const int signal : signals) {
        Verdict verdict(signal == SIGSEGV ? "crash_once_an_update_is_cached" : "abort_once_an_update_is_cached");
        ServedUpdates served;
        ASSERT_TRUE(served.Clean.Played()) << "a clean start did not play: " << served.Clean.Trouble;
        const profile::Profile before = served.Saves.ReadProfile();
        const std::string a = served.Offer("cityA", {{"track/Greeting.txt", "update A"}}).Hash;
        const std::string pin = served.OfferGamedata("update");
        if (PlayUntilTrusted(served, verdict, {a}, pin)) {
            const std::string b = served.Offer("cityB", {{"track/Farewell.txt", "update B"}}).Hash;
            const Start crashed =
                CrashBeforeHome(served.Online(), signal, [&] { return served.Cached(b) && served.Tries(b); });
            ExpectCrashed(verdict, crashed, signal, "the start that caches B");
            verdict.Expect(!crashed.Home, "the start that caches B reached home before it crashed");
            ExpectRecovered(verdict, served, PlayStart(served.Online()), "the start after the crash", {"cityB"});
            verdict.Expect(served.Cached(a) && served.Trusts(a), "update A is no longer cached and trusted");
            verdict.Expect(!served.Cached(b) && served.Record().IsDropped(startup::BundleIdentity{"cityB", b}),
                           "update B was not dropped");
            verdict.Expect(served.Pinned() == pin && served.TrustsPin(pin), "the pinned game data was dropped");
            ExpectRecovered(verdict, served, PlayStart(served.Offline()), "a start offline", {});
            verdict.Expect(served.Cached(a), "update A went offline");
        }
        for (const std::string& lost : LostCounts(before, served.Saves.ReadProfile())) {
            verdict.Expect(false, "lost " + lost);
        }
        verdict.Conclude({});
    }
}

/// The names by which a line tells the newest update of the record.
std::string NewestName(const startup::StartRecord& record) {
    if (record.Updates.empty()) {
        return "(no update)";
    }
    const startup::Update& newest = record.Updates.back();
    return newest.Gamedata ? "pinned game data " + newest.Gamedata->Version : newest.Bundles.front().Name;
}

TEST(CrashUpdates, AroundOtherUpdatesACrashTakesBackWhatWasNewAndWhatFollowsInARowTheNewestUpdateEach) {
    {
        // Game data newly pinned over bundles that earlier starts trusted, and a crash before home once it is loaded.
        Verdict verdict("crash_with_game_data_newly_pinned_over_trusted_bundles");
        ServedUpdates served;
        ASSERT_TRUE(served.Clean.Played()) << "a clean start did not play: " << served.Clean.Trouble;
        const std::string a = served.Offer("cityA", {{"track/Greeting.txt", "update A"}}).Hash;
        if (PlayUntilTrusted(served, verdict, {a}, "")) {
            const std::string pin = served.OfferGamedata("update");
            const Start crashed = CrashBeforeHome(served.Online(), SIGSEGV, [&] {
                const std::optional<startup::GamedataIdentity> tried = served.Record().Trial().Gamedata;
                return tried && tried->Key == pin;
            });
            ExpectCrashed(verdict, crashed, SIGSEGV, "the start that pins the game data");
            ExpectRecovered(verdict, served, PlayStart(served.Online()), "the start after the crash",
                            {"pinned game data update"});
            verdict.Expect(served.Cached(a) && served.Trusts(a), "the trusted bundle went with the pin");
            verdict.Expect(served.Record().IsDropped(startup::GamedataIdentity{"update", pin}),
                           "the pin was not dropped");
            ExpectRecovered(verdict, served, PlayStart(served.Online()), "the next start online", {});
            verdict.Expect(!served.TrustsPin(pin), "the dropped pin is played on again");
        }
        verdict.Conclude({});
    }
    {
        // An update that replaces a trusted bundle of the same name, and a crash once it is laid: the trusted one
        // is what the next start plays on.
        Verdict verdict("crash_over_a_bundle_that_replaces_a_trusted_one");
        ServedUpdates served;
        const std::string v1 = served.Offer("city", {{"track/Greeting.txt", "first"}}).Hash;
        if (PlayUntilTrusted(served, verdict, {v1}, "")) {
            const std::string v2 = served.Offer("city", {{"track/Greeting.txt", "second"}}).Hash;
            ExpectCrashed(
                verdict,
                CrashBeforeHome(served.Online(), SIGSEGV, [&] { return served.Cached(v2) && served.Tries(v2); }),
                SIGSEGV, "the start that caches the replacement");
            ExpectRecovered(verdict, served, PlayStart(served.Online()), "the start after the crash",
                            {"city (" + v2.substr(0, 8)});
            verdict.Expect(!served.Cached(v2), "the replacement stays cached");
            verdict.Expect(served.Cached(v1), "the trusted bundle that it replaced is gone from the cache");
            verdict.Expect(served.Trusts(v1), "the trusted bundle that it replaced is no longer trusted");
        }
        verdict.Conclude(KnownFaultOf(KnownCrashCases, "crash_over_a_bundle_that_replaces_a_trusted_one"));
    }
    if (!FullForm()) {
        return;
    }
    {
        // A crash at home with nothing new takes nothing; starts that crash in a row at home take the newest each.
        Verdict verdict("crashes_in_a_row_at_home");
        ServedUpdates served;
        const std::string a = served.Offer("cityA", {{"track/Greeting.txt", "update A"}}).Hash;
        const std::string pin = served.OfferGamedata("update");
        if (PlayUntilTrusted(served, verdict, {a}, pin)) {
            ExpectCrashed(verdict, CrashAtHome(served.Online(), SIGSEGV), SIGSEGV, "the first start that crashes");
            const Start second = CrashAtHome(served.Online(), SIGSEGV);
            verdict.Expect(second.Home && Drops(second).empty(),
                           "the start after one crash did not reach home, or dropped: " + Joined(Drops(second)));
            verdict.Expect(std::ranges::any_of(second.Lines,
                                               [](const std::string& line) {
                                                   return line.find("nothing is dropped") != std::string::npos;
                                               }),
                           "no line says that the first crash took nothing");
            ExpectCrashed(verdict, second, SIGSEGV, "the second start that crashes");
            const std::string newest = NewestName(served.Record());
            const Start third = CrashAtHome(served.Online(), SIGSEGV);
            verdict.Expect(
                third.Home && Drops(third).size() == 1 && Drops(third).front().find(newest) != std::string::npos &&
                    Drops(third).front().find("2 starts in a row") != std::string::npos,
                "the third start did not drop the newest update, " + newest + ", alone: " + Joined(Drops(third)));
            ExpectCrashed(verdict, third, SIGSEGV, "the third start that crashes");
            const std::string next = NewestName(served.Record());
            ExpectRecovered(verdict, served, PlayStart(served.Online()), "the start after three crashes", {next});
            verdict.Expect(served.Record().Updates.empty(), "something is still trusted after three crashes");
            ExpectRecovered(verdict, served, PlayStart(served.Offline()), "a start offline", {});
        }
        verdict.Conclude({});
    }
    {
        // A crash with something new, then a start killed once it has dropped that, then a start that plays.
        Verdict verdict("crash_then_kill");
        ServedUpdates served;
        const std::string a = served.Offer("cityA", {{"track/Greeting.txt", "update A"}}).Hash;
        if (PlayUntilTrusted(served, verdict, {a}, "")) {
            const std::string b = served.Offer("cityB", {{"track/Farewell.txt", "update B"}}).Hash;
            ExpectCrashed(
                verdict, CrashBeforeHome(served.Online(), SIGSEGV, [&] { return served.Cached(b) && served.Tries(b); }),
                SIGSEGV, "the start that caches B");
            const Start killed = KilledBeforeHome(served.Online());
            verdict.Expect(killed.End.Status == 128 + SIGKILL, "the start to be killed was not killed");
            verdict.Expect(Drops(killed).size() == 1 && Drops(killed).front().find("cityB") != std::string::npos,
                           "the killed start did not drop B alone: " + Joined(Drops(killed)));
            ExpectRecovered(verdict, served, PlayStart(served.Online()), "the start after the kill", {});
            verdict.Expect(served.Cached(a) && served.Trusts(a) && !served.Cached(b), "A went, or B stayed");
        }
        verdict.Conclude({});
    }
    {
        // A crash while a downloaded bundle waits to be laid by the next start: it was never played on, and the next
        // start lays and trusts it.
        Verdict verdict("crash_while_a_bundle_waits_for_the_next_start");
        ServedUpdates served;
        const std::string a = served.Offer("cityA", {{"track/Greeting.txt", "update A"}}).Hash;
        if (PlayUntilTrusted(served, verdict, {a}, "")) {
            const std::string c =
                served
                    .Offer("cityC", {{"config/StatsConfig.json",
                                      Replaced(PackageFile("config/StatsConfig.json"),
                                               R"("ScorePerCoin": {"Value": 3})", R"("ScorePerCoin": {"Value": 4})")}})
                    .Hash;
            ExpectCrashed(verdict, CrashBeforeHome(served.Online(), SIGSEGV, [&] { return served.Cached(c); }), SIGSEGV,
                          "the start that leaves C to the next");
            ExpectRecovered(verdict, served, PlayStart(served.Online()), "the start after the crash", {});
            verdict.Expect(served.Cached(a) && served.Trusts(a), "A went");
            verdict.Expect(served.Cached(c) && served.Trusts(c),
                           "C, never played on by the crashed start, is not trusted");
        }
        verdict.Conclude({});
    }
}

/// The game itself, in its window, on `saves` and its built-in services.
ChildProcess WindowedGame(const SaveFolder& saves) {
    return ChildProcess({BinFolder() / "kestrel", "--data-dir", saves.Path().string(), "--services", "builtin"},
                        {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=offscreen"});
}

/// Waits, as the game writes its record of starts, until `holds` holds of it; false when a minute passes first.
bool AwaitRecord(const SaveFolder& saves, const std::function<bool(const startup::StartRecord&)>& holds) {
    const WrittenFile written(saves.Path(), startup::LastGoodStart::Key);
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
         std::chrono::steady_clock::now() < until;) {
        if (holds(RecordOf(saves))) {
            return true;
        }
        std::ignore = written.Await(std::chrono::seconds(1));
    }
    return false;
}

TEST(CrashUpdates, AMainThreadThatStopsAnsweringTakesBackWhatTheStartHadOnTrialAlone) {
    // The windowed game, whose watchdog notes a main thread that ends no frame for 10 s, stopped from outside while
    // a new bundle is on trial beside one that an earlier start trusted.
    Verdict verdict("main_thread_that_stops_answering_with_an_update_on_trial");
    const Start clean = PlayCleanVeteran("none");
    SaveFolder saves;
    SeedVeteran(saves);
    const std::string city = CacheBundle(saves, "city", {{"track/Greeting.txt", "city"}});
    {
        ChildProcess game = WindowedGame(saves);
        verdict.Expect(AwaitRecord(saves,
                                   [&](const startup::StartRecord& record) {
                                       return Holds(record.Trusted(), city) &&
                                              record.Latest == startup::StartProgress::Home;
                                   }),
                       "the windowed game never trusted the bundle: " + game.ErrorOutput().substr(0, 2000));
        game.Signal(SIGKILL);
        std::ignore = game.Wait();
    }
    const std::string town = CacheBundle(saves, "town", {{"track/Farewell.txt", "town"}});
    {
        const WrittenFile note(saves.Path(), startup::CrashWatch::Key);
        ChildProcess game = WindowedGame(saves);
        verdict.Expect(
            AwaitRecord(saves, [&](const startup::StartRecord& record) { return Holds(record.Trial(), town); }),
            "the windowed game never tried the new bundle");
        bool stopped = ::ptrace(PTRACE_SEIZE, game.Id(), nullptr, nullptr) == 0 &&
                       ::ptrace(PTRACE_INTERRUPT, game.Id(), nullptr, nullptr) == 0;
        int status = 0;
        stopped = stopped && ::waitpid(game.Id(), &status, __WALL) == game.Id() && WIFSTOPPED(status);
        verdict.Expect(stopped, std::string("the main thread could not be stopped: ") + std::strerror(errno));
        verdict.Expect(note.Await(std::chrono::seconds(20)), "the watchdog never noted the stuck main thread");
        game.Signal(SIGKILL);
        std::ignore = game.Wait();
    }
    const Start next = PlayStart(DriveArguments(saves, "none"));
    verdict.Expect(next.Played(), "the start after the stuck one did not play: " + next.Trouble);
    verdict.ExpectSound(next, "the start after the stuck one", clean.End.PeakKiB);
    const std::vector<std::string> drops = Drops(next);
    verdict.Expect(drops.size() == 1 && drops.front().find("town") != std::string::npos &&
                       drops.front().find("the main thread stopped answering for 10 s") != std::string::npos,
                   "the start after the stuck one did not drop the new bundle alone: " + Joined(drops));
    verdict.Expect(std::filesystem::exists(saves.Path() / "cache/bundles" / city), "the trusted bundle went");
    verdict.Expect(!std::filesystem::exists(saves.Path() / "cache/bundles" / town), "the new bundle stayed");
    verdict.Conclude({});
}

} // namespace
} // namespace kestrel::hostile
