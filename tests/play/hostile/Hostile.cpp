/*
 * Plays the real game as a separate process through text commands and turns what happened into a
 * verdict. PlayStart is the centre: it launches the game, gets it to ScreenMain, begins a run,
 * quits, and returns a Start that holds the timings, the logged lines and the trouble met. The
 * Verdict methods compare such a Start with one from a clean start, and Conclude turns the
 * gathered faults into one printed line and one test expectation. SeedVeteran and LostCounts
 * belong around the starts: the first writes a save with known counts, the second reports which of
 * them shrank.
 */
#include "play/hostile/Hostile.h"

#include "drive/DriverStatus.h"
#include "engine/base/Files.h"
#include "gamedata/DataTags.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <regex>
#include <set>

namespace kestrel::hostile {
namespace {

// Keeps the log's order and drops every line that does not begin with one of the three prefixes,
// so the continuation lines of a longer message are not counted.
std::vector<std::string> Lines(const std::string& log) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < log.size()) {
        // The clamp turns npos into the log's size, so a last line without a newline is still
        // taken: in "a\nb" the second round cuts from 2 to 3, then `at` becomes 4 and the loop
        // ends.
        const std::size_t end = std::min(log.find('\n', at), log.size());
        std::string line = log.substr(at, end - at);
        if (line.starts_with("warning: ") || line.starts_with("error: ") || line.starts_with("exception: ")) {
            lines.push_back(std::move(line));
        }
        at = end + 1;
    }
    return lines;
}

// No answer, no such member and a member of another type all read as not reached, so callers need
// no check of their own for a game that stopped answering.
bool Reached(const std::optional<Json>& answer) {
    const Json* reached = answer ? answer->Find("reached") : nullptr;
    return reached && reached->IsBool() && reached->AsBool();
}

bool Shows(const Json& answer, std::string_view screen) {
    const Json* screens = answer.Find("screens");
    return screens && screens->IsArray() && std::ranges::any_of(screens->AsArray(), [&](const Json& shown) {
               return shown.IsString() && shown.AsString() == screen;
           });
}

/// Notes the texts of the visible elements in `shown`, once each.
void NoteTexts(const Json* elements, std::vector<std::string>& shown) {
    if (!elements || !elements->IsArray()) {
        return;
    }
    for (const Json& element : elements->AsArray()) {
        // `shown` gathers over a whole start, so a text that stays visible through several looks
        // is still noted once, at its first place.
        if (const Json* text = element.Find("text"); text && text->IsString() && !text->AsString().empty() &&
                                                     std::ranges::find(shown, text->AsString()) == shown.end()) {
            shown.push_back(text->AsString());
        }
    }
}

// Yields 0 both for a rider at 0 and for an answer without a number, so a caller cannot tell the
// two apart.
double RiderZ(const std::optional<Json>& answer) {
    const Json* z = answer ? answer->Find("z") : nullptr;
    return z && z->IsNumber() ? z->AsDouble() : 0;
}

std::string Describe(const std::optional<Json>& answer) {
    if (!answer) {
        return "no answer";
    }
    std::string screens;
    if (const Json* shown = answer->Find("screens"); shown && shown->IsArray()) {
        for (const Json& screen : shown->AsArray()) {
            screens += (screens.empty() ? "" : ",") + screen.AsString();
        }
    }
    return fmt::format("state {} screens [{}]", (*answer)["state"].AsString(), screens);
}

/// The names of the visible controls, for a report of where the game stood.
std::string Controls(GameProcess& game) {
    const std::optional<Json> ui = game.Send("ui");
    const Json* elements = ui ? ui->Find("elements") : nullptr;
    std::string names;
    if (elements && elements->IsArray()) {
        for (const Json& element : elements->AsArray()) {
            if (element["kind"].AsString() != "label") {
                names += (names.empty() ? "" : ",") + element["name"].AsString();
            }
        }
    }
    return names;
}

} // namespace

