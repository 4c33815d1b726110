#include <gtest/gtest.h>

#include "engine/base/Files.h"
#include "play/hostile/Hostile.h"
#include "standins/server/StandInServices.h"

#include <functional>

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

} // namespace
} // namespace kestrel::hostile
