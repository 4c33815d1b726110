#include <gtest/gtest.h>

#include "engine/base/Files.h"
#include "play/hostile/Hostile.h"
#include "standins/server/StandInServices.h"

#include <cstdlib>

// A step that a start sets aside is undone: what it began (its question, its bar, its downloads, a file half written)
// ends with it, and the start reaches home and plays a run. A question is no work: it stays, past any deadline, until
// the player answers it, and the start then goes on as if it had been answered at once.

namespace kestrel::hostile {
namespace {

/// The district of the seeded veteran, for which the server lists a bundle, so that the start asks whether to
/// download it.
constexpr const char* District = "district_brooklyn";

/// Frames that outlast the download step's deadline of 90 s.
constexpr int PastTheDeadline = 110 * 60;

/// One way to leave a question open or to fault a step in its middle.
struct SetAside {
    std::string Name;
    bool Quick = false;
    /// KESTREL_FAULT for the first start, or nothing.
    std::string Fault;
    /// Frames for which the question is left open in the first start; 0 answers it at once.
    int LeftOpen = 0;
    /// The device loses its connection once the question is shown, so that the download tells the player that they
    /// are offline; that notice is the question left open.
    bool Offline = false;
    /// The step meets its fault, and a line says that it was set aside.
    bool MeetsFault = false;
    /// Frames to play once the question left open is answered: a step that hangs then has its deadline of work.
    int AfterTheAnswer = 0;
};

std::vector<SetAside> Cases() {
    std::vector<SetAside> cases{
        // The case that the issue names.
        {"new_content_question_unanswered_past_its_deadline", true, {}, PastTheDeadline},
        {"fault_after_the_question", true, "remote-content-load:after-question", 0, false, true},
        {"fault_after_the_first_download_began", true, "remote-content-load:after-download", 0, false, true},
        {"fault_while_the_download_writes", true, "remote-content-load:while-writing", 0, false, true},
        // Beyond the list: other questions left open, and other steps that write.
        {"new_content_question_unanswered_for_ten_minutes", false, {}, 10 * 60 * 60},
        {"offline_notice_unanswered_past_its_deadline", false, {}, PastTheDeadline, true},
        {"step_hangs_while_its_question_is_open", false, "remote-content-load:hang", PastTheDeadline, false, true,
         PastTheDeadline},
        {"new_content_question_answered_as_its_deadline_passes", false, {}, 90 * 60},
        {"fault_while_the_catalogue_is_written", false, "addressables-content:while-writing"},
        {"fault_while_the_game_data_is_written", false, "pylon:while-writing"},
        {"fault_while_the_login_is_written", false, "auth:while-writing"},
    };
    if (!FullForm()) {
        std::erase_if(cases, [](const SetAside& planned) { return !planned.Quick; });
    }
    return cases;
}

/// Sets KESTREL_FAULT for the games started while it lives.
class PlantedFault {
public:
    explicit PlantedFault(const std::string& fault) {
        if (!fault.empty()) {
            setenv("KESTREL_FAULT", fault.c_str(), 1);
        }
    }
    ~PlantedFault() { unsetenv("KESTREL_FAULT"); }
    PlantedFault(const PlantedFault&) = delete;
    PlantedFault& operator=(const PlantedFault&) = delete;
};

bool ShowsScreen(const std::optional<Json>& answer, std::string_view screen) {
    const Json* screens = answer ? answer->Find("screens") : nullptr;
    return screens && screens->IsArray() && std::ranges::any_of(screens->AsArray(), [&](const Json& shown) {
               return shown.IsString() && shown.AsString() == screen;
           });
}

/// The buffers of writes left in the data folder.
std::vector<std::string> LeftBuffers(const SaveFolder& saves) {
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(saves.Path())) {
        if (IsStoredBuffer(entry.path().filename().string())) {
            left.push_back(std::filesystem::relative(entry.path(), saves.Path()).string());
        }
    }
    return left;
}

class SetAsideSteps : public testing::TestWithParam<SetAside> {};

TEST_P(SetAsideSteps, WhatAStepSetAsideBeganEndsWithItAndAQuestionWaitsForItsAnswer) {
    const SetAside& planned = GetParam();
    Verdict verdict(planned.Name);
    const TempFolder serverState;
    standins::StandInServices services(serverState.Path(), BinFolder() / "package", WallClock);
    const std::string address = services.Server.Address().ToString();
    const Start clean = PlayCleanVeteran(address);
    ASSERT_TRUE(clean.Played()) << "a clean start did not play: " << clean.Trouble;
    services.Server.Synchronized(
        [&] { services.Content.OfferBundle("city", District, {{"track/Greeting.txt", "downloaded"}}); });

    const SaveFolder saves;
    SeedVeteran(saves);
    const profile::Profile before = saves.ReadProfile();
    bool asked = false;
    bool stayed = false;
    const auto leaveTheQuestion = [&](GameProcess& game, Start&) {
        std::optional<Json> answer = game.Send("until ScreenDialogue 1200");
        asked = ShowsScreen(answer, "ScreenDialogue");
        if (planned.Offline && asked) {
            game.Send("network off");
            std::vector<std::string> shown;
            AnswerQuestions(game, *answer, shown);
            game.Send("step 5");
            answer = game.Send("until ScreenDialogue 600");
            asked = ShowsScreen(answer, "ScreenDialogue");
        }
        answer = game.Send(fmt::format("step {}", planned.LeftOpen), std::chrono::seconds(120));
        stayed = ShowsScreen(answer, "ScreenDialogue") && !ShowsScreen(answer, "ScreenMain");
        if (planned.Offline) {
            game.Send("network on");
        }
        if (planned.AfterTheAnswer > 0 && answer) {
            std::vector<std::string> shown;
            AnswerQuestions(game, *answer, shown);
            game.Send(fmt::format("step {}", planned.AfterTheAnswer), std::chrono::seconds(120));
        }
    };
    Start first;
    {
        const PlantedFault fault(planned.Fault);
        first = PlayStart(DriveArguments(saves, address), 0, {},
                          planned.LeftOpen > 0 ? std::function(leaveTheQuestion) : nullptr);
    }
    if (planned.LeftOpen > 0) {
        verdict.Expect(asked, "the start did not ask whether to download the district's content");
        verdict.Expect(stayed, "the question left open did not stay until it was answered");
    }
    verdict.Expect(first.Played(),
                   "the first start did not play: " + first.Trouble + "; first line: " + FirstLine(first.Lines));
    verdict.ExpectSound(first, "the first start", clean.End.PeakKiB);
    verdict.ExpectLogged(first, {"Set aside the optional step"}, clean, planned.MeetsFault);
    const bool setAside = std::ranges::any_of(first.Lines, [](const std::string& line) {
        return line.find("Set aside the optional step") != std::string::npos;
    });
    verdict.Expect(!planned.Fault.empty() || !setAside, "a question left open set its step aside");
    for (const std::string& buffer : LeftBuffers(saves)) {
        verdict.Expect(false, "the first start left the buffer of a write: " + buffer);
    }
    const Start next = PlayStart(DriveArguments(saves, address));
    verdict.Expect(next.Played(),
                   "the next start did not play: " + next.Trouble + "; first line: " + FirstLine(next.Lines));
    verdict.ExpectSound(next, "the next start", clean.End.PeakKiB);
    const Start offline = PlayStart(DriveArguments(saves, "none"));
    verdict.Expect(offline.Played(),
                   "a start offline did not play: " + offline.Trouble + "; first line: " + FirstLine(offline.Lines));
    for (const std::string& lost : LostCounts(before, saves.ReadProfile())) {
        verdict.Expect(false, "lost " + lost);
    }
    verdict.Conclude({});
}

INSTANTIATE_TEST_SUITE_P(Hostile, SetAsideSteps, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<SetAside>& info) { return info.param.Name; });

} // namespace
} // namespace kestrel::hostile
