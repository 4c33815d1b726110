#include <gtest/gtest.h>

#include "engine/base/Files.h"
#include "engine/crypto/Digest.h"
#include "engine/json/Json.h"
#include "play/hostile/Hostile.h"
#include "play/hostile/Served.h"
#include "play/support/CachedBundle.h"
#include "play/support/PackageFiles.h"
#include "standins/server/StandInServices.h"

#include <fmt/ranges.h>

#include <chrono>
#include <iostream>
#include <ranges>
#include <regex>
#include <set>
#include <sys/stat.h>

// More of each kind of trouble that a start can meet from a player or a server, each from outside, through the game's
// own processes: a question left open in ways that the player has (the first start's consent, a window put aside), a
// bundle in play that fails where no file is named, two stacks that must be shown as one, and a thing laid where the
// game keeps its records of proofs, refusals, its own identity and its crashes. Each start that meets one reaches home
// and a run, and the start after it plays.

namespace kestrel::hostile {
namespace {

namespace fs = std::filesystem;

// Matches a part of any name in the answer's "screens". No answer, no such key or a value that is
// no array all give false, so a game that fell silent counts as showing nothing.
bool ShowsScreenLike(const std::optional<Json>& answer, std::string_view part) {
    const Json* screens = answer ? answer->Find("screens") : nullptr;
    return screens && screens->IsArray() && std::ranges::any_of(screens->AsArray(), [&](const Json& shown) {
               return shown.IsString() && shown.AsString().find(part) != std::string::npos;
           });
}

// ---------------------------------------------------------------------------------------------------------------
// Questions left open in other ways.

/// Frames that outlast an optional step's deadline of 90 s.
constexpr int PastTheDeadline = 110 * 60;

// The cases fill this by position, so a member added in the middle would shift the values after
// it. In the last case, for example, the closing `false, true` are `Quick` and
// `DuringTheDownload`.
struct OpenQuestion {
    std::string Name;
    bool Veteran = true;                    ///< False: a player's first start, which asks for consent before anything.
    std::string Screen;                     ///< Part of the name of the screen left open.
    std::vector<std::string> Before, After; ///< Commands sent as the question is left and as it is taken up again.
    bool Quick = false;
    /// The question whether to download is answered, the bundle's server goes silent, and `Before` is sent while the
    /// download waits: what comes up then, if anything, is left open. The connection lost under a transfer under
    /// way need bring up no notice, so only the start and the next are judged.
    bool DuringTheDownload = false;
};

void PrintTo(const OpenQuestion& open, std::ostream* out) {
    *out << open.Name;
}

/// Closes what a new player's second start shows over home: the level reached in the run before, and the ladders.
void CloseLevelUp(GameProcess& game) {
    // Stops at the first look that finds neither screen, or after six rounds. A round is 30 frames
    // to look and 60 after the tap, so at most 6 * 90 = 540 frames pass even if a screen will not
    // close.
    std::vector<std::string> shown;
    for (int closes = 0; closes < 6; ++closes) {
        const std::optional<Json> answer = game.Send("step 30");
        if (!ShowsScreenLike(answer, "ScreenLevelUp") && !ShowsScreenLike(answer, "Ladder")) {
            return;
        }
        TapAny(game, {"close", "button", "buttonContinue"}, shown);
        game.Send("step 60");
    }
}

std::vector<OpenQuestion> OpenQuestions() {
    std::vector<OpenQuestion> cases{
        {"consent_of_a_first_start_left_open_past_the_deadline", false, "Consent", {}, {}, true},
        {"new_content_question_open_while_the_window_has_lost_focus", true, "Dialogue", {"focus off"}, {"focus on"}},
        {"consent_open_while_the_window_has_lost_focus", false, "Consent", {"focus off"}, {"focus on"}},
        {"offline_notice_during_a_download_left_open_past_the_deadline",
         true,
         "Dialogue",
         {"network off"},
         {"network on"},
         false,
         true},
    };
    // Applied while the list is made, so the cases left out are never registered, rather than
    // being reported as skipped. Of these four only the first stays.
    if (!FullForm()) {
        std::erase_if(cases, [](const OpenQuestion& open) { return !open.Quick; });
    }
    return cases;
}

class AttackQuestions : public testing::TestWithParam<OpenQuestion> {};

// The question is left open inside the first start, by the `leave` hook that `PlayStart` is given.
// The hook reports through `asked` and `stayed`, which are therefore judged only after that start
// has returned. Two more starts on the same folder then show that nothing was spoilt for later.
TEST_P(AttackQuestions, AQuestionLeftOpenStaysUntilItIsAnsweredAndSetsNothingAside) {
    const OpenQuestion& open = GetParam();
    Verdict verdict("attack_question_" + open.Name);
    Served served;
    ASSERT_TRUE(served.Clean.Played()) << "a clean start did not play: " << served.Clean.Trouble;
    Offering how;
    if (open.DuringTheDownload) {
        // The answer is held back so that the download is still waiting when `Before` takes the
        // network away.
        how.Answer = [](standins::ServiceResponse& response) { response.Delay = TimeSpan::FromSeconds(20); };
    }
    const net::BundleLocation offered = served.Offer("city", {{"track/Greeting.txt", "downloaded"}}, how);
    SaveFolder saves;
    // A first start gets no seeded profile. The folder stays as `SaveFolder` made it, and so the
    // game asks for consent.
    if (open.Veteran) {
        SeedVeteran(saves);
    }
    bool asked = false;
    bool stayed = false;
    const auto leave = [&](GameProcess& game, Start&) {
        std::optional<Json> answer;
        // Looks every 30 frames and at most 40 times, which is 1200 frames or 20 s of play at 60
        // frames a second. It ends as soon as the screen is up.
        for (int tries = 0; tries < 40 && !asked; ++tries) {
            answer = game.Send("step 30");
            asked = ShowsScreenLike(answer, open.Screen);
        }
        if (open.DuringTheDownload && answer) {
            std::vector<std::string> shown;
            // The question whether to download has to be answered first, or no transfer would be
            // under way when the network goes.
            AnswerQuestions(game, *answer, shown);
            game.Send("step 30");
            for (const std::string& command : open.Before) {
                game.Send(command);
            }
            // `asked` is still true from the question just answered. Without this reset the loop
            // below would not run, and that old question would count as the notice.
            asked = false;
            for (int tries = 0; tries < 40 && !asked; ++tries) {
                answer = game.Send("step 30");
                asked = ShowsScreenLike(answer, open.Screen);
            }
        } else {
            for (const std::string& command : open.Before) {
                game.Send(command);
            }
        }
        // 110 * 60 = 6600 frames go by in one command, 20 s of play past the deadline. The answer
        // comes only when they are done, hence the long wait allowed for it.
        answer = game.Send(fmt::format("step {}", PastTheDeadline), std::chrono::seconds(120));
        // Both halves are needed: the question must still be there, and home must not have come up
        // behind it, which would mean that the start went on without an answer.
        stayed = ShowsScreenLike(answer, open.Screen) && !ShowsScreenLike(answer, "ScreenMain");
        // Focus or network comes back before the start continues, so the rest of it is not played
        // under the trouble.
        for (const std::string& command : open.After) {
            game.Send(command);
        }
    };
    const Start first = PlayStart(DriveArguments(saves, served.Address), 0, {}, leave);
    if (!open.DuringTheDownload) {
        verdict.Expect(asked, "the start showed no " + open.Screen);
        verdict.Expect(stayed, "the question left open did not stay until it was answered");
    }
    verdict.Expect(first.Played(),
                   "the first start did not play: " + first.Trouble + "; first line: " + FirstLine(first.Lines));
    verdict.ExpectSound(first, "the first start", served.Clean.End.PeakKiB);
    // A download that the network's loss ended may be set aside; a question left open sets nothing aside.
    const std::optional<std::string> aside = LineHolding(first, "Set aside the optional step");
    // The message is built whether or not the expectation holds, so `value_or` has to cover the
    // usual case in which there is no such line.
    verdict.Expect(open.DuringTheDownload || !aside, "a question left open set its step aside: " + aside.value_or(""));
    std::cerr << fmt::format("{}: {}; {}\n", open.Name, aside.value_or("nothing set aside"),
                             asked ? (stayed ? "the question stayed" : "the question went") : "no question came up");
    // The offline start comes second, so it has to manage with what the starts before it left in
    // the folder.
    for (const PlannedStart& planned :
         {PlannedStart{"the next start online", served.Address}, PlannedStart{"a start offline", "none"}}) {
        const Start start = PlayStart(DriveArguments(saves, planned.Services), 0, CloseLevelUp);
        verdict.Expect(start.Played(), planned.Which + " did not play: " + start.Trouble);
        verdict.ExpectSound(start, planned.Which, served.Clean.End.PeakKiB);
    }
    verdict.Conclude({});
}

// The names become part of the test names, where gtest allows only letters, digits and underscores
// and wants each to be unique. A new case must be named accordingly.
INSTANTIATE_TEST_SUITE_P(Hostile, AttackQuestions, testing::ValuesIn(OpenQuestions()),
                         [](const testing::TestParamInfo<OpenQuestion>& info) { return info.param.Name; });

// ---------------------------------------------------------------------------------------------------------------
// Bundles in play that fail it where no file is named.

struct FaultInPlay {
    std::string Name;
    // The path of the package's file that the bundle brings its own version of.
    std::string File;
    // A function and not a text, so that the package is read when the case runs and not while the
    // tests are being registered.
    std::function<std::string()> Bytes;
    // Given to the baseline start as well as to the faulty one and those after it, so that the
    // logs compared come from starts of the same length.
    int Linger = 0;
    bool Quick = false;
    // What has to be done at home to meet the fault, where starting a run does not lead to it.
    // Null where nothing more is needed; like `Linger`, it goes to every start of the
    // parameterised test but the one that makes the proof record.
    std::function<void(GameProcess&)> AtHome = nullptr;
};

void PrintTo(const FaultInPlay& fault, std::ostream* out) {
    *out << fault.Name;
}

// A missing button is recorded as a failure without ending the start, so the keys and steps after
// it still run and `PlayStart` can finish its own course.
void OpenShopAndGoBack(GameProcess& game) {
    std::vector<std::string> shown;
    if (!TapAny(game, {"btnShop"}, shown)) {
        ADD_FAILURE() << "home offers no shop's button";
    }
    game.Send("step 120");
    game.Send("key Escape");
    game.Send("step 60");
}

/// The Brooklyn theme with a skyline that is no skyline.
std::string ThemeWithASkylineThatIsNone() {
    // The new value is a well-formed reference to something of another kind. The theme still
    // parses, and the fault shows only when the reference is used as a skyline.
    return Replaced(PackageFile("track/themes/Brooklyn.json"), R"("track/scenery/Brooklyn/Skyline")",
                    R"("ui/screens/Spinner")");
}

std::vector<FaultInPlay> FaultsInPlay() {
    std::vector<FaultInPlay> faults{
        // Mended: the chunk was blamed and the theme, whose skyline failed, kept.
        {"theme_skyline_naming_what_is_no_skyline", "track/themes/Brooklyn.json", ThemeWithASkylineThatIsNone, 600,
         true},
        {"theme_without_a_sky", "track/themes/Brooklyn.json",
         [] {
             // Here the settings are missing altogether, unlike the case above, where they name
             // the wrong thing.
             Json theme = Json::Parse(PackageFile("track/themes/Brooklyn.json"));
             theme.AsObject().erase("skylineSettings");
             return theme.Text();
         },
         600},
        {"theme_yard_naming_what_is_no_template", "track/themes/Brooklyn.json",
         [] {
             return Replaced(PackageFile("track/themes/Brooklyn.json"), R"("track/objects/yards/Brooklyn")",
                             R"("config/BoardsConfig")");
         },
         3600},
        {"run_start_timeline_clip_naming_what_is_no_clip", "timelines/StartRun.json",
         [] {
             return Replaced(PackageFile("timelines/StartRun.json"), R"("Clip": "characters/clips/rider/Startle")",
                             R"("Clip": "config/BoardsConfig")");
         },
         120},
        {"shop_product_without_its_visual", "config/ShopProductVisualSetConfig.json",
         [] {
             // Past the comment at its head, which the reader allows.
             std::string text = PackageFile("config/ShopProductVisualSetConfig.json");
             // Everything before the first brace is dropped, so the text handed to `Json::Parse`
             // begins with the object itself.
             text.erase(0, text.find('{'));
             Json visuals = Json::Parse(text);
             // A reference into `visuals`, so the erasure shows in the text returned. The list
             // must hold at least one product, as `begin()` of an empty one cannot be erased.
             Json::Array& products = visuals["shopProductConfigs"].AsArray();
             products.erase(products.begin());
             return visuals.Text();
         },
         0, false, OpenShopAndGoBack},
    };
    // The short form keeps one case, the skyline that is none.
    if (!FullForm()) {
        std::erase_if(faults, [](const FaultInPlay& fault) { return !fault.Quick; });
    }
    return faults;
}

/// Lays `files` in the cache as the bundle "city", with a record that its proof passed, so that only the blame in play
/// is judged. Gives the hash.
std::string CacheAsProven(const SaveFolder& saves, const net::BundleArchive::Files& files) {
    // The game writes the record itself: an offline start proves a small bundle, and the record of
    // that proof is then rewritten to name the bundle under test. This way the test need not know
    // how a record is laid out, only that it contains the hash.
    const fs::path cache = saves.Path() / "cache";
    const std::string good = CacheBundle(saves, "city", {{"track/Greeting.txt", "hello"}});
    const Start proving = PlayStart(DriveArguments(saves, "none"));
    if (!proving.Played()) {
        throw Exception("the start that proves a good bundle did not play: " + proving.Trouble);
    }
    std::string record;
    // Only one bundle was cached, so one record is expected. With several, the last one read would
    // be kept.
    for (const auto& entry : fs::directory_iterator(cache / "proofs")) {
        record = ReadFile(entry.path());
    }
    // Without the good hash in it there would be nothing to exchange below, and the case would
    // then judge the proof instead of play. An exception ends it here.
    if (record.find(good) == std::string::npos) {
        throw Exception("no record of the good bundle's proof: " + record);
    }
    // The whole cache goes, so that neither the good bundle nor its record plays a part in the
    // starts that are judged.
    fs::remove_all(cache);
    const std::string hash = CacheBundle(saves, "city", files);
    record = Replaced(record, good, hash);
    fs::create_directories(cache / "proofs");
    // The file is named by the SHA-1 of its own text, so the name can be worked out only after the
    // hashes have been exchanged.
    WriteFile(cache / "proofs" / Digest::Sha1Hex(record), record);
    return hash;
}

/// A line with what differs from one start to the next (folders, digests, counts) masked.
class AttackFaultsInPlay : public testing::TestWithParam<FaultInPlay> {};

// Two outcomes are accepted. Either the game logs that it distrusts the bundle, which must then
// leave the cache and stay out of it, or it keeps the bundle and logs nothing that the baseline
// start did not. Saying nothing more while playing is enough for the second; a complaint without
// the bundle being taken back is not.
TEST_P(AttackFaultsInPlay, ABundleThatFailsPlayWhereNoFileIsNamedIsTakenBackOrPlaysWell) {
    const FaultInPlay& fault = GetParam();
    Verdict verdict("attack_in_play_" + fault.Name);
    Served served;
    ASSERT_TRUE(served.Clean.Played()) << "a clean start did not play: " << served.Clean.Trouble;
    // The baseline has a folder of its own, so nothing that it writes reaches the folder of the
    // faulty start.
    SaveFolder cleanSaves;
    SeedVeteran(cleanSaves);
    const Start cleanOffline = PlayStart(DriveArguments(cleanSaves, "none"), fault.Linger, fault.AtHome);
    ASSERT_TRUE(cleanOffline.Played()) << "a clean start offline did not play: " << cleanOffline.Trouble;
    SaveFolder saves;
    SeedVeteran(saves);
    const net::BundleArchive::Files files{{"track/Greeting.txt", "hello"}, {fault.File, fault.Bytes()}};
    const std::string hash = CacheAsProven(saves, files);
    // A cached bundle lies under its hash, so this one path tells in every later start whether the
    // bundle is there.
    const fs::path cached = saves.Path() / "cache/bundles" / hash;

    const Start faulty = PlayStart(DriveArguments(saves, "none"), fault.Linger, fault.AtHome);
    verdict.ExpectSound(faulty, "the start in which it fails", served.Clean.End.PeakKiB);
    verdict.Expect(faulty.Played(), "the start in which it fails did not play: " + faulty.Trouble);
    const std::optional<std::string> distrust = LineHolding(faulty, "Distrusted the content bundle city");
    // What fails without being taken back must at least leave the log as a clean start's is.
    const std::vector<std::string> added = LinesBeyond(faulty, cleanOffline);
    verdict.Expect(distrust || added.empty(),
                   fmt::format("the bundle was kept though the start logged: {}", fmt::join(added, " | ")));
    verdict.Expect(!distrust || !fs::exists(cached), "the distrusted bundle stays in the cache");
    // Offered only after the faulty start, which ran without services. The start online can now
    // come by the same files again, and a bundle once distrusted must not return to the cache.
    served.Offer("city", files);
    for (const PlannedStart& planned :
         {PlannedStart{"the next start online", served.Address}, PlannedStart{"a start offline", "none"}}) {
        const Start start = PlayStart(DriveArguments(saves, planned.Services), fault.Linger, fault.AtHome);
        verdict.ExpectSound(start, planned.Which, served.Clean.End.PeakKiB);
        verdict.Expect(start.Played(), planned.Which + " did not play: " + start.Trouble);
        // Looks for the bare word, so distrust of any bundle counts here and not only of "city".
        const std::optional<std::string> again = LineHolding(start, "Distrusted");
        verdict.Expect(!again, planned.Which + " logged " + again.value_or(""));
        verdict.Expect(!distrust || !fs::exists(cached), planned.Which + " downloaded the bundle again");
    }
    std::cerr << fmt::format("{}: {}\n", fault.Name, distrust.value_or("kept, and the start logged nothing more"));
    verdict.Conclude({});
}

INSTANTIATE_TEST_SUITE_P(Hostile, AttackFaultsInPlay, testing::ValuesIn(FaultsInPlay()),
                         [](const testing::TestParamInfo<FaultInPlay>& info) { return info.param.Name; });

// The same theme as in the cases above, but it arrives by download and no record of a proof is
// laid for it. The game may therefore stop it at either of two points, and the test accepts both.
TEST(AttackFaultsInPlayDownloaded, AThemeWhoseSkylineIsNoneIsRefusedByTheProofOrTakenBackInPlay) {
    Verdict verdict("attack_downloaded_theme_skyline_naming_what_is_no_skyline");
    Served served;
    ASSERT_TRUE(served.Clean.Played()) << "a clean start did not play: " << served.Clean.Trouble;
    served.Offer("city", {{"track/themes/Brooklyn.json", ThemeWithASkylineThatIsNone()}});
    SaveFolder saves;
    SeedVeteran(saves);
    const Start first = PlayStart(DriveArguments(saves, served.Address), 600);
    verdict.ExpectSound(first, "the first start", served.Clean.End.PeakKiB);
    verdict.Expect(first.Played(), "the first start did not play: " + first.Trouble);
    const std::optional<std::string> refused = LineHolding(first, "Refused the content bundle city");
    const std::optional<std::string> distrusted = LineHolding(first, "Distrusted the content bundle city");
    verdict.Expect(refused || distrusted,
                   "the bundle was neither refused nor distrusted; first line: " + FirstLine(first.Lines));
    for (const PlannedStart& planned :
         {PlannedStart{"the next start online", served.Address}, PlannedStart{"a start offline", "none"}}) {
        const Start start = PlayStart(DriveArguments(saves, planned.Services), 600);
        verdict.Expect(start.Played(), planned.Which + " did not play: " + start.Trouble);
        // Any line with the bundle's name counts, whatever it says: the matter has to be settled
        // in the first start.
        const std::optional<std::string> named = LineHolding(start, "city");
        verdict.Expect(!named, planned.Which + " named the bundle again: " + named.value_or(""));
    }
    std::cerr << "downloaded skyline: " << refused.value_or(distrusted.value_or("")) << "\n";
    verdict.Conclude({});
}

// ---------------------------------------------------------------------------------------------------------------
// Two stacks that must be shown as one.

TEST(AttackTwoStacks, AFontAndTheTextThatNamesItInTwoBundlesAreLaidTogether) {
    Verdict verdict("attack_stack_font_and_text_in_two_bundles");
    Served served;
    ASSERT_TRUE(served.Clean.Played()) << "a clean start did not play: " << served.Clean.Trouble;
    const std::string text = PackageFile("ui/kit/Text.template.json");
    // `at` is the opening quote of the font's path. If it stood at 100 and the closing quote at
    // 115, the path would be the 115 - 100 - 1 = 14 characters from 101 on.
    const std::size_t at = text.find("\"ui/fonts/");
    ASSERT_NE(at, std::string::npos) << "the kit's text names no font";
    const std::string font = text.substr(at + 1, text.find('"', at + 1) - at - 1);
    // The quotes are part of what is replaced, so a longer path that only begins with the same
    // font stays as it is. After this, the first bundle names a font that only the second one
    // brings.
    served.Offer("city", {{"ui/kit/Text.template.json", Replaced(text, "\"" + font + "\"", R"("ui/fonts/Fancy")")}});
    // The new font is the kit's own under another name, so a failure points to how the bundles are
    // laid together and not to the font's content.
    served.Offer("city_fonts", {{"ui/fonts/Fancy.json", PackageFile(font + ".json")}});
    SaveFolder saves;
    SeedVeteran(saves);
    for (const PlannedStart& planned :
         {PlannedStart{"the start that downloads them", served.Address},
          PlannedStart{"the next start online", served.Address}, PlannedStart{"a start offline", "none"}}) {
        const Start start = PlayStart(DriveArguments(saves, planned.Services));
        verdict.ExpectSound(start, planned.Which, served.Clean.End.PeakKiB);
        verdict.Expect(start.Played(),
                       planned.Which + " did not play: " + start.Trouble + "; first line: " + FirstLine(start.Lines));
        // Each of these words would tell of a bundle turned down or of something not found, as
        // when the text is looked at without the bundle that holds its font.
        for (const std::string_view word : {"Refused", "Distrusted", "lacks"}) {
            const std::optional<std::string> line = LineHolding(start, word);
            verdict.Expect(!line, planned.Which + " logged " + line.value_or(""));
        }
    }
    const fs::path cache = saves.Path() / "cache/bundles";
    // Iterating over a folder that does not exist would throw, so a missing cache is counted as 0
    // bundles and reported by the expectation below.
    const auto kept = fs::exists(cache) ? std::distance(fs::directory_iterator(cache), fs::directory_iterator()) : 0;
    verdict.Expect(kept == 2, fmt::format("{} bundles are kept, not the two", kept));
    verdict.Conclude({});
}

TEST(AttackTwoStacks, ACatalogueThatReplacesOneOfTwoCachedBundlesKeepsTheOther) {
    Verdict verdict("attack_stack_replacing_one_of_two_cached");
    Served served;
    ASSERT_TRUE(served.Clean.Played()) << "a clean start did not play: " << served.Clean.Trouble;
    Json strings = Json::Parse(PackageFile("localization_strings_en.txt"));
    // A text shown on screen proves that the bundle is in use. Its files in the cache would show
    // only that it was kept.
    strings.AsObject()["ui.screen_main.tap_to_play"] = Json("TAP AND GO");
    const net::BundleLocation words = served.Offer("harbor", {{"localization_strings_en.txt", strings.Text()}});
    const net::BundleLocation before = served.Offer("city", {{"track/Greeting.txt", "first"}});
    SaveFolder saves;
    SeedVeteran(saves);
    const fs::path cache = saves.Path() / "cache/bundles";
    const Start caching = PlayStart(DriveArguments(saves, served.Address));
    verdict.Expect(caching.Played() && caching.Showed("TAP AND GO"),
                   "the start that cached both did not show them: " + caching.Trouble);
    verdict.Expect(fs::exists(cache / words.Hash) && fs::exists(cache / before.Hash), "the two bundles are not kept");
    // The same name with other content: it takes the place of the first "city" while "harbor" is
    // still offered unchanged.
    const net::BundleLocation after = served.Offer("city", {{"track/Greeting.txt", "second"}});
    for (const PlannedStart& planned :
         {PlannedStart{"the start that downloads the replacement", served.Address},
          PlannedStart{"the next start online", served.Address}, PlannedStart{"a start offline", "none"}}) {
        const Start start = PlayStart(DriveArguments(saves, planned.Services));
        verdict.ExpectSound(start, planned.Which, served.Clean.End.PeakKiB);
        verdict.Expect(start.Played(), planned.Which + " did not play: " + start.Trouble);
        verdict.Expect(start.Showed("TAP AND GO"), planned.Which + " did not show the kept bundle's strings");
        for (const std::string_view word : {"Refused", "Distrusted", "lacks"}) {
            const std::optional<std::string> line = LineHolding(start, word);
            verdict.Expect(!line, planned.Which + " logged " + line.value_or(""));
        }
        verdict.Expect(fs::exists(cache / words.Hash), planned.Which + " lost the bundle that was not replaced");
        verdict.Expect(fs::exists(cache / after.Hash), planned.Which + " has not the replacement");
    }
    // Checked after all three starts, so it does not matter which of them clears the old bundle
    // away.
    verdict.Expect(!fs::exists(cache / before.Hash), "the replaced bundle stays in the cache");
    verdict.Conclude({});
}

// ---------------------------------------------------------------------------------------------------------------
// Things laid where the game keeps its records.

struct LaidThing {
    std::string Name;
    std::function<void(const fs::path& data, const fs::path& elsewhere)> Lay;
    // `Kept` is made from this by default, so this has to stay declared before it: "cache/proofs"
    // gives "cache/proofs.corrupt".
    std::string Place; ///< Below the data folder.
    bool Quick = false;
    /// What the first start keeps it as, below the data folder; empty where a write takes its place, as in a link to
    /// a file, which the game reads through and never writes through.
    std::string Kept = Place + ".corrupt";
    /// A note of a crash that cannot be read counts as a crash: what the start before played on is taken back, and the
    /// bundle with it.
    bool TakesBack = false;
};

void PrintTo(const LaidThing& thing, std::ostream* out) {
    *out << thing.Name;
}

// Whatever stands there is removed first, since `mkfifo` fails on a name that is taken. A failure
// throws, as the case would otherwise go on with nothing laid.
void Fifo(const fs::path& path) {
    fs::remove_all(path);
    fs::create_directories(path.parent_path());
    if (::mkfifo(path.c_str(), 0600) != 0) {
        throw Exception("Cannot make a FIFO at " + path.string());
    }
}

// If a link already stands there, `remove_all` removes the link and not what it leads to.
void LinkToFolder(const fs::path& path, const fs::path& elsewhere) {
    fs::remove_all(path);
    fs::create_directories(path.parent_path());
    fs::create_directory_symlink(elsewhere, path);
}

std::vector<LaidThing> Things() {
    std::vector<LaidThing> things{
        {"fifo_at_the_proof_records", [](const fs::path& data, const fs::path&) { Fifo(data / "cache/proofs"); },
         "cache/proofs"},
        {"link_to_a_folder_at_the_proof_records",
         [](const fs::path& data, const fs::path& elsewhere) { LinkToFolder(data / "cache/proofs", elsewhere); },
         "cache/proofs"},
        {"link_to_a_folder_at_the_refusal_record",
         [](const fs::path& data, const fs::path& elsewhere) { LinkToFolder(data / "cache/refused", elsewhere); },
         "cache/refused"},
        // Mended: set aside without a word.
        {"fifo_at_the_identity_cache", [](const fs::path& data, const fs::path&) { Fifo(data / "cache/identity"); },
         "cache/identity", true},
        {"link_to_a_file_at_the_identity_cache",
         [](const fs::path& data, const fs::path& elsewhere) {
             // Leads to the file that the test writes before it calls `Lay`. The cache folder must
             // exist by then, which the starts before see to.
             fs::remove_all(data / "cache/identity");
             fs::create_symlink(elsewhere / "file", data / "cache/identity");
         },
         "cache/identity", false, ""},
        {"fifo_at_the_crash_note", [](const fs::path& data, const fs::path&) { Fifo(data / "crashNote"); }, "crashNote",
         true, "crashNote.corrupt", true},
        {"link_to_a_folder_at_the_crash_note",
         [](const fs::path& data, const fs::path& elsewhere) { LinkToFolder(data / "crashNote", elsewhere); },
         "crashNote"},
    };
    // The short form keeps the FIFOs at the identity cache and at the crash note.
    if (!FullForm()) {
        std::erase_if(things, [](const LaidThing& thing) { return !thing.Quick; });
    }
    return things;
}

class AttackSetAside : public testing::TestWithParam<LaidThing> {};

// Three starts follow after the thing is laid. The first must play, set the thing aside and say
// so; the other two must play, leave what was set aside as it is, and say nothing of it.
TEST_P(AttackSetAside, WhatIsLaidWhereTheGameKeepsARecordIsSetAsideOnceAndSaidOnce) {
    const LaidThing& thing = GetParam();
    Verdict verdict("attack_aside_" + thing.Name);
    Served served;
    ASSERT_TRUE(served.Clean.Played()) << "a clean start did not play: " << served.Clean.Trouble;
    served.Offer("city", {{"track/Greeting.txt", "downloaded"}});
    const SaveFolder saves;
    SeedVeteran(saves);
    const Start caching = PlayStart(DriveArguments(saves, served.Address));
    ASSERT_TRUE(caching.Played()) << "the start that caches a bundle did not play: " << caching.Trouble;
    // The measure for log and memory is a second start on this same folder, with the bundle
    // already cached, because that is the state in which the judged starts begin.
    const Start clean = PlayStart(DriveArguments(saves, served.Address));
    ASSERT_TRUE(clean.Played()) << "a clean start did not play: " << clean.Trouble;
    // The player's progress before the trouble, held against the stored profile at the very end.
    const profile::Profile before = saves.ReadProfile();

    const TempFolder elsewhere;
    WriteFile(elsewhere.Path() / "file", "not the game's");
    thing.Lay(saves.Path(), elsewhere.Path());
    // Listed after the laying, so that only what the game itself adds or removes there makes a
    // difference.
    const std::set<std::string> laid = NamesIn(elsewhere.Path());
    std::set<std::string> keptAfterFirst;
    for (int number = 1; number <= 3; ++number) {
        const std::string which = fmt::format("start {}", number);
        const Start played = PlayStart(DriveArguments(saves, served.Address));
        verdict.Expect(played.Played(), which + " did not play: " + played.Trouble);
        verdict.ExpectSound(played, which, clean.End.PeakKiB);
        const std::set<std::string> names = NamesIn(saves.Path());
        for (const std::string& name : names) {
            // A doubled ending would mean that the game had taken the thing it set aside for one
            // of its records and set it aside once more.
            verdict.Expect(name.find(".corrupt.corrupt") == std::string::npos, which + " set aside again: " + name);
        }
        if (number == 1) {
            verdict.Expect(thing.Kept.empty() || names.contains(thing.Kept),
                           "the first start did not keep it as " + thing.Kept +
                               "; it logged: " + fmt::format("{}", fmt::join(played.Lines, " | ")));
            keptAfterFirst = SetAside(names);
            // The log may name the thing by its path below the data folder or by its last part
            // alone, such as "cache/proofs" or "proofs".
            verdict.ExpectLogged(played, {thing.Place, fs::path(thing.Place).filename().string()}, clean, true);
            continue;
        }
        // Compares whole sets of names, so both a further thing set aside and the loss of the
        // first one are caught.
        verdict.Expect(SetAside(names) == keptAfterFirst,
                       fmt::format("{} changed what was set aside: [{}], after the first [{}]", which,
                                   fmt::join(SetAside(names), ", "), fmt::join(keptAfterFirst, ", ")));
        verdict.Expect(thing.TakesBack || !fs::is_empty(saves.Path() / "cache/bundles"),
                       which + " has no bundle in its cache");
        for (const std::string& line : played.Lines) {
            // "et aside" without its first letter finds both "Set aside" and "set aside".
            verdict.Expect(line.find(".corrupt") == std::string::npos && line.find("et aside") == std::string::npos,
                           which + " said it again: " + line);
        }
    }
    // Names and content are both compared: a game that wrote through a link would add a name here
    // or change the file's text.
    verdict.Expect(NamesIn(elsewhere.Path()) == laid && ReadFile(elsewhere.Path() / "file") == "not the game's",
                   "what a link led to was changed");
    // Each count that went down is reported on its own; an empty list reports nothing.
    for (const std::string& lost : LostCounts(before, saves.ReadProfile())) {
        verdict.Expect(false, "lost " + lost);
    }
    verdict.Conclude({});
}

INSTANTIATE_TEST_SUITE_P(Hostile, AttackSetAside, testing::ValuesIn(Things()),
                         [](const testing::TestParamInfo<LaidThing>& info) { return info.param.Name; });

// Here the FIFO takes the place of a single record inside the folder of refusals, not of the
// folder. Losing that record means that the game no longer knows of the refusal, so it may fetch
// and refuse the bundle once more, but it must then remember it again.
TEST(AttackSetAsideRefusals, AFifoInPlaceOfTheRecordOfRefusalsIsSetAsideOnceAndTheRefusalIsMadeAgainOnce) {
    Verdict verdict("attack_aside_fifo_at_the_record_of_refusals");
    Served served;
    ASSERT_TRUE(served.Clean.Played()) << "a clean start did not play: " << served.Clean.Trouble;
    // The bytes served are not a bundle at all, so the first start has something to refuse and to
    // record.
    const net::BundleLocation offered = served.OfferRaw("city", "kestrel, and no bundle");
    const SaveFolder saves;
    SeedVeteran(saves);
    const Start refusing = PlayStart(DriveArguments(saves, served.Address));
    ASSERT_TRUE(refusing.Played()) << "the start that refuses did not play: " << refusing.Trouble;
    const fs::path folder = saves.Path() / "cache/refused";
    ASSERT_TRUE(fs::is_directory(folder)) << "no record of refusals";
    std::vector<fs::path> records;
    std::ranges::copy(fs::directory_iterator(folder) | std::views::transform(&fs::directory_entry::path),
                      std::back_inserter(records));
    // The record is picked by `front()`, so there has to be exactly one for it to be the right
    // one.
    ASSERT_EQ(records.size(), 1U) << "not one record of refusals";
    Fifo(records.front());

    std::set<std::string> keptAfterFirst;
    int fetchedByTheFirst = 0;
    for (int number = 1; number <= 3; ++number) {
        const std::string which = fmt::format("start {}", number);
        const Start played = PlayStart(DriveArguments(saves, served.Address));
        verdict.Expect(played.Played(), which + " did not play: " + played.Trouble);
        verdict.ExpectSound(played, which, served.Clean.End.PeakKiB);
        const std::set<std::string> names = NamesIn(saves.Path());
        if (number == 1) {
            // Made relative to the data folder, because the names are compared in that form, as in
            // "cache/refused/" followed by the record's name and ".corrupt".
            const std::string kept = (records.front().lexically_relative(saves.Path()).string() + ".corrupt");
            verdict.Expect(names.contains(kept), "the first start did not keep it as " + kept);
            verdict.ExpectLogged(played, {"cache/refused"}, served.Clean, true);
            keptAfterFirst = SetAside(names);
            // Read after the first start and before the next, to part the one repeated fetch that
            // is allowed from later ones that are not.
            fetchedByTheFirst = served.Fetches(offered);
            continue;
        }
        verdict.Expect(SetAside(names) == keptAfterFirst, which + " changed what was set aside");
        for (const std::string& line : played.Lines) {
            // The bundle's name counts as well as the ending, so a refusal made again in the
            // second or third start is caught even if nothing is set aside.
            verdict.Expect(line.find(".corrupt") == std::string::npos && line.find("city") == std::string::npos,
                           which + " said it again: " + line);
        }
    }
    std::cerr << fmt::format(
        "the record of refusals made a FIFO: fetched {} times in all, {} before it was set aside\n",
        served.Fetches(offered), fetchedByTheFirst);
    // One fetch by the start that first refused and one by the start that lost the record make 2.
    // The total must still equal that number after the third start, so a third fetch fails
    // whenever it happens.
    verdict.Expect(fetchedByTheFirst <= 2 && served.Fetches(offered) == fetchedByTheFirst,
                   fmt::format("fetched {} times in all, {} of them before the record was set aside",
                               served.Fetches(offered), fetchedByTheFirst));
    verdict.Conclude({});
}

} // namespace
} // namespace kestrel::hostile
