#pragma once

#include "play/hostile/GameProcess.h"
#include "play/support/Play.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

// What every hostile case must keep, whatever was done to the game's files or its server: it reaches home and plays a
// run, in the same start or the next; it keeps every count of the player's progress; it logs a few lines, one of which
// names the file or request; it ends within QuitBound of its `quit`; and it holds no more memory at its peak than
// MemoryBound allows.

namespace kestrel::hostile {

/// The longest that a game may take to end after `quit`.
inline constexpr double QuitBound = 5.0;
/// The most lines that a case may log beyond those of a clean start.
inline constexpr int LineBound = 6;
/// A case may hold at its peak twice what a clean start holds, and 64 MiB more: room for one damaged file read whole
/// and parsed, and no room for reading a link to an endless device or unpacking a bomb.
inline constexpr long MemoryMarginKiB = 64 * 1024;
[[nodiscard]] inline long MemoryBound(long cleanPeakKiB) {
    return 2 * cleanPeakKiB + MemoryMarginKiB;
}

/// The longest that a player waits at home for a proof beside play, here. The sanitized game proves, at the lowest
/// priority, on a machine whose every core runs another such test: it is given the longer wait.
#if __has_feature(address_sanitizer)
inline constexpr auto BesidePlayWait = std::chrono::seconds(240);
#else
inline constexpr auto BesidePlayWait = std::chrono::seconds(60);
#endif

/// KESTREL_HOSTILE=full plays every case of each table; without it, a representative few.
[[nodiscard]] bool FullForm();

/// What one start of the game did.
struct Start {
    bool Home = false;
    bool Ran = false;       ///< A run started and the rider moved on.
    double HomeSeconds = 0; ///< From the launch to home, where it got there; the questions on the way included.
    std::string Trouble;    ///< Where it stopped, when it did not get home and into a run.
    Ending End;
    std::vector<std::string> Lines; ///< The warning, error and exception lines.
    /// The texts that the screens showed before home, and at home: what the player read.
    std::vector<std::string> Shown;

    [[nodiscard]] bool Showed(std::string_view text) const {
        return std::ranges::any_of(Shown,
                                   [&](const std::string& shown) { return shown.find(text) != std::string::npos; });
    }

    [[nodiscard]] bool Played() const { return Home && Ran; }
};

/// The driver's arguments for a start on `saves` against `services`.
[[nodiscard]] std::vector<std::string> DriveArguments(const SaveFolder& saves, const std::string& services);
/// Plays one start: home (past the questions and ladders that come up), `atHome` and home again, then a run, then
/// `linger` more frames, then quit. `first`, when given, steers the game before all that, as a player who does
/// something else first.
[[nodiscard]] Start PlayStart(const std::vector<std::string>& arguments, int linger = 0,
                              const std::function<void(GameProcess&)>& atHome = {},
                              const std::function<void(GameProcess&, Start&)>& first = {});
/// A start, and how long it took from its launch to its end, through home, a run and a quit; `first` as PlayStart's.
[[nodiscard]] std::pair<Start, double> TimedStart(const std::vector<std::string>& arguments,
                                                  const std::function<void(GameProcess&, Start&)>& first = {});

/// Every name in the folder and below it, links not followed: what a start left.
[[nodiscard]] std::set<std::string> NamesIn(const std::filesystem::path& folder);
/// Those of the names that are, or lie within, what was set aside.
[[nodiscard]] std::set<std::string> SetAside(const std::set<std::string>& names);

/// Taps the first visible, enabled control of these names; false when there is none. What the screen shows is noted in
/// `shown`.
bool TapAny(GameProcess& game, const std::vector<std::string_view>& names, std::vector<std::string>& shown);

/// Answers what stands before home in `answer`: the questions of a first start, the question whether to download
/// content, a notice. Notes what the screen shows in `shown`.
void AnswerQuestions(GameProcess& game, const Json& answer, std::vector<std::string>& shown);
/// Whether the answer shows the home screen.
[[nodiscard]] bool ShowsHome(const std::optional<Json>& answer);

/// The veteran that the cases begin with, with counts that a new profile does not have.
void SeedVeteran(const SaveFolder& saves);
/// The counts in `now` that fell below those in `before`.
[[nodiscard]] std::vector<std::string> LostCounts(const profile::Profile& before, const profile::Profile& now);

/// The wall clock, for the stand-in services of a case.
[[nodiscard]] DateTime WallClock();

/// A start of the seeded veteran on a data folder of its own against `services`: what a case's starts are held to.
[[nodiscard]] Start PlayCleanVeteran(const std::string& services);

/// One start of a case against `Services` ("none" plays offline). An online one may log a few lines, and where
/// `MustName` says so one of them must name what the case is about.
struct PlannedStart {
    std::string Which;
    std::string Services;
    bool MustName = false;
};
/// The starts of a case whose server offers what the game must refuse: the first, which must say so, and the next
/// online against `address`, then one offline.
[[nodiscard]] std::vector<PlannedStart> ServedStarts(const std::string& address);

class Verdict;
/// Plays each start on `saves`, in turn: each must play and be sound, and log as its plan says.
void PlayStarts(Verdict& verdict, const SaveFolder& saves, std::span<const PlannedStart> starts, const Start& clean,
                const std::vector<std::string>& names);

/// The faults found in one case, and how it is reported.
class Verdict {
public:
    explicit Verdict(std::string name) : _name(std::move(name)) {}
    void Expect(bool holds, const std::string& fault) {
        if (!holds) {
            _faults.push_back(fault);
        }
    }
    /// The checks that hold for every start of every case.
    void ExpectSound(const Start& start, std::string_view which, long cleanPeakKiB);
    /// That some line of `start` holds one of `names`, and no more than LineBound lines beyond `clean`.
    void ExpectLogged(const Start& start, const std::vector<std::string>& names, const Start& clean, bool mustName);
    /// Reports the case in one line; a gtest failure unless the faults are as the known fault says: a known fault that
    /// no longer shows fails too, so that its flag goes as its mend lands.
    void Conclude(std::string_view knownFault) const;

private:
    std::string _name;
    std::vector<std::string> _faults;
    std::string _firstLine; ///< The first line that the case added to a clean start's.
};

/// A case that the game still fails, with what goes wrong. The flag is removed as the mend lands: a known case that
/// passes fails.
struct KnownCase {
    std::string_view Case;
    std::string_view Fault;
};
/// Begins the fault of a case that fails or passes by the timing of the moment: it is reported and not judged.
inline constexpr std::string_view Sometimes = "sometimes: ";
/// The fault known for the case of that name, or nothing.
[[nodiscard]] std::string_view KnownFaultOf(std::span<const KnownCase> known, std::string_view name);

/// The first of the lines, or "(nothing logged)".
[[nodiscard]] std::string FirstLine(const std::vector<std::string>& lines);
/// The first line of the start that holds `part`, or nothing.
[[nodiscard]] std::optional<std::string> LineHolding(const Start& start, std::string_view part);
/// The lines of `start` that `clean` did not log, with what differs from start to start (numbers, hashes, the paths
/// of temporary folders) left aside.
[[nodiscard]] std::vector<std::string> LinesBeyond(const Start& start, const Start& clean);

} // namespace kestrel::hostile
