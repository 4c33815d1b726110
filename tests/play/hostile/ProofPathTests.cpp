#include <gtest/gtest.h>

#include "engine/base/Files.h"
#include "engine/json/Json.h"
#include "net/content/BundleFormat.h"
#include "play/hostile/Hostile.h"
#include "play/hostile/Served.h"
#include "play/support/PackageFiles.h"
#include "standins/server/StandInServices.h"

#include <atomic>
#include <iostream>

// Served bundles that only some players' ways through the game meet: a newcomer's tutorial, the part of it that a
// player whose run ended halfway through takes up, and a shop that a feature switch reveals. A veteran downloads them;
// the proof plays those ways all the same, refuses each in one line that names the bundle and the file, and no later
// start fetches it. The device's newcomer, whose profile is made anew there, plays the tutorial through on the package.

namespace kestrel::hostile {
namespace {

struct PathBundle {
    std::string Name;
    std::string File;
    std::function<std::string()> Bytes;
    bool Quick = false;
};

void PrintTo(const PathBundle& bundle, std::ostream* out) {
    *out << bundle.Name;
}

/// The tutorial's part that a player takes up at its step 1, laid over the first chunks of the tutorial, which never
/// bring it to its end.
std::string SecondPartThatNeverEnds() {
    Json part = Json::Parse(PackageFile("track/sets/TutorialFromStomp.json"));
    const Json whole = Json::Parse(PackageFile("track/sets/Tutorial.json"));
    part["chunks"] = Json::Array{whole["chunks"].AsArray().at(0), whole["chunks"].AsArray().at(1)};
    return part.Text();
}

std::vector<PathBundle> PathBundleTable() {
    const std::string jump = "track/objects/tutorial/WaitUp.template.json";
    const std::string tap = "track/objects/tutorial/WaitTap.template.json";
    const std::string product = "ui/widgets/shopv2/ShopV2Product.template.json";
    std::vector<PathBundle> bundles{
        // The issue's: the jump prompt waits for a gesture that no player can make.
        {"tutorial_jump_waits_for_no_gesture", jump,
         [=] { return Replaced(PackageFile(jump), R"("gesture": "Up")", R"("gesture": "None")"); }, true},
        // Beyond the list: another prompt of the tutorial, and the part of it that only a player who stopped halfway
        // takes up.
        {"tutorial_tap_waits_for_no_gesture", tap,
         [=] { return Replaced(PackageFile(tap), R"("gesture": "SingleTap")", R"("gesture": "None")"); }},
        {"tutorial_second_part_never_ends", "track/sets/TutorialFromStomp.json", SecondPartThatNeverEnds, true},
        // The second shop, shown only while its switch is on, makes its products from this template when it opens.
        {"second_shop_product_names_no_label", product,
         [=] { return Replaced(PackageFile(product), R"("#Cost/Text")", R"("#Cost/NoSuchLabel")"); }, true},
    };
    if (!FullForm()) {
        std::erase_if(bundles, [](const PathBundle& bundle) { return !bundle.Quick; });
    }
    return bundles;
}

/// A newcomer's first run on `saves`, past the questions of a first start, steered by the autopilot: how far the rider
/// came in `frames`.
double NewcomersRun(const SaveFolder& saves, const std::string& services, int frames) {
    GameProcess game(DriveArguments(saves, services));
    std::vector<std::string> shown;
    for (int round = 0; round < 5; ++round) {
        const std::optional<Json> answer = game.Send("until ScreenMain 1200");
        if (!answer || ShowsHome(answer)) {
            break;
        }
        AnswerQuestions(game, *answer, shown);
    }
    // Home takes the tap to play once its wipe has gone.
    game.Send("step 90");
    game.Send("key Space");
    game.Send("until Run 900");
    game.Send("autopilot on");
    const std::optional<Json> answer = game.Send(fmt::format("step {}", frames));
    const Json* z = answer ? answer->Find("z") : nullptr;
    const double distance = z && z->IsNumber() ? z->AsDouble() : 0;
    game.Quit();
    return distance;
}

class PathBundles : public testing::TestWithParam<PathBundle> {};

TEST_P(PathBundles, AVeteransProofRefusesWhatOnlySomePlayersMeetAndTheNewcomerPlaysTheTutorialThrough) {
    const PathBundle& bundle = GetParam();
    Verdict verdict("proof_path_" + bundle.Name);
    Served served;
    const Start& clean = served.Clean;
    ASSERT_TRUE(clean.Played()) << "a clean start did not play: " << clean.Trouble;
    const net::BundleLocation offered = served.Offer("tutor", {{bundle.File, bundle.Bytes()}});
    const SaveFolder& saves = served.Saves;
    const std::string& address = served.Address;

    const Start first = PlayStart(DriveArguments(saves, address));
    verdict.Expect(first.Played(), "the first start did not play: " + first.Trouble);
    verdict.ExpectSound(first, "the first start", clean.End.PeakKiB);
    verdict.ExpectLogged(first, {"Refused the content bundle tutor: " + bundle.File + ": "}, clean, true);
    verdict.Expect(!std::filesystem::exists(saves.Path() / "cache/bundles" / offered.Hash), "the bundle is cached");
    const auto refusal = std::ranges::find_if(first.Lines, [](const std::string& line) {
        return line.find("Refused the content bundle tutor") != line.npos;
    });
    if (refusal != first.Lines.end()) {
        std::cerr << bundle.Name << ": " << *refusal << "\n";
    }

    // The profile is made anew on the device: the newcomer's tutorial plays on the package's prompts, online, and the
    // bundle is not fetched again.
    std::filesystem::remove(saves.Path() / "profile");
    const double came = NewcomersRun(saves, address, 1800);
    verdict.Expect(came > 400, fmt::format("the newcomer's tutorial run stood still at {:.0f} m", came));
    verdict.Expect(served.Fetches(offered) == 1, fmt::format("it was fetched {} times", served.Fetches(offered)));
    verdict.Conclude({});
}

INSTANTIATE_TEST_SUITE_P(Hostile, PathBundles, testing::ValuesIn(PathBundleTable()),
                         [](const testing::TestParamInfo<PathBundle>& info) { return info.param.Name; });

} // namespace
} // namespace kestrel::hostile
