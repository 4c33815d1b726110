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
#include <iostream>
#include <random>

// Served bundles that keep the proving start from reaching its end or make it slow: a rider who never comes to an
// obstacle, a run whose end never comes, chunks a million metres long, templates nested past any depth, a picture huge
// in pixels. The start that fetches one waits for its proof no longer than a proof's patience, refuses it (or keeps
// it, where it is sound), and comes home; the next start is offered it again, and neither fetches nor proves it, and
// comes home as soon as a start without it does.

namespace kestrel::hostile {
namespace {

/// The issue's bounds: the start that fetches such a bundle, from its launch; each later one, beyond a clean start.
constexpr double FetchingStartBound = 20;
constexpr double LaterStartMargin = 2;

/// The package's file with the values of these keys (numbers) replaced; throws when the package has changed.
std::string WithNumbers(const std::string& name,
                        std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
    std::string text = PackageFile(name);
    for (const auto& [key, value] : values) {
        const std::string quoted = fmt::format("\"{}\": ", key);
        const std::size_t at = text.find(quoted);
        if (at == std::string::npos) {
            throw Exception(fmt::format("The package's {} no longer holds {}", name, key));
        }
        const std::size_t begin = at + quoted.size();
        text.replace(begin, text.find_first_of(",\n}", begin) - begin, value);
    }
    return text;
}

struct SlowBundle {
    std::string Name;
    std::function<net::BundleArchive::Files()> Files;
    bool Quick = false;
    /// Slow to prove but sound: the proof keeps it, and the starts that follow mount it from the cache.
    bool Kept = false;
};

/// One file of the package, replaced.
std::function<net::BundleArchive::Files()> OneFile(std::string name, std::function<std::string()> bytes) {
    return [name = std::move(name), bytes = std::move(bytes)] { return net::BundleArchive::Files{{name, bytes()}}; };
}

void PrintTo(const SlowBundle& bundle, std::ostream* out) {
    *out << bundle.Name;
}

/// An SVG of `side` pixels square, drawn as a coin would be.
std::string PictureOfSide(int side) {
    return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{0}" viewBox="0 0 10 10">)"
                       R"(<circle cx="5" cy="5" r="5" fill="#fc0"/></svg>)",
                       side);
}

/// Templates each of which holds the next, `depth` of them.
net::BundleArchive::Files TemplatesNested(int depth) {
    // With bytes that do not pack, so that the bundle is not taken for one that unpacks to far more than its size.
    std::mt19937 random(7);
    std::string noise(64 * 1024, ' ');
    std::ranges::generate(noise, [&] { return static_cast<char>('a' + random() % 26); });
    net::BundleArchive::Files files{{"track/Greeting.txt", noise}};
    for (int at = 0; at < depth; ++at) {
        files.emplace(
            fmt::format("ui/kit/deep/Deep{}.template.json", at),
            at + 1 == depth
                ? std::string(R"({"components": {}})")
                : fmt::format(R"({{"children": [{{"name": "In", "extends": "ui/kit/deep/Deep{}"}}]}})", at + 1));
    }
    return files;
}

std::vector<SlowBundle> SlowBundleTable() {
    const std::string movement = "config/PlayerMovementConfig.json";
    std::vector<SlowBundle> bundles{
        // The issue's: the rider never moves, so the run never ends.
        {"movement_speeds_zero",
         OneFile(movement, [=] { return WithNumbers(movement, {{"SpeedStart", "0"}, {"SpeedEnd", "0"}}); }), true},
        // Beyond the list: other ways in which the proving start's run never comes to its end.
        {"movement_speeds_a_crawl",
         OneFile(movement, [=] { return WithNumbers(movement, {{"SpeedStart", "0.01"}, {"SpeedEnd", "0.01"}}); })},
        {"movement_backwards",
         OneFile(movement, [=] { return WithNumbers(movement, {{"SpeedStart", "-18"}, {"SpeedEnd", "-36"}}); })},
        {"movement_gravity_upwards", OneFile(movement, [=] { return WithNumbers(movement, {{"Gravity", "30"}}); })},
        // The proving start declines the revive, so its run ends through this timeline.
        {"revive_declined_signal_a_day_late", OneFile("timelines/ReviveToEndRun.json",
                                                      [] {
                                                          return Replaced(PackageFile("timelines/ReviveToEndRun.json"),
                                                                          R"({"time": 0.47, "call": "ChangeState")",
                                                                          R"({"time": 86000, "call": "ChangeState")");
                                                      })},
        {"run_start_signal_a_day_late", OneFile("timelines/StartRun.json",
                                                [] {
                                                    return Replaced(PackageFile("timelines/StartRun.json"),
                                                                    R"({"time": 0.98, "call": "ChangeState")",
                                                                    R"({"time": 86000, "call": "ChangeState")");
                                                })},
        // Beyond the list, found by attacking the proof: content that holds it or makes it slow.
        {"every_prelude_chunk_a_million_metres_long",
         [] {
             Json set = Json::Parse(PackageFile("track/sets/Prelude.json"));
             for (Json& chunk : set["chunks"].AsArray()) {
                 chunk["Length"] = Json(1000000);
             }
             return net::BundleArchive::Files{{"track/sets/Prelude.json", set.Text()}};
         }},
        // The proving start's run ends through a revive declined, never through this timeline, which ends a run once
        // no revive is left; the config that reads the timeline is proven with it, and refuses a signal that the game
        // would wait a day for.
        {"run_end_signal_a_day_late",
         [] {
             return net::BundleArchive::Files{
                 {"timelines/EndRun.json",
                  Replaced(PackageFile("timelines/EndRun.json"), R"({"time": 1.3, "call": "ChangeState")",
                           R"({"time": 86000, "call": "ChangeState")")}};
         }},
        {"home_strings_of_a_megabyte_each",
         [] {
             Json strings = Json::Parse(PackageFile("localization_strings_en.txt"));
             strings.AsObject()["ui.screen_main.tap_to_play"] = Json(std::string(1 << 20, 'W'));
             return net::BundleArchive::Files{{"localization_strings_en.txt", strings.Text()}};
         },
         true},
        // A replacement that extends its own name extends the file that it replaces.
        {"label_that_extends_itself",
         [] {
             std::string label = PackageFile("ui/kit/Label.template.json");
             label.insert(label.find('{') + 1, R"("children": [{"name": "Again", "extends": "ui/kit/Label"}],)");
             return net::BundleArchive::Files{{"ui/kit/Label.template.json", label}};
         },
         false, true},
        {"templates_nested_three_thousand_deep", [] { return TemplatesNested(3000); }},
        {"templates_nested_forty_deep", [] { return TemplatesNested(40); }},
        {"picture_of_twenty_thousand_pixels_a_side",
         [] {
             // The coin that home and the shop draw, from a picture that is small as a file and huge as pixels.
             return net::BundleArchive::Files{
                 {"ui/sprites/Coin.json",
                  Replaced(PackageFile("ui/sprites/Coin.json"), "ui/sprites/Coin.png", "ui/sprites/Giant.svg")},
                 {"ui/sprites/Giant.svg", PictureOfSide(20000)}};
         }},
    };
    if (!FullForm()) {
        std::erase_if(bundles, [](const SlowBundle& bundle) { return !bundle.Quick; });
    }
    return bundles;
}

class SlowProofs : public testing::TestWithParam<SlowBundle> {};

TEST_P(SlowProofs, AStartWaitsForTheProofBrieflyAndTheNextNeitherFetchesNorProvesIt) {
    const SlowBundle& bundle = GetParam();
    Verdict verdict("slow_proof_" + bundle.Name);
    Served served;
    const Start& clean = served.Clean;
    const double cleanSeconds = served.CleanSeconds;
    ASSERT_TRUE(clean.Played()) << "a clean start did not play: " << clean.Trouble;
    const net::BundleLocation offered = served.Offer("city", bundle.Files());
    const SaveFolder& saves = served.Saves;
    const std::string& address = served.Address;

    const auto [first, firstSeconds] = TimedStart(DriveArguments(saves, address));
    verdict.Expect(first.Played(), "the first start did not play: " + first.Trouble);
    verdict.ExpectSound(first, "the first start", clean.End.PeakKiB);
    if (bundle.Kept) {
        verdict.Expect(std::filesystem::is_regular_file(saves.Path() / "cache/bundles" / offered.Hash),
                       "the first start did not keep it");
    } else {
        verdict.ExpectLogged(first, {"Refused the content bundle city: "}, clean, true);
    }
    verdict.Expect(served.Fetches(offered) == 1,
                   fmt::format("the first start fetched it {} times", served.Fetches(offered)));
    verdict.Expect(firstSeconds < FetchingStartBound,
                   fmt::format("the first start took {:.1f} s from its launch to its end", firstSeconds));

    double slowest = 0;
    for (const std::string_view which : {"the second start", "the third start"}) {
        const auto [later, seconds] = TimedStart(DriveArguments(saves, address));
        slowest = std::max(slowest, seconds);
        verdict.Expect(later.Played(), std::string(which) + " did not play: " + later.Trouble);
        verdict.ExpectSound(later, which, clean.End.PeakKiB);
        verdict.Expect(std::ranges::none_of(
                           later.Lines, [](const std::string& line) { return line.find("city") != std::string::npos; }),
                       std::string(which) + " named the bundle again: " + FirstLine(later.Lines));
        verdict.Expect(seconds < cleanSeconds + LaterStartMargin,
                       fmt::format("{} took {:.1f} s, a clean start {:.1f} s", which, seconds, cleanSeconds));
    }
    verdict.Expect(served.Fetches(offered) == 1,
                   fmt::format("later starts fetched it again: {} fetches", served.Fetches(offered)));
    const Start offline = PlayStart(DriveArguments(saves, "none"));
    verdict.Expect(offline.Played(), "a start offline did not play: " + offline.Trouble);
    std::cerr << fmt::format("{}: a clean start {:.1f} s, the first {:.1f} s, the slower later one {:.1f} s (launch to "
                             "the end of a run and a quit)\n",
                             bundle.Name, cleanSeconds, firstSeconds, slowest);
    verdict.Conclude({});
}

INSTANTIATE_TEST_SUITE_P(Hostile, SlowProofs, testing::ValuesIn(SlowBundleTable()),
                         [](const testing::TestParamInfo<SlowBundle>& info) { return info.param.Name; });

TEST(SlowProofs, AGoodBundleBesideOneWhoseProofNeverEndsIsLaidWithinTheSamePatience) {
    Verdict verdict("slow_proof_beside_a_good_bundle");
    Served served;
    ASSERT_TRUE(served.Clean.Played()) << "a clean start did not play: " << served.Clean.Trouble;
    const net::BundleLocation good = served.Offer("harbor", {{"track/Greeting.txt", "downloaded"}});
    const std::string movement = "config/PlayerMovementConfig.json";
    served.Offer("city", {{movement, WithNumbers(movement, {{"SpeedStart", "0"}, {"SpeedEnd", "0"}})}});
    // The player stays at home until the rider that never moves is refused: within the start's wait where the device
    // is quick enough, beside play where it is not.
    double waitedAtHome = 0;
    const auto stayUntilRefused = [&](GameProcess& game) {
        const auto home = std::chrono::steady_clock::now();
        while (game.Log().find("Refused the content bundle city") == std::string::npos &&
               std::chrono::steady_clock::now() - home < BesidePlayWait) {
            game.Send("step 30");
        }
        waitedAtHome = std::chrono::duration<double>(std::chrono::steady_clock::now() - home).count();
    };
    const Start first = PlayStart(served.Online(), 0, stayUntilRefused);
    verdict.Expect(first.Played(), "the first start did not play: " + first.Trouble);
    verdict.ExpectLogged(first, {"Refused the content bundle city: "}, served.Clean, true);
    verdict.Expect(first.HomeSeconds < served.Clean.HomeSeconds + net::ContentBundlesProofPatience.TotalSeconds() + 5,
                   fmt::format("home came {:.1f} s after the launch", first.HomeSeconds));
    verdict.Expect(served.Cached(good.Hash), "the good bundle beside it was not kept");
    const Start next = PlayStart(served.Online());
    verdict.Expect(next.Played(), "the next start did not play: " + next.Trouble);
    verdict.Expect(served.Cached(good.Hash), "the good bundle is gone after the next start");
    verdict.Expect(served.Fetches(good) == 1,
                   fmt::format("the good bundle was fetched {} times", served.Fetches(good)));
    std::cerr << fmt::format("a good bundle beside a slow one: home in {:.1f} s, the refusal {:.1f} s after\n",
                             first.HomeSeconds, waitedAtHome);
    verdict.Conclude({});
}

/// A bundle that its first start refuses, by what it finds, and that every server offers again.
struct RefusedCase {
    std::string Name;
    std::string Line; ///< How the first start's refusal begins.
    /// Changes the bundle's answer, where it is the answer that is at fault.
    std::function<void(standins::ServiceResponse&)> Answer;
    net::BundleArchive::Files Files;
};

TEST(RefusedBundles, ABundleRefusedByItsHashOrItsProofIsNeitherFetchedNorProvenByTheNextStarts) {
    const std::vector<RefusedCase> cases{
        {"by_its_hash",
         "Refused the content bundle city: Bundle city had invalid hash",
         [](standins::ServiceResponse& answer) {
             answer.Body = net::BundleArchive::Pack({{"track/Greeting.txt", "x"}});
         },
         {{"track/Greeting.txt", "downloaded"}}},
        {"no_bundle_by_its_bytes",
         "Refused the content bundle city: The gzip data is damaged",
         [](standins::ServiceResponse&) {},
         {}},
        {"by_its_proof",
         "Refused the content bundle city: ui/fonts/Default.json: ",
         nullptr,
         {{"ui/fonts/Default.json",
           Replaced(PackageFile("ui/fonts/Default.json"), R"("ui/fonts/Sans")", R"("ui/fonts/Nowhere")")}}},
    };
    for (const RefusedCase& refused : cases) {
        Verdict verdict("refused_offered_again_" + refused.Name);
        Served served;
        const Start& clean = served.Clean;
        ASSERT_TRUE(clean.Played()) << "a clean start did not play: " << clean.Trouble;
        const Offering how{.Answer = refused.Answer};
        const net::BundleLocation offered = refused.Files.empty()
                                                ? served.OfferRaw("city", "kestrel, and no bundle", how)
                                                : served.Offer("city", refused.Files, how);
        const SaveFolder& saves = served.Saves;
        const std::string& address = served.Address;
        const Start first = PlayStart(DriveArguments(saves, address));
        verdict.Expect(first.Played(), "the first start did not play: " + first.Trouble);
        verdict.ExpectSound(first, "the first start", clean.End.PeakKiB);
        verdict.ExpectLogged(first, {refused.Line}, clean, true);
        for (const std::string_view which : {"the second start", "the third start"}) {
            const Start later = PlayStart(DriveArguments(saves, address));
            verdict.Expect(later.Played(), std::string(which) + " did not play: " + later.Trouble);
            verdict.Expect(
                std::ranges::none_of(later.Lines,
                                     [](const std::string& line) { return line.find("city") != std::string::npos; }),
                std::string(which) + " named the bundle again: " + FirstLine(later.Lines));
        }
        verdict.Expect(served.Fetches(offered) == 1, fmt::format("it was fetched {} times", served.Fetches(offered)));
        verdict.Conclude({});
    }
}

} // namespace
} // namespace kestrel::hostile
