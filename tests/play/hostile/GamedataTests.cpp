#include <gtest/gtest.h>

#include "play/hostile/Hostile.h"
#include "standins/server/StandInServices.h"

#include <chrono>

namespace kestrel::hostile {
namespace {

DateTime Now() {
    using namespace std::chrono;
    return DateTime::FromUnixMilliseconds(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

/// A served set of game data whose every document passes the rules, and that lists thousands more that nothing reads:
/// each would be a request, a stored file and memory at every start.
TEST(ServedGamedata, ASetThatListsDocumentsThatNothingReadsIsRefusedAndThePlayGoesOn) {
    Verdict verdict("gamedata_documents_that_nothing_reads");
    const TempFolder serverState;
    standins::StandInServices services(serverState.Path(), BinFolder() / "package", Now);
    const std::string address = services.Server.Address().ToString();

    const SaveFolder cleanSaves;
    SeedVeteran(cleanSaves);
    const Start clean = PlayStart(DriveArguments(cleanSaves, address));
    ASSERT_TRUE(clean.Played()) << "a clean start did not play: " << clean.Trouble;

    standins::ContentService::Documents strangers;
    for (int document = 0; document < 5000; ++document) {
        strangers[fmt::format("extra{}", document)] = "{}";
    }
    services.Server.Synchronized([&] { services.Content.OfferGamedata("9.9.9", strangers); });
    const SaveFolder saves;
    SeedVeteran(saves);
    const profile::Profile before = saves.ReadProfile();
    const std::pair<std::string, std::string> starts[] = {
        {"the first start", address}, {"the next start online", address}, {"a start offline", "none"}};
    for (const auto& [which, services] : starts) {
        const Start start = PlayStart(DriveArguments(saves, services));
        verdict.Expect(start.Played(), fmt::format("{} did not play: {}; first line: {}", which, start.Trouble,
                                                   FirstLine(start.Lines)));
        verdict.ExpectSound(start, which, clean.End.PeakKiB);
        if (services != "none") {
            verdict.ExpectLogged(start, {"is no document of this game"}, clean, which == "the first start");
        }
    }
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

} // namespace
} // namespace kestrel::hostile
