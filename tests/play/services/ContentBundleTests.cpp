#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <iostream>
#include <thread>

#include "engine/assets/Assets.h"
#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "engine/base/ScopeExit.h"
#include "engine/crypto/Gzip.h"
#include "engine/json/Json.h"
#include "engine/tasks/TaskScheduler.h"
#include "net/content/BundleFormat.h"
#include "play/support/DriveProcess.h"
#include "play/support/Play.h"
#include "run/track/themes/Districts.h"
#include "standins/server/StandInServices.h"
#include "startup/ContentProof.h"
#include "startup/Entrypoint.h"
#include "support/ChildProcess.h"

namespace kestrel {
namespace {

using namespace testing;

/// A district's bundle, as the server serves it, with one file damaged, or bytes that it refuses whole.
struct DamagedBundle {
    std::string_view Kind;
    std::string File; ///< Empty when the bundle is at fault as a whole.
    std::string Bytes;
    std::string Fault;           ///< How the line goes on when the bundle is at fault as a whole.
    std::int64_t ListedSize = 0; ///< In the catalogue, when not the bundle's own.
};

/// The start of a PNG file that says how large its picture is.
std::string PngHeader(std::uint32_t width, std::uint32_t height) {
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (const std::uint32_t side : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes += static_cast<char>(side >> shift & 0xff);
        }
    }
    return bytes + std::string("\x08\x06\0\0\0\0\0\0\0", 9);
}

std::string PackagedFile(const std::string& name) {
    return ReadFile(BinFolder() / "package/content" / name);
}

std::vector<DamagedBundle> DamagedBundles() {
    const std::string bundle = net::BundleArchive::Pack({{"track/Greeting.txt", "downloaded"}});
    // Valid JSON that unpacks to far more than the bundle's size allows.
    std::string numbers = "[";
    for (int count = 0; count < 8 << 20; ++count) {
        numbers += "0,";
    }
    numbers += "0]";
    const std::string bomb =
        net::BundleArchive::Pack({{"track/Greeting.txt", "downloaded"}, {"track/Bomb.json", numbers}});
    return {
        {"strings with a zero byte", "localization_strings_en.txt",
         std::string(R"({"ui.common.please_wait":"One)") + '\0' + R"( moment"})"},
        {"the spinner as the home screen", "ui/screens/Main.template.json",
         PackagedFile("ui/screens/Spinner.template.json")},
        {"the pause as the run's end", "ui/screens/RunOver.template.json",
         PackagedFile("ui/screens/Pause.template.json")},
        {"a district as a configuration", "config/FxConfig.json", PackagedFile("track/districts/Brooklyn.json")},
        {"a screen's template as a font", "ui/fonts/Default.json", PackagedFile("ui/screens/Main.template.json")},
        {"the strings as a document", "characters/RiderController.json", PackagedFile("localization_strings_en.txt")},
        {"the strings as the languages' manifest", "localization_strings_manifest.txt",
         PackagedFile("localization_strings_en.txt")},
        {"the home screen as a track chunk", "track/chunks/shared/Funnel.template.json",
         PackagedFile("ui/screens/Main.template.json")},
        {"a part that the pickups extend, without what they give it", "pickups/parts/Pickup.template.json",
         R"({"abstract":true,"components":{}})"},
        {"font", "ui/fonts/Body.json", R"({"type":"Font","file":"sound/City.json","weight":0,"fallbacks":[]})"},
        {"picture over the bound", "ui/sprites/Logo.png", PngHeader(5000, 5000)},
        {"sound of no bank", "audio/Button.json",
         R"({"type":"AudioDataAsset","audioData":{"Reference":"Nowhere","PitchParameter":0,"Parameters":[],"StopEvent":0}})"},
        {"unpacks too far", "", bomb, "The bundle unpacks to more than "},
        {"larger than listed", "", bundle, "The bundle is larger than the 5 bytes that the catalog lists", 5},
        {"sprite", "ui/sprites/Logo.json",
         R"({"type":"Sprite","file":"ui/sprites/Logo.png","size":[256,256],"border":"wide"})"},
        {"picture", "ui/sprites/Logo.json",
         R"({"type":"Sprite","file":"ui/sprites/Nowhere.png","size":[256,256],"border":[0,0,0,0]})"},
        {"template", "pickups/PickupCoin.template.json",
         R"({"extends":"pickups/parts/Pickup","with":{"sound":"audio/Coin"},
             "components":{"CoinPickupComponentProvider":{"coinWorth":"one"}}})"},
        {"reference", "ui/screens/Bootstrap.template.json",
         R"({"children":[{"name":"Logo","components":{"UIRect":{},"Image":{"sprite":"ui/sprites/Nowhere"}}}]})"},
        {"model", "track/models/Barge.glb", "glTF, or so it says"},
        {"clip", "characters/clips/rider/Sink.json",
         R"({"type":"AnimationClip","length":0.7,"tracks":{"Root:move":"0: up | 0.7: down"}})"},
        {"sound", "audio/Button.json", R"({"type":"AudioDataAsset","audioData":{"Reference":7}})"},
        {"document", "characters/RiderController.json", R"({"type":)"},
        {"not compressed", "", "kestrel-bundle 1\ntrack/Greeting.txt\n10\ndownloaded", ""},
        {"wrong signature", "", Gzip::Compress("another-bundle 1\ntrack/Greeting.txt\n10\ndownloaded"), ""},
        {"cut short", "", bundle.substr(0, bundle.size() - 9), ""},
    };
}

void Serve(startup::Game& game, const DamagedBundle& damaged) {
    auto& content = game.BuiltinServices()->Content;
    const std::string label = PerGame<Assets>().Load<run::DistrictConfig>("track/districts/Brooklyn")->BundleLabel;
    if (damaged.File.empty()) {
        content.OfferRawBundle("city", label, damaged.Bytes, damaged.ListedSize);
    } else {
        content.OfferBundle("city", label, {{"track/Greeting.txt", "downloaded"}, {damaged.File, damaged.Bytes}});
    }
}

/// Plays one start on the package's content: home, then a run; where the bundle is `served` and not yet refused, the
/// player is `asked` whether to download it, and agrees.
std::vector<std::string> PlayOneStart(const drive::DriverOptions& options, const DamagedBundle* served,
                                      bool asked = true) {
    Play game(options, [&](startup::Game& started) {
        if (served) {
            Serve(started, *served);
        }
    });
    if (served && asked) {
        game.Reach("ScreenDialogue");
        game.Press("buttonContinue");
    }
    game.StartRun();
    EXPECT_FALSE(PerGame<Assets>().Exists("track/Greeting")) << "nothing of a refused bundle is laid over the content";
    return game.Errors();
}

TEST(ContentBundles, ADamagedBundleIsRefusedInOneLineAndTheGamePlaysOnItsPackageOnlineAndOffline) {
    for (const DamagedBundle& damaged : DamagedBundles()) {
        SCOPED_TRACE(damaged.Kind);
        const SaveFolder saves;
        saves.WriteVeteran();
        const Matcher<std::string> refusal = StartsWith("Refused the content bundle city: " +
                                                        (damaged.File.empty() ? damaged.Fault : damaged.File + ": "));
        EXPECT_THAT(PlayOneStart(Play::Online(saves), &damaged), ElementsAre(refusal));
        // Bytes that are not those listed, or no bundle, or that fail the proof are so in every start: the next is not
        // asked for them again. An answer larger than listed is the server's, and is fetched again.
        const bool again = damaged.ListedSize > 0;
        EXPECT_THAT(PlayOneStart(Play::Online(saves), &damaged, again),
                    again ? ElementsAre(refusal) : Matcher<std::vector<std::string>>(IsEmpty()))
            << "the next start";
        EXPECT_THAT(PlayOneStart(Play::Options(saves), nullptr), IsEmpty()) << "offline";
        const auto cache = saves.Path() / "cache/bundles";
        EXPECT_TRUE(!std::filesystem::exists(cache) || std::filesystem::is_empty(cache)) << "nothing is cached";
    }
}

/// What a proof decided: nothing, where it passed.
struct Decided {
    std::string Kind; ///< "verdict" on the content, "cut short", or "not run"; empty where it passed.
    std::string Why;
};

/// What the proof decides of a bundle of these files over the package, for a veteran's data folder.
Decided ProofKindOf(const net::BundleArchive::Files& files, const startup::ProvingGame& game = {},
                    const net::BundleArchive::Files& beneath = {}) {
    const SaveFolder saves;
    saves.WriteVeteran();
    const TempFolder folder;
    const auto unpack = [&](const net::BundleArchive::Files& packed) {
        return net::UnpackedBundle::Unpack(net::BundleArchive::Pack(packed), std::int64_t{1} << 30, folder.Path());
    };
    const net::UnpackedBundle bundle = unpack(files);
    std::vector<net::BundleProof::Lying> stack;
    if (!beneath.empty()) {
        stack.emplace_back("beneath", unpack(beneath).File());
    }
    const std::filesystem::path package = BinFolder() / "package";
    try {
        startup::ProveBundles(package, saves.Path(), {{{{.Key = "city.bundle"}, &bundle}}, stack, false},
                              game.Executable.empty() ? startup::ProvingGame::Beside(package) : game);
    } catch (const net::ContentVerdictException& error) {
        return {"verdict", error.what()};
    } catch (const net::ProofCutShortException& error) {
        return {"cut short", error.what()};
    } catch (const std::exception& error) {
        return {"not run", error.what()};
    }
    return {};
}

/// The first fault that the proof finds, or nothing.
std::string ProofOf(const net::BundleArchive::Files& files, const startup::ProvingGame& game = {},
                    const net::BundleArchive::Files& beneath = {}) {
    return ProofKindOf(files, game, beneath).Why;
}

/// A binary glTF file whose scene holds one node and no mesh.
std::string ModelWithoutMesh() {
    std::string json = R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[{"name":"Ground"}]})";
    json.append((4 - json.size() % 4) % 4, ' ');
    const auto word = [](std::uint32_t value) {
        std::string bytes;
        for (int shift = 0; shift < 32; shift += 8) {
            bytes += static_cast<char>(value >> shift & 0xff);
        }
        return bytes;
    };
    const auto size = static_cast<std::uint32_t>(json.size());
    return "glTF" + word(2) + word(12 + 8 + size) + word(size) + "JSON" + json;
}

