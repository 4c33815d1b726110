#include <gtest/gtest.h>

#include "engine/base/Files.h"
#include "engine/base/Strings.h"
#include "engine/json/Json.h"
#include "play/hostile/Hostile.h"
#include "play/hostile/HostileServer.h"
#include "play/hostile/Served.h"
#include "standins/server/StandInServices.h"

#include <fmt/ranges.h>

#include <chrono>
#include <iostream>
#include <regex>
#include <set>

// What a start says of a fault met from outside is what happened, once: the cause of the offline notice in one line, a
// stalled answer's line giving the time that passed since its last byte, a download that failed on the way asked for
// again, and a step set aside after it ended told Failed with why in the analytics. Each start reaches home and a run.

namespace kestrel::hostile {
namespace {

using Clock = std::chrono::steady_clock;

bool ShowsScreenLike(const std::optional<Json>& answer, std::string_view part) {
    const Json* screens = answer ? answer->Find("screens") : nullptr;
    return screens && screens->IsArray() && std::ranges::any_of(screens->AsArray(), [&](const Json& shown) {
               return shown.IsString() && shown.AsString().find(part) != std::string::npos;
           });
}

/// Steps until a dialogue shows, for at most `rounds` of half a second; whether one did.
bool AwaitDialogue(GameProcess& game, int rounds) {
    for (int round = 0; round < rounds; ++round) {
        if (ShowsScreenLike(game.Send("step 30"), "Dialogue")) {
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------------------
// The offline notice: the network is lost as the player agrees to download, and its cause is one line.

TEST(FaultLines, TheOfflineNoticesCauseIsOneLine) {
    Verdict verdict("offline_notice_of_a_download_is_one_line");
    Served served;
    ASSERT_TRUE(served.Clean.Played()) << "a clean start did not play: " << served.Clean.Trouble;
    served.Offer("city", {{"track/Greeting.txt", "downloaded"}});
    SaveFolder saves;
    SeedVeteran(saves);
    bool asked = false;
    bool told = false;
    const auto offline = [&](GameProcess& game, Start& start) {
        asked = AwaitDialogue(game, 40);
        game.Send("network off");
        AnswerQuestions(game, Json::Parse(R"({"screens":[]})"), start.Shown);
        told = AwaitDialogue(game, 20);
        AnswerQuestions(game, Json::Parse(R"({"screens":[]})"), start.Shown);
        game.Send("network on");
    };
    const Start first = PlayStart(DriveArguments(saves, served.Address), 0, {}, offline);
    verdict.Expect(asked, "the start did not ask to download");
    verdict.Expect(told && first.Showed("You're offline"), "the start did not say that it is offline");
    verdict.Expect(first.Played(), "the start did not play: " + first.Trouble);
    verdict.ExpectSound(first, "the start", served.Clean.End.PeakKiB);
    // The analytics' upload, which the lost network fails too, says so in a line of its own.
    std::vector<std::string> added = LinesBeyond(first, served.Clean);
    std::erase_if(added, [](const std::string& line) { return line.starts_with("warning: [analytics] Failed: POST"); });
    std::cerr << fmt::format("offline notice: {}\n", fmt::join(added, " | "));
    verdict.Expect(added.size() == 1,
                   fmt::format("the notice's cause took {} lines: {}", added.size(), fmt::join(added, " | ")));
    verdict.Conclude({});
}

// ---------------------------------------------------------------------------------------------------------------
// A stalled answer's line: half the answer arrives at once, and then nothing while the connection stays open.

struct StalledAnswer {
    std::string Name;
    bool Catalogue = false; ///< The catalogue's answer, asked at once; else the bundle's, once the player agrees.
    bool Quick = false;
};

std::vector<StalledAnswer> StalledAnswerCases() {
    std::vector<StalledAnswer> cases{
        // The issue's case.
        {"bundle_stalls_at_half", false, true},
        // Beyond it: the other answer that the same watch gives up on.
        {"catalogue_stalls_at_half", true},
    };
    if (!FullForm()) {
        std::erase_if(cases, [](const StalledAnswer& stalled) { return !stalled.Quick; });
    }
    return cases;
}

void PrintTo(const StalledAnswer& stalled, std::ostream* out) {
    *out << stalled.Name;
}

class StalledAnswers : public testing::TestWithParam<StalledAnswer> {};

TEST_P(StalledAnswers, ALineGivesTheTimeSinceTheLastByte) {
    const StalledAnswer& stalled = GetParam();
    Verdict verdict(stalled.Name + "_line_gives_the_time_since_the_last_byte");
    Served served;
    ASSERT_TRUE(served.Clean.Played()) << "a clean start did not play: " << served.Clean.Trouble;
    const net::BundleLocation offered = served.Offer("city", {{"track/Greeting.txt", "downloaded"}});
    const int upstream = served.Services.Server.Address().Port().value();
    std::atomic<std::int64_t> lastByte{0};
    HostileServer proxy("127.0.0.1", [&](const RawRequest& request) {
        std::string answer = HostileServer::Forward(upstream, request);
        if (!request.Path.ends_with(stalled.Catalogue ? std::string("/catalog.json") : offered.Key)) {
            return RawAnswer{answer};
        }
        const std::size_t head = answer.find("\r\n\r\n") + 4;
        RawAnswer half{answer.substr(0, head + (answer.size() - head) / 2)};
        half.Pace = std::chrono::seconds(80);
        half.PaceBytes = half.Bytes.size();
        lastByte = Clock::now().time_since_epoch().count();
        return half;
    });
    SaveFolder saves;
    SeedVeteran(saves);
    // Measured on the game's clock, which the driver's frames are, and on the wall's, for the report.
    std::optional<std::int64_t> byteFrame;
    std::optional<double> seen;
    double seenOnTheWall = 0;
    int stated = 0;
    const std::regex said("nothing arrived for ([0-9]+) s");
    const auto watch = [&](GameProcess& game, Start& start) {
        if (!stalled.Catalogue) {
            if (!AwaitDialogue(game, 40)) {
                return;
            }
            AnswerQuestions(game, Json::Parse(R"({"screens":[]})"), start.Shown);
        }
        for (int round = 0; round < 400 && !seen; ++round) {
            const std::optional<Json> answer = game.Send("step 6");
            const Json* frame = answer ? answer->Find("frame") : nullptr;
            if (!frame || !frame->IsNumber()) {
                return;
            }
            if (!byteFrame && lastByte.load() != 0) {
                byteFrame = frame->AsInt64();
            }
            const std::string log = game.Log();
            if (std::smatch figure; byteFrame && std::regex_search(log, figure, said)) {
                stated = std::stoi(figure[1].str());
                seen = static_cast<double>(frame->AsInt64() - *byteFrame) / 60;
                seenOnTheWall =
                    std::chrono::duration<double>(Clock::now().time_since_epoch() - Clock::duration(lastByte.load()))
                        .count();
            }
        }
    };
    const Start first = PlayStart(DriveArguments(saves, proxy.Address()), 0, {}, watch);
    verdict.Expect(first.Played(), "the start did not play: " + first.Trouble);
    verdict.ExpectSound(first, "the start", served.Clean.End.PeakKiB);
    verdict.Expect(seen.has_value(), "no line said that nothing arrived");
    if (seen) {
        std::cerr << fmt::format("{}: the line says {} s; {:.1f} s of the game's ({:.1f} s of the wall's) passed since "
                                 "the last byte\n",
                                 stalled.Name, stated, *seen, seenOnTheWall);
        verdict.Expect(std::abs(*seen - stated) < 1.5,
                       fmt::format("the line says {} s where {:.1f} s passed since the last byte", stated, *seen));
    }
    verdict.Conclude({});
}

INSTANTIATE_TEST_SUITE_P(Hostile, StalledAnswers, testing::ValuesIn(StalledAnswerCases()),
                         [](const testing::TestParamInfo<StalledAnswer>& info) { return info.param.Name; });

// ---------------------------------------------------------------------------------------------------------------
// A district's download that failed on the way is asked for again in the same game: the player claims the district of
// a ladder's step, loses the network as they agree to download it, and claims it again once it is back.

/// The visible element of that name whose text holds `text`, enabled, if there is one.
std::optional<Json> ElementWith(GameProcess& game, std::string_view name, std::string_view text) {
    const std::optional<Json> ui = game.Send("ui");
    const Json* elements = ui ? ui->Find("elements") : nullptr;
    if (!elements || !elements->IsArray()) {
        return std::nullopt;
    }
    for (const Json& element : elements->AsArray()) {
        if ((name.empty() || element["name"].AsString() == name) && element["enabled"].AsBool() &&
            element["text"].IsString() && element["text"].AsString().find(text) != std::string::npos) {
            return element;
        }
    }
    return std::nullopt;
}

bool Tap(GameProcess& game, const std::optional<Json>& element) {
    if (!element) {
        return false;
    }
    const std::int64_t x = (*element)["x"].AsInt64() + (*element)["w"].AsInt64() / 2;
    const std::int64_t y = (*element)["y"].AsInt64() + (*element)["h"].AsInt64() / 2;
    return game.Send(fmt::format("tap {} {}", x, y)).has_value();
}

/// Steps until some element's text holds `text`, for at most `rounds` of half a second.
bool AwaitText(GameProcess& game, std::string_view text, int rounds) {
    for (int round = 0; round < rounds; ++round) {
        game.Send("step 30");
        if (ElementWith(game, {}, text)) {
            return true;
        }
    }
    return false;
}

TEST(FaultLines, ADistrictsDownloadThatFailedOnTheWayIsAskedForAgainInTheSameGame) {
    Verdict verdict("failed_download_of_a_district_is_asked_for_again");
    Served served;
    ASSERT_TRUE(served.Clean.Played()) << "a clean start did not play: " << served.Clean.Trouble;
    const net::BundleLocation offered =
        served.Offer("commercial", {{"track/Greeting.txt", "new"}}, {.District = "district_commercial"});
    SaveFolder saves;
    saves.WriteVeteran([](profile::Profile& veteran) {
        veteran.Runs = 89;
        veteran.Level = 4;
        veteran.PlayerLadderClaimed = std::vector<std::string>{"level-2", "level-3"};
    });
    bool askedFirst = false;
    bool toldOffline = false;
    bool askedAgain = false;
    int fetchedAgain = 0;
    const auto claim = [&](GameProcess& game) {
        std::vector<std::string> shown;
        TapAny(game, {"btnPlayerScoreLadder"}, shown);
        game.Send("step 180");
        Tap(game, ElementWith(game, "ClaimRewardButton", "Commercial"));
        askedFirst = AwaitText(game, "MB", 20);
        game.Send("network off");
        TapAny(game, {"buttonContinue"}, shown);
        toldOffline = AwaitText(game, "You're offline", 20);
        TapAny(game, {"buttonContinue"}, shown);
        game.Send("network on");
        game.Send("step 60");
        const int before = served.Fetches(offered);
        Tap(game, ElementWith(game, "ClaimRewardButton", "Commercial"));
        askedAgain = AwaitText(game, "MB", 20);
        TapAny(game, {"buttonContinue"}, shown);
        game.Send("step 300");
        fetchedAgain = served.Fetches(offered) - before;
        for (int closes = 0; closes < 4; ++closes) {
            TapAny(game, {"TapToContinue", "buttonContinue", "close"}, shown);
            game.Send("step 60");
        }
    };
    const Start start = PlayStart(DriveArguments(saves, served.Address), 0, claim);
    verdict.Expect(askedFirst, "the claim did not ask to download the district");
    verdict.Expect(toldOffline, "the download that met no network did not say that it is offline");
    verdict.Expect(askedAgain, "the claim made again did not ask to download the district again");
    verdict.Expect(fetchedAgain == 1, fmt::format("the claim made again fetched the bundle {} times", fetchedAgain));
    verdict.Expect(start.Played(), "the start did not play: " + start.Trouble);
    verdict.ExpectSound(start, "the start", served.Clean.End.PeakKiB);
    // The claim's offline notice, as the start's, says its cause in one line.
    std::vector<std::string> added = LinesBeyond(start, served.Clean);
    std::erase_if(added, [](const std::string& line) { return line.starts_with("warning: [analytics] Failed: POST"); });
    std::cerr << fmt::format("claim offline: {}\n", fmt::join(added, " | "));
    verdict.Expect(added.size() == 1,
                   fmt::format("the claim's offline notice took {} lines: {}", added.size(), fmt::join(added, " | ")));
    verdict.Expect(saves.ReadProfile().PlayerLadderClaimed.value_or(std::vector<std::string>{}).size() == 3,
                   "the district's step was not claimed once");
    verdict.Conclude({});
}

// ---------------------------------------------------------------------------------------------------------------
// The game-data update's step ends at once and leaves its update running, which later steps wait for. Whatever becomes
// of that update, the start's analytics tell the step as its log does: Failed with the line's why where a line says
// that it was set aside, and Completed where none does.

struct LateUpdate {
    std::string Name;
    std::string Fault;       ///< KESTREL_FAULT for the start.
    std::string StalledPath; ///< A pattern of the paths whose answers the server holds back for 90 s.
    bool SetAside = false;   ///< Whether the boundary must set the step aside.
    bool Quick = false;
};

std::vector<LateUpdate> LateUpdateCases() {
    std::vector<LateUpdate> cases{
        // The issue's case: what the step left running fails after it ended.
        {"write_fails_after_its_step_ended", "pylon:while-writing", {}, true, true},
        // Beyond it: what later steps wait for comes late, and the step gives up on it by itself.
        {"document_stalls_after_its_step_ended", {}, "/v1\\.0/[^/]+/[0-9a-f]{40}/boards\\.json$"},
        {"manifest_stalls_after_its_step_ended", {}, "/v1\\.0/[^/]+/[0-9a-f]{40}/manifest\\.json$"},
    };
    if (!FullForm()) {
        std::erase_if(cases, [](const LateUpdate& update) { return !update.Quick; });
    }
    return cases;
}

void PrintTo(const LateUpdate& update, std::ostream* out) {
    *out << update.Name;
}

class LateUpdates : public testing::TestWithParam<LateUpdate> {};

TEST_P(LateUpdates, TheAnalyticsTellTheUpdatesStepAsItsLineDoes) {
    const LateUpdate& update = GetParam();
    Verdict verdict("late_update_" + update.Name);
    const TempFolder serverState;
    standins::StandInServices services(serverState.Path(), BinFolder() / "package", WallClock);
    const std::string address = services.Server.Address().ToString();
    const std::string boards = ReadFile(BinFolder() / "package/pylon/gamedata/boards.json");
    services.Server.Synchronized([&] { services.Content.OfferGamedata("2", {{"boards", boards + "\n"}}); });
    if (!update.StalledPath.empty()) {
        services.Server.Intercept([target = std::regex(update.StalledPath)](const standins::ServiceRequest& request,
                                                                            standins::ServiceResponse& response) {
            if (std::regex_search(request.Path, target)) {
                response.Delay = TimeSpan::FromSeconds(90);
            }
        });
    }
    SaveFolder saves;
    SeedVeteran(saves);
    if (!update.Fault.empty()) {
        setenv("KESTREL_FAULT", update.Fault.c_str(), 1);
    }
    const Start first = PlayStart(DriveArguments(saves, address));
    unsetenv("KESTREL_FAULT");
    services.Server.Intercept({});
    verdict.Expect(first.Played(), "the start did not play: " + first.Trouble);
    const std::string aside = "Set aside the optional step pylon, and the start goes on without it: ";
    const auto line =
        std::ranges::find_if(first.Lines, [&](const std::string& said) { return said.find(aside) != said.npos; });
    const std::string said = line != first.Lines.end() ? *line : "";
    verdict.Expect(!said.empty() == update.SetAside, update.SetAside
                                                         ? "no line said that the update was set aside"
                                                         : "a line said that the update was set aside: " + said);
    // What the first start gathered is sent by the next; its update's step is the first told.
    const Start next = PlayStart(DriveArguments(saves, address));
    verdict.Expect(next.Played(), "the next start did not play: " + next.Trouble);
    std::vector<std::string> told;
    for (const std::string& event : Strings::Split(ReadFile(serverState.Path() / "analytics.log"), '\n')) {
        if (event.empty()) {
            continue;
        }
        const Json parsed = Json::Parse(event);
        const Json& step = parsed["custom"];
        if (parsed["event_name"].AsString() == "bootstrap_step" && step["item"].AsString() == "pylon" &&
            step["stage"].IsString() && step["stage"].AsString() == "update") {
            const Json* error = step.Find("error");
            told.push_back(step["status"].AsString() + (error && error->IsString() ? ": " + error->AsString() : ""));
        }
    }
    const std::string expected = said.empty() ? "Completed" : "Failed: " + said.substr(said.find(aside) + aside.size());
    std::cerr << fmt::format("{}: {}; told {}\n", update.Name, said.empty() ? "no line" : said, fmt::join(told, " | "));
    verdict.Expect(!told.empty() && told.front() == expected,
                   fmt::format("the analytics told the update's step {} where its log says {}",
                               told.empty() ? "nothing" : told.front(), expected));
    verdict.Conclude({});
}

INSTANTIATE_TEST_SUITE_P(Hostile, LateUpdates, testing::ValuesIn(LateUpdateCases()),
                         [](const testing::TestParamInfo<LateUpdate>& info) { return info.param.Name; });

} // namespace
} // namespace kestrel::hostile