// Taps at most one control. The order of `names` is the priority, whatever the order on the
// screen, and a disabled control is passed over for the next match. The visible texts are noted
// even when nothing is tapped; true means that the game answered the tap.
bool TapAny(GameProcess& game, const std::vector<std::string_view>& names, std::vector<std::string>& shown) {
    const std::optional<Json> ui = game.Send("ui");
    const Json* elements = ui ? ui->Find("elements") : nullptr;
    NoteTexts(elements, shown);
    if (!elements || !elements->IsArray()) {
        return false;
    }
    for (const std::string_view name : names) {
        for (const Json& element : elements->AsArray()) {
            if (element["name"].AsString() == name && element["enabled"].AsBool()) {
                // The tap goes to the middle of the control, rounded down: x 100 and w 51 give
                // 125.
                const std::int64_t x = element["x"].AsInt64() + element["w"].AsInt64() / 2;
                const std::int64_t y = element["y"].AsInt64() + element["h"].AsInt64() / 2;
                return game.Send(fmt::format("tap {} {}", x, y)).has_value();
            }
        }
    }
    return false;
}

// Handles one round of questions and does not check the outcome; PlayStart calls it again while
// home is not reached. `answer` dates from before the steps below, so the age screen is judged by
// what stood there on entry.
void AnswerQuestions(GameProcess& game, const Json& answer, std::vector<std::string>& shown) {
    // The questions that a start without stored consent asks, the question whether to download content, and a notice;
    // each control is let settle first.
    game.Send("step 30");
    if (Shows(answer, "ScreenConsentAge")) {
        TapAny(game, {"sliderAge"}, shown);
        game.Send("step 10");
    }
    // One button for each round: a question that appears behind this one waits for the next call.
    TapAny(game, {"buttonConfirm", "okButton", "buttonContinue", "buttonOk", "close"}, shown);
}

bool ShowsHome(const std::optional<Json>& answer) {
    return answer && Shows(*answer, "ScreenMain");
}

// Measures the whole of PlayStart, with the run and the quit, whereas HomeSeconds stops when home
// is reached.
std::pair<Start, double> TimedStart(const std::vector<std::string>& arguments,
                                    const std::function<void(GameProcess&, Start&)>& first) {
    const auto launched = std::chrono::steady_clock::now();
    Start start = PlayStart(arguments, 0, {}, first);
    return {std::move(start), std::chrono::duration<double>(std::chrono::steady_clock::now() - launched).count()};
}

// Lists folders as well as files. The paths are relative to `folder`, so the sets of two different
// folders can be compared. A folder that does not exist throws.
std::set<std::string> NamesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        names.insert(entry.path().lexically_relative(folder).string());
    }
    return names;
}

// Each part of the path is tested, not just the last, so a file inside a folder that was set aside
// counts too.
std::set<std::string> SetAside(const std::set<std::string>& names) {
    std::set<std::string> aside;
    std::ranges::copy_if(names, std::inserter(aside, aside.end()), [](const std::string& name) {
        return std::ranges::any_of(std::filesystem::path(name),
                                   [](const std::filesystem::path& part) { return IsSetAsideName(part.string()); });
    });
    return aside;
}

// Only the exact value "full" counts; an unset variable or "FULL" gives the short form.
bool FullForm() {
    const char* form = std::getenv("KESTREL_HOSTILE");
    return form && std::string_view(form) == "full";
}

std::vector<std::string> DriveArguments(const SaveFolder& saves, const std::string& services) {
    return {(BinFolder() / "kestrel-drive").string(),
            "--data-dir",
            saves.Path().string(),
            "--services",
            services,
            "--seed",
            "1"};
}