/// The package's file with the first `from` in it replaced by `to`.
std::string PackagedFileWith(const std::string& name, std::string_view from, std::string_view to) {
    std::string text = PackagedFile(name);
    const std::size_t at = text.find(from);
    if (at == std::string::npos) {
        throw Exception(fmt::format("The package's {} no longer holds {}", name, from));
    }
    return text.replace(at, from.size(), to);
}

TEST(ContentProof, AStartOfTheGameRefusesWhatTheGameCannotPlayOnInOneLineNamingTheFile) {
    std::string districts = PackagedFile("config/DistrictSetConfig.json");
    districts.replace(districts.find('['), districts.find(']') - districts.find('[') + 1, "[]");
    Json boards = Json::Parse(PackagedFile("config/BoardsConfig.json"));
    boards.AsObject()["boards"] = Json::Array();
    Json roster = Json::Parse(PackagedFile("config/CharactersDataConfig.json"));
    roster.AsObject()["CharactersDataConfigs"].AsArray().pop_back();
    const struct {
        std::string_view kind;
        net::BundleArchive::Files files;
        std::string fault; ///< How the line starts; empty for a bundle that is accepted.
    } cases[] = {
        {"a good bundle", {{"track/Greeting.txt", "downloaded"}}, ""},
        {"a ground model with no mesh", {{"track/models/Ground.glb", ModelWithoutMesh()}}, "track/models/Ground.glb: "},
        {"a font whose fallback is missing",
         {{"ui/fonts/Body.json",
           R"({"type":"Font","file":"fonts/Quicksand-Bold.ttf","weight":0.005,"fallbacks":["ui/fonts/Nowhere"]})"}},
         "ui/fonts/Body.json: "},
        {"a strings table without home's keys",
         {{"localization_strings_en.txt", R"({"ui.common.please_wait":"One moment"})"}},
         "localization_strings_en.txt: "},
        {"a district set without districts",
         {{"config/DistrictSetConfig.json", districts}},
         "config/DistrictSetConfig.json: "},
        // Reached only past 1 km into a run, which the proof's run never goes.
        {"a chunk set naming a file that is no chunk",
         {{"track/sets/Medium.json",
           PackagedFileWith("track/sets/Medium.json", "track/chunks/shared/Wall", "ui/screens/Spinner")}},
         "track/sets/Medium.json: "},
        {"a board set without boards", {{"config/BoardsConfig.json", boards.Text()}}, "config/BoardsConfig.json: "},
        {"a roster without a rider of the game data's",
         {{"config/CharactersDataConfig.json", roster.Text()}},
         "config/CharactersDataConfig.json: "},
        // Formatted only where a rider's level shows.
        {"a strings table whose rider level has an item without an argument",
         {{"localization_strings_en.txt",
           PackagedFileWith("localization_strings_en.txt", R"("Level {0}")", R"("Level {0} {9}")")}},
         "localization_strings_en.txt: "},
        {"a coin whose border leaves it no middle",
         {{"ui/sprites/Coin.json", PackagedFileWith("ui/sprites/Coin.json", "[0,0,0,0]", "[128,128,128,128]")}},
         "ui/sprites/Coin.json: "},
        // Played only when no revive is left, which the proving start's run never reaches: the config that reads it
        // is proven with it.
        {"a run's end whose signal comes a day late",
         {{"timelines/EndRun.json", PackagedFileWith("timelines/EndRun.json", R"({"time": 1.3, "call": "ChangeState")",
                                                     R"({"time": 86000, "call": "ChangeState")")}},
         "config/TimelineConfig.json: the timeline Timelines.EndRun: it sends ChangeState(RunOver) only at 86000 s"},
        // Shown only when the player opens it: the proof builds it all the same.
        {"a settings screen whose close control names a text",
         {{"ui/screens/settings/Settings.template.json",
           PackagedFileWith("ui/screens/settings/Settings.template.json", R"("btnClose":"#Close")",
                            R"("btnClose":"#Version")")}},
         "ui/screens/settings/Settings.template.json: "},
        {"a part of the missions screen, which the player opens from home, whose refresh control names a text",
         {{"ui/screens/missions/DailyMissionsTab.template.json",
           PackagedFileWith("ui/screens/missions/DailyMissionsTab.template.json",
                            R"("refreshWithAdsButton":"#Refresh")", R"("refreshWithAdsButton":"#Timer")")}},
         "ui/screens/missions/DailyMissionsTab.template.json: "},
    };
    for (const auto& [kind, files, fault] : cases) {
        const auto started = std::chrono::steady_clock::now();
        const std::string proof = ProofOf(files);
        if (fault.empty()) {
            EXPECT_EQ(proof, "") << kind;
        } else {
            EXPECT_THAT(proof, StartsWith(fault)) << kind;
            EXPECT_THAT(proof, Not(HasSubstr("\n"))) << kind;
        }
        std::cerr << kind << ": proven in "
                  << std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() << " s: \""
                  << proof << "\"\n";
    }
}

TEST(ContentProof, TheProvingStartPlaysARun) {
    // A rider that never moves reaches home as well as any other, and its run never ends.
    const net::BundleArchive::Files still{
        {"config/PlayerMovementConfig.json", PackagedFileWith("config/PlayerMovementConfig.json", R"("SpeedStart": 18,
  "SpeedEnd": 36,)",
                                                              R"("SpeedStart": 0,
  "SpeedEnd": 0,)")}};
    const auto started = std::chrono::steady_clock::now();
    // Its frames, not the wall, refuse it: the deadline is only for a start that no longer steps them.
    EXPECT_THAT(ProofOf(still, {BinFolder() / "kestrel", 60}),
                StartsWith("config/PlayerMovementConfig.json: the start did not come through home and a run"));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60));
}

TEST(ContentProof, ABundleIsProvenOverTheBundlesBeneathIt) {
    // A font whose fallback only the bundle beneath supplies.
    const net::BundleArchive::Files above{
        {"ui/fonts/Body.json",
         R"({"type":"Font","file":"fonts/Quicksand-Bold.ttf","weight":0.005,"fallbacks":["ui/fonts/Extra"]})"}};
    const net::BundleArchive::Files beneath{
        {"ui/fonts/Extra.json", R"({"type":"Font","file":"fonts/Quicksand-Bold.ttf","weight":0,"fallbacks":[]})"}};
    EXPECT_THAT(ProofOf(above), StartsWith("ui/fonts/Body.json: "));
    EXPECT_EQ(ProofOf(above, {}, beneath), "");
}

TEST(ContentProof, EveryFileOfThePackageProvesAsAReplacementOfItself) {
    const std::filesystem::path content = BinFolder() / "package/content";
    net::BundleArchive::Files files;
    for (const auto& file : std::filesystem::recursive_directory_iterator(content)) {
        if (file.is_regular_file()) {
            files[file.path().lexically_relative(content).generic_string()] = ReadFile(file.path());
        }
    }
    ASSERT_GT(files.size(), 1000u);
    EXPECT_EQ(ProofOf(files), "");
}

TEST(ContentProof, ABundleThatNoStartCanProveIsRefused) {
    const net::BundleArchive::Files good{{"track/Greeting.txt", "downloaded"}};
    // Without the game that proves it, nothing vouches for it: it is refused, and the player plays on the package.
    EXPECT_THAT(ProofOf(good, {BinFolder() / "no-such-game"}),
                StartsWith("the game that proves content cannot be started"));
    // A start that hangs is ended past its deadline, which says nothing of the content.
    setenv("KESTREL_PROVING_FAULT", "hang", 1);
    const auto started = std::chrono::steady_clock::now();
    const Decided hung = ProofKindOf(good, {BinFolder() / "kestrel", 0.5});
    unsetenv("KESTREL_PROVING_FAULT");
    EXPECT_EQ(hung.Kind, "cut short");
    // Within what the check of its files left of the 0.5 s.
    EXPECT_THAT(hung.Why, StartsWith("the start that proves it did not end within the 0."));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
}

/// A stand-in for the proving game: it writes `verdict` (nothing when empty) where it is told to, and the note of a
/// crash (nothing when empty) in its data folder, and exits with `status`, or ends by the signal `signal`.
std::filesystem::path ProvingGameThatSays(const TempFolder& folder, const std::string& verdict, int status,
                                          std::string_view signal = {}, std::string_view note = {}) {
    const std::filesystem::path script = folder.Path() / "proving-game";
    std::string text = "#!/bin/sh\nwhile [ $# -gt 0 ]; do\n  if [ \"$1\" = --verdict ]; then verdict=\"$2\"; fi\n"
                       "  if [ \"$1\" = --data-dir ]; then data=\"$2\"; fi\n  shift\ndone\n";
    if (!verdict.empty()) {
        text += "cat > \"$verdict\" <<'END'\n" + verdict + "\nEND\n";
    }
    if (!note.empty()) {
        text += fmt::format("printf '%s' '{}' > \"$data/crashNote\"\n", note);
    }
    if (!signal.empty()) {
        text += fmt::format("kill -{} $$\n", signal);
    }
    text += fmt::format("exit {}\n", status);
    WriteFile(script, text);
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return script;
}

TEST(ContentProof, TheVerdictOfTheProvingStartDecidesWhateverItExitsWith) {
    const net::BundleArchive::Files good{{"track/Greeting.txt", "downloaded"}};
    const std::string passed = R"({"HomeReached":true,"RunDone":true,"BackHome":true,"Faults":[],"Frames":900})";
    const struct {
        std::string_view kind;
        std::string verdict;
        int status;
        std::string proof; ///< How the proof's fault begins; empty when it passes.
    } cases[] = {
        {"a fault, and 0",
         R"({"HomeReached":true,"RunDone":true,"BackHome":true,"Faults":["track/Greeting.txt: bad"]})", 0,
         "track/Greeting.txt: bad"},
        {"no run, and 0", R"({"HomeReached":true,"RunDone":false,"BackHome":false,"Faults":[]})", 0,
         "the start that proves it never ended a run"},
        {"no home, and 0", R"({"HomeReached":false,"RunDone":false,"BackHome":false,"Faults":[]})", 0,
         "the start that proves it never reached home"},
        {"no verdict, and 0", "", 0, "the start that proves it ended with 0 and gave no verdict"},
        {"a verdict that is no verdict, and 0", "[1, 2", 0,
         "the start that proves it ended with 0 and gave no verdict"},
        {"a pass, and 3", passed, 3, "the start that proves it ended with 3"},
        {"a pass, and 0", passed, 0, ""},
    };
    for (const auto& [kind, verdict, status, fault] : cases) {
        const TempFolder folder;
        const std::string proof = ProofOf(good, {ProvingGameThatSays(folder, verdict, status)});
        if (fault.empty()) {
            EXPECT_EQ(proof, "") << kind;
        } else {
            EXPECT_THAT(proof, StartsWith(fault)) << kind;
        }
    }
}

TEST(ContentProof, OnlyWhatTheFramesFoundOrACrashOfItsOwnIsAVerdictOnTheContent) {
    const net::BundleArchive::Files good{{"track/Greeting.txt", "downloaded"}};
    const std::string fault = R"({"HomeReached":true,"RunDone":false,"BackHome":false,"Frames":4000,"Faults":[)"
                              R"("the start did not come through home and a run within 4000 frames"]})";
    const std::string passed = R"({"HomeReached":true,"RunDone":true,"BackHome":true,"Faults":[],"Frames":900})";
    const struct {
        std::string_view kind;
        std::string verdict;
        int status;
        std::string_view signal, note;
        Decided decided; ///< How its line begins.
    } cases[] = {
        {"a fault that its frames found", fault, 1, {}, {}, {"verdict", "the start did not come through home"}},
        {"its wall deadline before its frames decided",
         R"({"HomeReached":false,"Frames":310,"CutShort":true,"Faults":["the start did not come within 9 s"]})",
         1,
         {},
         {},
         {"cut short", "the start that proves it came to its wall deadline after 310 frames"}},
        {"a crash of its own",
         "",
         0,
         "SEGV",
         "the game crashed on signal 11",
         {"verdict", "the start that proves it crashed: the game crashed on signal 11"}},
        {"an exception that nothing caught",
         "",
         0,
         "ABRT",
         "the game crashed on an exception that nothing caught",
         {"verdict", "the start that proves it crashed: the game crashed on an exception"}},
        {"killed, as a memory killer does",
         "",
         0,
         "KILL",
         {},
         {"cut short", "the start that proves it was ended by "
                       "signal 9, which it did not raise itself"}},
        {"killed beside an old note of a crash",
         "",
         0,
         "KILL",
         "the game crashed on signal 11",
         {"cut short", "the start that proves it was ended by signal 9"}},
        {"a main thread that stopped answering, then killed",
         "",
         0,
         "KILL",
         "the main thread stopped answering for 10 s",
         {"cut short", "the start that proves it was ended by signal 9"}},
        {"terminated from outside after a fault was found",
         fault,
         0,
         "TERM",
         {},
         {"cut short", "the start that proves it was ended by signal 15"}},
        {"hung up from outside", "", 0, "HUP", {}, {"cut short", "the start that proves it was ended by signal 1"}},
        {"interrupted from outside",
         passed,
         0,
         "INT",
         {},
         {"cut short", "the start that proves it was ended by signal 2"}},
        {"a signal 11 that no crash of its own noted",
         "",
         0,
         "SEGV",
         {},
         {"cut short", "the start that proves it was ended by signal 11"}},
        {"no verdict, and 0", "", 0, {}, {}, {"not run", "the start that proves it ended with 0 and gave no verdict"}},
        {"a pass, and 0", passed, 0, {}, {}, {}},
    };
    for (const auto& [kind, verdict, status, signal, note, decided] : cases) {
        const TempFolder folder;
        const Decided proof = ProofKindOf(good, {ProvingGameThatSays(folder, verdict, status, signal, note)});
        EXPECT_EQ(proof.Kind, decided.Kind) << kind << ": " << proof.Why;
        EXPECT_THAT(proof.Why, StartsWith(decided.Why)) << kind;
    }
    // A check of the files as slow as the whole wait leaves no time for a start: that too is the device's.
    const Decided slowCheck = ProofKindOf(good, {BinFolder() / "kestrel", 0.01});
    EXPECT_EQ(slowCheck.Kind, "cut short") << slowCheck.Why;
    EXPECT_THAT(slowCheck.Why, StartsWith("the check of its files took the 0.0 s that its proof may take"));
}

/// One start with a good bundle of the district's served, which the player agrees to download; gives the errors.
std::vector<std::string> DownloadAGoodBundle(const SaveFolder& saves) {
    Play game(Play::Online(saves), [](startup::Game& started) {
        started.BuiltinServices()->Content.OfferBundle("city", "district_brooklyn",
                                                       {{"track/Greeting.txt", "downloaded"}});
    });
    game.Reach("ScreenDialogue");
    game.Press("buttonContinue");
    game.StartRun();
    EXPECT_TRUE(PerGame<Assets>().Exists("track/Greeting"));
    return game.Errors();
}

/// A start of the veteran that is offered a good bundle of the district's.
Play OfferedAGoodBundle(const SaveFolder& saves) {
    return Play(Play::Online(saves), [](startup::Game& begun) {
        begun.BuiltinServices()->Content.OfferBundle("city", "district_brooklyn",
                                                     {{"track/Greeting.txt", "downloaded"}});
    });
}

TEST(ContentProof, AProofThatNeverEndsHoldsAStartNoLongerThanItsPatienceAndRefusesNothing) {
    const SaveFolder saves;
    saves.WriteVeteran();
    setenv("KESTREL_PROVING_FAULT", "hang", 1);
    const ScopeExit unset([] { unsetenv("KESTREL_PROVING_FAULT"); });
    const auto patience = std::chrono::duration<double>(net::ContentBundles::ProofPatience.TotalSeconds());
    auto started = std::chrono::steady_clock::now();
    {
        Play game = OfferedAGoodBundle(saves);
        game.Reach("ScreenDialogue");
        game.Press("buttonContinue");
        // The download's step waits for its proof no longer than the patience of a proof.
        game.Reach("ScreenMain", 6000);
        EXPECT_LT(std::chrono::steady_clock::now() - started, patience + std::chrono::seconds(8));
        game.StartRun();
        EXPECT_FALSE(PerGame<Assets>().Exists("track/Greeting")) << "nothing is laid that was not proven";
        EXPECT_THAT(game.Errors(), IsEmpty()) << "the wall time decides nothing of the content";
        const auto cache = saves.Path() / "cache/bundles";
        EXPECT_TRUE(std::filesystem::is_directory(cache) && !std::filesystem::is_empty(cache))
            << "kept in the cache, unproven";
        // Its proof beside play is under way, and never ends either.
        started = std::chrono::steady_clock::now();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3)) << "quitting took long";

    // Kept in the cache, it is proven again as the next start mounts it: on a device that proves it, it is laid.
    unsetenv("KESTREL_PROVING_FAULT");
    started = std::chrono::steady_clock::now();
    Play game = OfferedAGoodBundle(saves);
    game.StartRun();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
    EXPECT_TRUE(PerGame<Assets>().Exists("track/Greeting"));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(ContentBundles, ADownloadWhoseBundleIsRefusedFailsItsStepWithWhy) {
    const SaveFolder saves;
    saves.WriteVeteran();
    {
        Play game(Play::Online(saves), [](startup::Game& started) {
            started.BuiltinServices()->Content.OfferRawBundle("city", "district_brooklyn", "kestrel, and no bundle");
        });
        game.Reach("ScreenDialogue");
        game.Press("buttonContinue");
        game.ReachHome();
        EXPECT_THAT(game.Errors(), Contains(StartsWith("Refused the content bundle city: ")));
        game.AwaitUpload();
    }
    std::vector<Json> steps;
    for (const Json& event : saves.ReceivedEvents()) {
        if (event["event_name"].AsString() == "bootstrap_step" &&
            event["custom"]["item"].AsString() == "remote-content-load") {
            steps.push_back(event["custom"]);
        }
    }
    ASSERT_EQ(steps.size(), 1U);
    EXPECT_EQ(steps[0]["status"].AsString(), "Failed");
    EXPECT_THAT(steps[0]["error"].AsString(), HasSubstr("1 of 1 content bundles of the download were refused"));
}

/// One start without a network on what is cached; gives the errors, and whether the cached bundle was laid over the
/// content.
std::pair<std::vector<std::string>, bool> PlayOnTheCache(const SaveFolder& saves) {
    Play game(Play::Options(saves));
    game.StartRun();
    return {game.Errors(), PerGame<Assets>().Exists("track/Greeting")};
}

TEST(ContentProof, ACachedBundleIsProvenAgainOnlyWhenWhatItWasProvenOverHasChanged) {
    const SaveFolder saves;
    saves.WriteVeteran();
    ASSERT_THAT(DownloadAGoodBundle(saves), IsEmpty());
    const auto proofs = saves.Path() / "cache/proofs";
    ASSERT_TRUE(std::filesystem::is_directory(proofs));
    const auto record = std::filesystem::directory_iterator(proofs)->path();
    const Json stack = Json::Parse(ReadFile(record))["Stack"];
    ASSERT_EQ(stack.AsArray().size(), 1);
    EXPECT_TRUE(std::filesystem::exists(saves.Path() / "cache/bundles" / stack.AsArray().front().AsString()))
        << "names the bundle";

    // From here on no start can prove anything: only the record lets the cached bundle in.
    setenv("KESTREL_PROVING_GAME", (BinFolder() / "no-such-game").c_str(), 1);
    const ScopeExit unset([] { unsetenv("KESTREL_PROVING_GAME"); });
    EXPECT_EQ(PlayOnTheCache(saves), std::pair(std::vector<std::string>{}, true)) << "the record stands";

    // Proven over another package, it is proven again, and refused as nothing can prove it now.
    std::string recorded = ReadFile(record);
    recorded.replace(recorded.find(R"("Package":")") + 11, 4, "0000");
    WriteFile(record, recorded);
    const auto [errors, laid] = PlayOnTheCache(saves);
    EXPECT_THAT(errors,
                ElementsAre(StartsWith("Refused the content bundle city: the game that proves content cannot")));
    EXPECT_FALSE(laid);
    EXPECT_FALSE(std::filesystem::exists(saves.Path() / "cache/bundles" / stack.AsArray().front().AsString()));
    EXPECT_FALSE(std::filesystem::exists(record)) << "the record goes with its bundle";
}

/// Where the question whether to download a district's content takes the tap to go on, as a driver command.
std::string TapToDownload() {
    const SaveFolder saves;
    saves.WriteVeteran();
    Play game(Play::Online(saves), [](startup::Game& started) {
        started.BuiltinServices()->Content.OfferBundle("city", "district_brooklyn", {{"track/Greeting.txt", "x"}});
    });
    game.Reach("ScreenDialogue");
    game.Step(60);
    const std::optional<VisibleElement> button = game.Find("buttonContinue");
    if (!button) {
        throw Exception("The question whether to download has no button to go on");
    }
    const Vec2 middle = (button->Bounds.Min + button->Bounds.Max) / 2.0f;
    return fmt::format("tap {} {}", middle.x, middle.y);
}

TEST(ContentBundles, QuittingDuringADownloadThatTricklesOrStallsEndsTheProcessWithinSeconds) {
    const std::string tap = TapToDownload();
    const struct {
        std::string_view kind;
        std::function<void(standins::ServiceResponse&)> slow;
    } cases[] = {
        // Each far longer than the bundle's deadline; the trickle is never long without a byte.
        {"trickles", [](auto& response) { response.Trickle = TimeSpan::FromMilliseconds(100); }},
        {"stalls", [](auto& response) { response.Delay = TimeSpan::FromMinutes(10); }},
    };
    for (const auto& [kind, slow] : cases) {
        SCOPED_TRACE(kind);
        const SaveFolder saves;
        saves.WriteVeteran();
        const TempFolder serverState;
        const auto now = [] {
            using namespace std::chrono;
            return DateTime::FromUnixMilliseconds(
                duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
        };
        standins::StandInServices server(serverState.Path(), BinFolder() / "package", now);
        server.Server.Synchronized([&] {
            server.Content.OfferBundle("city", "district_brooklyn", {{"track/Greeting.txt", std::string(4000, 'x')}});
        });
        std::atomic<bool> asked = false;
        server.Server.Intercept([&](const standins::ServiceRequest& request, standins::ServiceResponse& response) {
            if (request.Path.ends_with(".bundle")) {
                slow(response);
                asked = true;
            }
        });
        // Past the question whether to download, then frames while the download is under way, then quit.
        ChildProcess game({(BinFolder() / "kestrel-drive").string(), "--data-dir", saves.Path().string(), "--services",
                           server.Server.Address().ToString()},
                          {}, fmt::format("until ScreenDialogue 1200\nstep 60\n{}\nstep 120\nquit\n", tap));
        ASSERT_TRUE(AwaitAnswers(game, 4)) << game.ErrorOutput();
        EXPECT_TRUE(asked) << game.Output();
        EXPECT_THAT(game.Output(), Not(HasSubstr(R"("state":"Home")"))) << "the download is still under way";
        const auto quit = std::chrono::steady_clock::now();
        while (game.IsRunning()) {
            ASSERT_LT(std::chrono::steady_clock::now() - quit, std::chrono::seconds(5))
                << "the process outlived its quit";
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(game.Wait(), 0) << game.ErrorOutput();
    }
}

} // namespace
} // namespace kestrel
