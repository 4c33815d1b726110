#include <gtest/gtest.h>

#include "drive/DriverStatus.h"
#include "engine/base/Files.h"
#include "play/hostile/Hostile.h"
#include "standins/server/StandInServices.h"

#include <fmt/ranges.h>

#include <functional>
#include <iostream>
#include <regex>
#include <set>

namespace kestrel::hostile {
namespace {

/// A served set of game data that the rules would take, but that would cost every start that plays on it.
struct ServedSet {
    std::string Name;
    std::function<standins::ContentService::Documents()> Documents;
    std::string Refusal; ///< What the line that refuses it says.
};

std::vector<ServedSet> ServedSets() {
    return {
        // Thousands of documents that nothing reads: each would be a request, a stored file and memory at every start.
        {"gamedata_documents_that_nothing_reads",
         [] {
             standins::ContentService::Documents strangers;
             for (int document = 0; document < 5000; ++document) {
                 strangers[fmt::format("extra{}", document)] = "{}";
             }
             return strangers;
         },
         "is no document of this game"},
        // Six of the game's own documents, each within its answer's limit and still what it was, with a member of
        // three and a half million numbers that the game parses and holds while it proves the set.
        {"gamedata_dense_documents",
         [] {
             std::string numbers = "[";
             for (int number = 0; number < 3'500'000; ++number) {
                 numbers += "0,";
             }
             numbers += "0]";
             standins::ContentService::Documents dense;
             for (const std::string name : {"riders", "boards", "perks", "countries", "ladders", "shops"}) {
                 std::string text = ReadFile(BinFolder() / "package/pylon/gamedata" / (name + ".json"));
                 text.insert(text.find('{') + 1, R"("padding":)" + numbers + ",");
                 dense[name] = text;
             }
             return dense;
         },
         "bytes that a set may hold together"},
    };
}

void PrintTo(const ServedSet& set, std::ostream* out) {
    *out << set.Name;
}

class ServedGamedata : public testing::TestWithParam<ServedSet> {};

TEST_P(ServedGamedata, ASetThatWouldCostEveryStartIsRefusedAndThePlayGoesOn) {
    const ServedSet& served = GetParam();
    Verdict verdict(served.Name);
    const TempFolder serverState;
    standins::StandInServices services(serverState.Path(), BinFolder() / "package", WallClock);
    const std::string address = services.Server.Address().ToString();

    const Start clean = PlayCleanVeteran(address);
    ASSERT_TRUE(clean.Played()) << "a clean start did not play: " << clean.Trouble;

    const standins::ContentService::Documents documents = served.Documents();
    services.Server.Synchronized([&] { services.Content.OfferGamedata("9.9.9", documents); });
    const SaveFolder saves;
    SeedVeteran(saves);
    const profile::Profile before = saves.ReadProfile();
    PlayStarts(verdict, saves, ServedStarts(address), clean, {served.Refusal});
    std::size_t stored = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::recursive_directory_iterator(saves.Path() / "pylon")) {
        ++stored;
    }
    verdict.Expect(stored < 100, fmt::format("the data folder keeps {} files of game data", stored));
    for (const std::string& lost : LostCounts(before, saves.ReadProfile())) {
        verdict.Expect(false, "lost " + lost);
    }
    verdict.Conclude({});
}

INSTANTIATE_TEST_SUITE_P(Hostile, ServedGamedata, testing::ValuesIn(ServedSets()),
                         [](const testing::TestParamInfo<ServedSet>& info) { return info.param.Name; });

/// An answer of the game data that never comes, by a pattern for its path.
struct Stall {
    std::string Name;
    std::string Path;
    std::string Names; ///< The one line says this.
};

class StalledGamedata : public testing::TestWithParam<Stall> {};

/// A stalled answer is one fault: the start says so in one line and goes home, at most TwoSeconds later than a clean
/// start that fetches the same new set.
TEST_P(StalledGamedata, AStallIsOneLineAndCostsAStartAtMostTwoSeconds) {
    const Stall& stall = GetParam();
    Verdict verdict(stall.Name);
    const TempFolder serverState;
    standins::StandInServices services(serverState.Path(), BinFolder() / "package", WallClock);
    const std::string address = services.Server.Address().ToString();
    const std::string boards = ReadFile(BinFolder() / "package/pylon/gamedata/boards.json");
    int version = 2;
    const auto offerNewSet = [&] {
        const std::string changed = boards + std::string(static_cast<std::size_t>(version), '\n');
        services.Server.Synchronized(
            [&] { services.Content.OfferGamedata(std::to_string(version++), {{"boards", changed}}); });
    };
    const SaveFolder saves;
    SeedVeteran(saves);
    const profile::Profile before = saves.ReadProfile();
    offerNewSet();
    const Start pinning = PlayStart(DriveArguments(saves, address));
    ASSERT_TRUE(pinning.Played()) << "a clean start did not play: " << pinning.Trouble;
    // The clean start to measure against fetches a new set as the stalled one tries to.
    offerNewSet();
    const Start clean = PlayStart(DriveArguments(saves, address));
    ASSERT_TRUE(clean.Played()) << "a clean start did not play: " << clean.Trouble;

    offerNewSet();
    const std::regex target(stall.Path);
    services.Server.Intercept([&](const standins::ServiceRequest& request, standins::ServiceResponse& response) {
        if (std::regex_search(request.Path, target)) {
            response.Delay = TimeSpan::FromSeconds(90);
        }
    });
    const Start stalled = PlayStart(DriveArguments(saves, address));
    verdict.Expect(stalled.Played(), "the stalled start did not play: " + stalled.Trouble);
    verdict.ExpectSound(stalled, "the stalled start", clean.End.PeakKiB);
    verdict.ExpectLogged(stalled, {stall.Names}, clean, true);
    // The clean start's lines of its own new set, by their digests.
    static const std::regex digest("[0-9a-f]{40}");
    std::set<std::string> cleanLines;
    for (const std::string& line : clean.Lines) {
        cleanLines.insert(std::regex_replace(line, digest, "#"));
    }
    std::vector<std::string> added;
    std::ranges::copy_if(stalled.Lines, std::back_inserter(added), [&](const std::string& line) {
        return !cleanLines.contains(std::regex_replace(line, digest, "#")) && !drive::IsExpectedWithoutServices(line);
    });
    verdict.Expect(added.size() == 1, fmt::format("{} lines for one stall: {}", added.size(), fmt::join(added, " / ")));
    std::cout << fmt::format("{}: home after {:.2f} s, a clean start after {:.2f} s; {} line(s): {}\n", stall.Name,
                             stalled.HomeSeconds, clean.HomeSeconds, added.size(), fmt::join(added, " / "));
    verdict.Expect(
        stalled.HomeSeconds <= clean.HomeSeconds + 2,
        fmt::format("home after {:.1f} s, a clean start after {:.1f} s", stalled.HomeSeconds, clean.HomeSeconds));
    services.Server.Intercept({});
    const Start next = PlayStart(DriveArguments(saves, address));
    verdict.Expect(next.Played(), "the next start did not play: " + next.Trouble);
    for (const std::string& lost : LostCounts(before, saves.ReadProfile())) {
        verdict.Expect(false, "lost " + lost);
    }
    verdict.Conclude({});
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, StalledGamedata,
    testing::Values(Stall{"gamedata_manifest_stalls_once", "/v1\\.0/[^/]+/[0-9a-f]{40}/manifest\\.json$", "manifest"},
                    Stall{"gamedata_document_stalls_once", "/v1\\.0/[^/]+/[0-9a-f]{40}/boards\\.json$", "boards"}),
    [](const testing::TestParamInfo<Stall>& info) { return info.param.Name; });

} // namespace
} // namespace kestrel::hostile