// `first` runs before any command is sent and may write to the Start; `atHome` runs once home is
// clear of the ladder screens; `linger` adds steps under the autopilot, but only after a run that
// moved. A failure on the way skips the later stages, yet the game is still quit and its log read.
Start PlayStart(const std::vector<std::string>& arguments, int linger, const std::function<void(GameProcess&)>& atHome,
                const std::function<void(GameProcess&, Start&)>& first) {
    Start start;
    {
        // Taken before the process exists, so HomeSeconds includes the launch and whatever time
        // `first` takes.
        const auto launched = std::chrono::steady_clock::now();
        GameProcess game(arguments);
        if (first) {
            first(game, start);
        }
        std::optional<Json> answer;
        // Home, past what may stand before it.
        for (int round = 0; round < 5 && !start.Home; ++round) {
            // Each round waits for home and, if something else stands there, answers it and tries
            // again. With three questions in a row, home comes in the fourth of the five rounds. A
            // missing answer ends the tries at once.
            answer = game.Send("until ScreenMain 1200");
            if (!answer) {
                break;
            }
            start.Home = Reached(answer);
            if (start.Home) {
                break;
            }
            AnswerQuestions(game, *answer, start.Shown);
        }
        if (start.Home) {
            start.HomeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - launched).count();
            answer = game.Send("step 90");
            if (const std::optional<Json> ui = game.Send("ui")) {
                NoteTexts(ui->Find("elements"), start.Shown);
            }
            // The ladder screens can lie over home and would stand between the key press and the
            // run. Four closes at most keep a screen that will not go away from holding the loop.
            for (int closes = 0;
                 closes < 4 && answer && (Shows(*answer, "ScreenScoreLadder") || Shows(*answer, "ScreenPlayerLadder"));
                 ++closes) {
                TapAny(game, {"close"}, start.Shown);
                answer = game.Send("step 30");
            }
            if (atHome) {
                atHome(game);
                // The hook may have left the main screen, and the key below is meant for that
                // screen.
                game.Send("until ScreenMain 600");
            }
            game.Send("key Space");
            answer = game.Send("until Run 900");
            if (Reached(answer)) {
                const double from = RiderZ(answer);
                answer = game.Send("step 120");
                // Reaching the Run state is not enough: the rider must move on by more than 1.
                // From 10, a z of 11 does not count and 11.5 does.
                start.Ran = RiderZ(answer) > from + 1;
            }
            if (start.Ran && linger > 0) {
                game.Send("autopilot on");
                answer = game.Send(fmt::format("step {}", linger));
            }
        }
        // Has to come before Quit, because Controls asks the running game what it shows. Without a
        // last answer the game is not asked again.
        if (!start.Played()) {
            start.Trouble = (start.Home ? "home, but no run: " : "no home: ") + Describe(answer);
            if (answer) {
                start.Trouble += " showing [" + Controls(game) + "]";
            }
        }
        // Quit comes before the log is read, so that lines written while shutting down are judged
        // too.
        start.End = game.Quit();
        start.Lines = Lines(game.Log());
        if (!start.Played() && !start.Lines.empty()) {
            start.Trouble += "; last line: " + start.Lines.back();
        }
    }
    return start;
}

// The currency counts are distinct and well above zero, so a reset or a swapped wallet shows up in
// LostCounts as a drop.
void SeedVeteran(const SaveFolder& saves) {
    saves.WriteVeteran([](profile::Profile& veteran) {
        veteran.Wallet.emplace();
        veteran.Wallet->push_back({DataTags::Currencies::Coin, 12'345});
        veteran.Wallet->push_back({DataTags::Currencies::Key, 67});
        veteran.Runs = 89;
        veteran.Level = 4;
        veteran.XP = 10;
        veteran.SeasonPass.Points = 0;
    });
}

// Reports decreases only: gains and currencies that `before` did not have pass in silence, and an
// empty result means that nothing shrank.
std::vector<std::string> LostCounts(const profile::Profile& before, const profile::Profile& now) {
    std::vector<std::string> lost;
    const auto count = [](const profile::Profile& profile, DataTag currency) {
        // A missing wallet counts as 0, as does a missing currency below, so a wiped save is
        // reported as 12345 -> 0 and not skipped.
        if (!profile.Wallet) {
            return 0;
        }
        const auto pair = std::ranges::find(*profile.Wallet, currency, &profile::CurrencyPair::DataTag);
        return pair == profile.Wallet->end() ? 0 : pair->Count.Value();
    };
    if (before.Wallet) {
        for (const profile::CurrencyPair& pair : *before.Wallet) {
            if (count(now, pair.DataTag) < pair.Count) {
                lost.push_back(
                    fmt::format("{} {} -> {}", pair.DataTag.ToString(), pair.Count, count(now, pair.DataTag)));
            }
        }
    }
    if (now.Runs < before.Runs) {
        lost.push_back(fmt::format("runs {} -> {}", before.Runs, now.Runs));
    }
    // The pair compares the level first and XP only on equal levels: from 4/10, a change to 5/0 is
    // progress, while 4/5 and 3/99 are losses.
    if (std::pair(now.Level, now.XP) < std::pair(before.Level, before.XP)) {
        lost.push_back(fmt::format("level {}/{} -> {}/{}", before.Level, before.XP, now.Level, now.XP));
    }
    if (now.SeasonPass.Points < before.SeasonPass.Points) {
        lost.push_back(fmt::format("season points {} -> {}", before.SeasonPass.Points, now.SeasonPass.Points));
    }
    const auto riders = [](const profile::Profile& profile) {
        return profile.RiderProfiles ? profile.RiderProfiles->size() : 0;
    };
    if (riders(now) < riders(before)) {
        lost.push_back(fmt::format("riders {} -> {}", riders(before), riders(now)));
    }
    return lost;
}

// An empty result means no known fault, which is how Conclude reads it.
std::string_view KnownFaultOf(std::span<const KnownCase> known, std::string_view name) {
    const auto found = std::ranges::find(known, name, &KnownCase::Case);
    return found == known.end() ? std::string_view() : found->Fault;
}

DateTime WallClock() {
    using namespace std::chrono;
    return DateTime::FromUnixMilliseconds(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// Uses a save folder of its own, so the baseline leaves no trace in the folder under test.
Start PlayCleanVeteran(const std::string& services) {
    const SaveFolder saves;
    SeedVeteran(saves);
    return PlayStart(DriveArguments(saves, services));
}

// The order matters, since PlayStarts plays all three on one save folder: the later starts meet
// what the first one left there, the last without any server.
std::vector<PlannedStart> ServedStarts(const std::string& address) {
    return {{"the first start", address, true}, {"the next start online", address}, {"a start offline", "none"}};
}

void PlayStarts(Verdict& verdict, const SaveFolder& saves, std::span<const PlannedStart> starts, const Start& clean,
                const std::vector<std::string>& names) {
    for (const PlannedStart& planned : starts) {
        const Start start = PlayStart(DriveArguments(saves, planned.Services));
        verdict.Expect(start.Played(), fmt::format("{} did not play: {}; first line: {}", planned.Which, start.Trouble,
                                                   FirstLine(start.Lines)));
        verdict.ExpectSound(start, planned.Which, clean.End.PeakKiB);
        // The offline start must still play and end soundly, but its log is not judged, as it
        // cannot meet the served content anew.
        if (planned.Services != "none") {
            verdict.ExpectLogged(start, names, clean, planned.MustName);
        }
    }
}

std::string FirstLine(const std::vector<std::string>& lines) {
    return lines.empty() ? "(nothing logged)" : lines.front();
}

std::optional<std::string> LineHolding(const Start& start, std::string_view part) {
    const auto found = std::ranges::find_if(
        start.Lines, [&](const std::string& line) { return line.find(part) != std::string::npos; });
    return found == start.Lines.end() ? std::nullopt : std::optional(*found);
}

// Masks more than ExpectLogged does: lines that differ only in a temporary path, a long hex run or
// a number count as the same. Lines that repeat within `start` are all kept.
std::vector<std::string> LinesBeyond(const Start& start, const Start& clean) {
    // The hex run stands before the number because the first alternative that fits wins; otherwise
    // a digest beginning with "3f" would lose only its 3 and never match another. "kept 12 files
    // in /tmp/ab/x" becomes "kept # files in #".
    static const std::regex varying(R"(/tmp/[^ ,:]*|[0-9a-f]{16,}|[0-9]+(\.[0-9]+)?)");
    const auto masked = [](const std::string& line) { return std::regex_replace(line, varying, "#"); };
    std::set<std::string> known;
    for (const std::string& line : clean.Lines) {
        known.insert(masked(line));
    }
    std::vector<std::string> added;
    std::ranges::copy_if(start.Lines, std::back_inserter(added),
                         [&](const std::string& line) { return !known.contains(masked(line)); });
    return added;
}

void Verdict::ExpectSound(const Start& start, std::string_view which, long cleanPeakKiB) {
    Expect(!start.End.Killed, fmt::format("{}: outlived its quit and was killed", which));
    Expect(start.End.Status == 0, fmt::format("{}: ended with status {}", which, start.End.Status));
    Expect(start.End.QuitSeconds <= QuitBound,
           fmt::format("{}: took {:.1f} s to quit, over {} s", which, start.End.QuitSeconds, QuitBound));
    // The check is in KiB but the message divides down to MiB, so a peak of 307300 over a bound of
    // 307200 prints 300 for both.
    Expect(start.End.PeakKiB <= MemoryBound(cleanPeakKiB),
           fmt::format("{}: peak {} MiB, over the bound {} MiB (a clean start: {} MiB)", which,
                       start.End.PeakKiB / 1024, MemoryBound(cleanPeakKiB) / 1024, cleanPeakKiB / 1024));
}

void Verdict::ExpectLogged(const Start& start, const std::vector<std::string>& names, const Start& clean,
                           bool mustName) {
    // A line that the clean start logged for other content is the same line: a start that fetches a newer set of game
    // data says that it has not stored it yet, as the clean start said of its own set, by another digest.
    static const std::regex digest("[0-9a-f]{40}");
    const auto general = [](const std::string& line) { return std::regex_replace(line, digest, "#"); };
    std::set<std::string> logged;
    for (const std::string& line : clean.Lines) {
        logged.insert(general(line));
    }
    std::vector<std::string> added;
    for (const std::string& line : start.Lines) {
        // A start that reaches no server, or gets no user from it, logs the three lines of a start without services.
        if (!logged.contains(general(line)) && !drive::IsExpectedWithoutServices(line)) {
            added.push_back(line);
        }
    }
    // Set by the first call alone: if that start added nothing, the placeholder from FirstLine is
    // stored, and later starts do not replace it.
    if (_firstLine.empty()) {
        _firstLine = FirstLine(added);
    }
    std::string all;
    for (const std::string& line : added) {
        all += (all.empty() ? "" : " / ") + line;
    }
    // Repeats count one by one, so the same warning logged three times uses up three lines of the
    // bound.
    Expect(static_cast<int>(added.size()) <= LineBound,
           fmt::format("logged {} lines beyond a clean start's, over {}: {}", added.size(), LineBound, all));
    const bool named = std::ranges::any_of(added, [&](const std::string& line) {
        return std::ranges::any_of(names,
                                   [&](const std::string& name) { return line.find(name) != std::string::npos; });
    });
    // One line holding any one of the names is enough. `names` must not be empty even when
    // `mustName` is false, because the message reads its front before the check is made.
    Expect(!mustName || named,
           fmt::format("no line names {}; the lines: {}", names.front(), all.empty() ? "(none)" : all));
}

// Call it last, once every expectation is in. PASS or FAIL in the printed line follows the faults
// alone, so a case with a known fault prints FAIL while its test succeeds.
void Verdict::Conclude(std::string_view knownFault) const {
    std::string faults;
    for (const std::string& fault : _faults) {
        faults += (faults.empty() ? "" : " | ") + fault;
    }
    std::cout << "HOSTILE " << (_faults.empty() ? "PASS " : "FAIL ") << _name
              << (knownFault.empty() ? "" : fmt::format(" [known: {}]", knownFault))
              << (faults.empty() ? "" : ": " + faults) << (_firstLine.empty() ? "" : " -- logged: " + _firstLine)
              << std::endl;
    if (knownFault.empty()) {
        EXPECT_TRUE(_faults.empty()) << _name << ": " << faults;
    } else if (knownFault.starts_with(Sometimes)) {
        // It shows or not by how fast the machine is at that moment: reported, and judged only by its mend.
    } else {
        // The expectation is turned round for a known fault: a case without faults fails here, so
        // that a stale flag cannot stay unnoticed.
        EXPECT_FALSE(_faults.empty()) << _name << " passes now: its known fault (" << knownFault
                                      << ") is mended, so its flag goes";
    }
}

} // namespace kestrel::hostile
