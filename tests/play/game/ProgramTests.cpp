// The built programs, as a player or a script meets them.
#include "core/container/DiContainer.h"
#include "engine/audio/AudioBank.h"
#include "engine/base/Files.h"
#include "engine/base/Strings.h"
#include "play/support/Play.h"
#include "profile/level/PlayerLevelService.h"
#include "support/ChildProcess.h"

#include <gmock/gmock.h>

#include <csignal>

namespace kestrel {
namespace {

using testing::HasSubstr;

const std::string GameProgram = BinFolder() / "kestrel";
const std::string DriverProgram = BinFolder() / "kestrel-drive";

/// Other processes run in real time, so there is nothing to do but ask again.
bool Eventually(const std::function<bool()>& done, int seconds = 240) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    return done();
}

class VirtualScreen {
public:
    // With -displayfd the server picks a free display number itself and writes it to the given
    // descriptor, here its standard output. Screens of several tests can therefore exist side by
    // side without agreeing on a number.
    VirtualScreen() : _server({"Xvfb", "-displayfd", "1", "-screen", "0", "1280x1200x24", "-nolisten", "tcp"}) {
        // The number is complete only once its line break has arrived. A server that has died ends
        // the wait as well, instead of using up the whole time.
        Eventually([this] { return _server.Output().ends_with('\n') || !_server.IsRunning(); });
    }
    [[nodiscard]] std::vector<std::string> Environment() const {
        // The display number comes from the server's own output. The two names without a value
        // keep a Wayland session or a chosen video driver of the surrounding desktop from drawing
        // the window elsewhere.
        return {fmt::format("DISPLAY=:{}", Strings::Trim(_server.Output())), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    }
    /// Acts on the game's window with real pointer and key events.
    bool Do(const std::string& action) const {
        // The action is appended to a search for the window, and both run as one xdotool command.
        // It is split at each space, so no argument may contain one. When no visible window
        // matches, the command fails and the result is false, which lets callers use it to ask
        // whether the window is there yet.
        return ChildProcess(Strings::Split("xdotool search --onlyvisible --name Kestrel " + action, ' '), Environment())
                   .Wait() == 0;
    }
    /// The first numbers of the icon that the game's window shows its window manager: its width and height first.
    [[nodiscard]] std::string WindowIcon() const {
        ChildProcess search({"xdotool", "search", "--onlyvisible", "--name", "Kestrel"}, Environment());
        search.Wait();
        // The search prints one window id per line; the first is taken.
        const std::string window = Strings::Split(Strings::Trim(search.Output()), '\n').front();
        // The format 32c makes xprop print the icon's 32-bit values as plain decimal numbers. Only
        // the beginning is kept, as the pixels follow right after the two sizes.
        ChildProcess property({"xprop", "-notype", "-id", window, "32c", "_NET_WM_ICON"}, Environment());
        property.Wait();
        return property.Output().substr(0, 40);
    }
    void Click(Vec2 place) const {
        // In xdotool, %1 stands for the first window that the search found, so the place is
        // counted from the window's corner and not from the screen's.
        Do(fmt::format("mousemove --window %1 {} {} click 1", RoundToInt(place.x), RoundToInt(place.y)));
    }

private:
    ChildProcess _server;
};

/// Gives the player, by way of the game itself, one point less than the next level asks for.
void LeaveOneRunShortOfALevel(const SaveFolder& saves) {
    // This game lives only as long as the function. It has to let go of the folder before the real
    // program opens it, since a folder in use by another game is refused.
    Play play(saves);
    play.ReachHome();
    auto& levels = play.Game().Entry().Container().Get<profile::IPlayerLevelService>();
    levels.SetXp(levels.GetXpRequirementForNextLevel() - 1);
    play.Step(2);
}

/// Where the buttons between two runs are, found by playing without a window.
std::vector<Vec2> ButtonsBetweenRuns() {
    const SaveFolder saves;
    // The run has to end in a level-up, or the last of the three buttons would not come up.
    saves.WriteVeteran([](profile::Profile& player) { player.XP = 59; });
    Play play(saves);
    play.StartRun();
    std::vector<Vec2> places;
    // The names are in the order in which their screens appear, and tapping one leads on to the
    // next.
    for (const char* button : {"tapToContinue", "continueButton", "button"}) {
        play.Until([&] { return play.Find(button).has_value(); }, 3600);
        // The button is looked up a second time after 240 more frames, so the place noted is the
        // one where it has come to rest and not one on its way in.
        play.Step(240);
        const Box2 box = play.Find(button).value().Bounds;
        // The middle of the box, so corners at 100 and 300 give 200. The same value is stored and
        // tapped, which proves that each noted place works before the real window relies on it.
        play.Tap(places.emplace_back((box.Min + box.Max) / 2.0f));
    }
    return places;
}

} // namespace

TEST(Programs, WhatStopsTheGameIsSaidInOneLine) {
    const SaveFolder saves, busy;
    WriteFile(saves.Path() / "file", "");
    // Kept alive to the end of the test, so that the folder is in use when the program is pointed
    // at it.
    const Play otherGame(busy);
    const struct {
        std::vector<std::string> options;
        std::string message;
    } cases[] = {
        {{"--fly"}, "--fly"},
        {{"--size", "wide"}, "expected WxH"},
        {{"--services", "maybe"}, "--services"},
        {{"--services", "http://example.org"}, "https"},
        {{"--package", saves.Path()}, "there is no package"},
        {{"--data-dir", saves.Path() / "file/inside"}, "cannot write to the data folder"},
        {{"--data-dir", busy.Path()}, "another game is already using"},
        {{}, "display"},
    };
    // Taken by copy, because the program's own name is put in front of the options.
    for (auto [command, message] : cases) {
        command.insert(command.begin(), GameProgram);
        ChildProcess game(command,
                          {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_DATA_HOME=" + saves.Path().string()});
        // Either status will do here; the next test pins down status 2 for values that cannot
        // serve.
        EXPECT_THAT(game.Wait(), testing::AnyOf(1, 2)) << message;
        EXPECT_THAT(game.ErrorOutput(), HasSubstr(message));
        EXPECT_EQ(std::ranges::count(game.ErrorOutput(), '\n'), 1) << game.ErrorOutput();
    }
}

TEST(Programs, AValueThatCannotServeIsRefusedInOneLineWithStatusTwoBeforeAnythingStarts) {
    const SaveFolder saves;
    WriteFile(saves.Path() / "file", "");
    // Not even the parent folder exists, so a file cannot be created there.
    const std::string nowhere = (saves.Path() / "no/such/folder/out").string();
    // A name longer than a folder's entry may be: no such file or folder can be made.
    const std::string tooLong = (saves.Path() / std::string(256, 'n')).string();
    const struct {
        std::vector<std::string> options;
        std::string message;
        // False unless a row says otherwise; the rows marked true use options that are tried on
        // the driver alone.
        bool driverOnly = false;
    } cases[] = {
        {{"--data-dir", ""}, "--data-dir: expected a folder, not an empty text"},
        {{"--data-dir", saves.Path() / "file/inside"}, "cannot write to the data folder"},
        {{"--package", ""}, "--package: expected a folder, not an empty text"},
        {{"--package", saves.Path()}, "there is no package in"},
        {{"--services", "http://127.0.0.1:99999"}, "the port 99999 is not one from 1 to 65535"},
        {{"--services", "http://127.0.0.1:0"}, "the port 0 is not one"},
        {{"--services", "maybe"}, "--services: takes builtin, builtin-without-date, none or the address of a server"},
        {{"--services", "http://example.org"}, "must be https, or http on loopback"},
        {{"--size", "wide"}, "--size: expected WxH"},
        {{"--scenario", "x"}, "--scenario: takes the number of a scenario, from 1, not \"x\""},
        {{"--scenario", "0"}, "from 1, not \"0\""},
        {{"--scenario", "1", "--results", nowhere}, "cannot write the results to " + nowhere},
        {{"--scenario", "1", "--results", saves.Path()}, "Is a directory"},
        {{"--scenario", "1", "--results", ""}, "--results: expected a file, not an empty text"},
        {{"--record", nowhere}, "cannot write the recording to " + nowhere, true},
        {{"--record", ""}, "--record: expected a file, not an empty text", true},
        {{"--data-dir", tooLong}, "File name too long"},
        {{"--data-dir", tooLong + "/inside"}, "File name too long"},
        {{"--package", tooLong}, "there is no package in " + tooLong},
        {{"--scenario", "1", "--results", tooLong}, "cannot write the results to " + tooLong + ": File name too long"},
        {{"--record", tooLong}, "cannot write the recording to " + tooLong + ": File name too long", true},
        {{"--seed", "twelve"}, "--seed", true},
        {{"--clock", "yesterday"}, "--clock: expected a time", true},
    };
    for (const std::string& program : {GameProgram, DriverProgram}) {
        for (auto [command, message, driverOnly] : cases) {
            if (driverOnly && program == GameProgram) {
                continue;
            }
            command.insert(command.begin(), program);
            // No display, so that a game that went on would say so in a line of its own.
            ChildProcess game(
                command, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_DATA_HOME=" + saves.Path().string()});
            // The status must be exactly 2, which sets a refused value apart from a game that
            // fails later: the next test expects 1 for those.
            EXPECT_EQ(game.Wait(), 2) << program << " " << message;
            EXPECT_THAT(game.ErrorOutput(), HasSubstr(message)) << program;
            EXPECT_EQ(std::ranges::count(game.ErrorOutput(), '\n'), 1) << game.ErrorOutput();
        }
    }
    // XDG_DATA_HOME points into the test's folder, so a program that had set up its default data
    // folder before refusing the value would have left it here.
    EXPECT_FALSE(std::filesystem::exists(saves.Path() / "kestrel")) << "the player's own folder is left alone";
}

TEST(Programs, AWindowWithoutOpenGlOrAGameThatCannotStartIsSaidInALastLine) {
    const SaveFolder saves;
    // The shipped package, linked file by file, with one file spoilt.
    const TempFolder package;
    // The iteration reaches a folder before what is in it, so each link finds its parent already
    // made. Folders are real and only files are links, which allows one file to be replaced
    // without touching the shipped package.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(BinFolder() / "package")) {
        const std::filesystem::path place = package.Path() / relative(entry.path(), BinFolder() / "package");
        if (entry.is_directory()) {
            create_directory(place);
        } else {
            create_symlink(entry.path(), place);
        }
    }
    const std::filesystem::path spoilt = package.Path() / "content/config/GameReferencesConfig.json";
    // The link has to go first: writing through it would spoil the shipped file that it points to.
    std::filesystem::remove(spoilt);
    // The list is never closed, so reading it fails as a parse error.
    WriteFile(spoilt, "{\"type\": \"GameReferencesConfig\", \"references\": [");
    const struct {
        std::vector<std::string> environment;
        std::vector<std::string> options;
        std::string message;
    } cases[] = {
        // The window's context comes through EGL: without a vendor's library behind it, there is no OpenGL.
        {{"__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json"}, {}, "No OpenGL ES 3"},
        {{}, {"--package", package.Path()}, "the game could not start: config/GameReferencesConfig.json: parse error"},
    };
    for (const auto& [environment, options, message] : cases) {
        const VirtualScreen screen;
        std::vector<std::string> command{GameProgram, "--data-dir", saves.Path(), "--services", "none"};
        command.insert(command.end(), options.begin(), options.end());
        std::vector<std::string> variables = screen.Environment();
        // The case's own variables are added to those of the screen, so both cases do have a
        // display and get past the point where a missing one would stop them.
        variables.insert(variables.end(), environment.begin(), environment.end());
        ChildProcess game(command, variables);
        EXPECT_EQ(game.Wait(), 1) << message;
        const std::vector<std::string> lines = Strings::Split(Strings::Trim(game.ErrorOutput()), '\n');
        // Other lines may come before it; the reason has to be the last one.
        EXPECT_THAT(lines.back(), HasSubstr(message)) << game.ErrorOutput();
    }
}

TEST(Programs, TheDriverAnswersEveryLineAndSurvivesBadOnes) {
    const SaveFolder saves;
    saves.WriteVeteran();
    // The first five lines are the bad ones and are answered 0 to 4. The good ones follow from 5,
    // the wait for ScreenMain, to 12, quit. The step after quit gets no answer, which makes 13 in
    // all.
    ChildProcess driver({DriverProgram, "--data-dir", saves.Path(), "--services", "none", "--seed", "3", "--clock",
                         "2026-12-01T10:00:00Z"},
                        {"DISPLAY"},
                        "step -1\n\xff\ntap 1\nkey Nonsense\ntype 42\nuntil ScreenMain 600\nstep 90\nui\nkey Space\n"
                        "until Run 600\nuntil Home 2\nshot " +
                            (saves.Path() / "a shot.png").string() + "\nquit\nstep 1\n");
    ASSERT_EQ(driver.Wait(), 0) << driver.ErrorOutput();
    std::vector<Json> answers;
    for (const std::string& line : Strings::Split(Strings::Trim(driver.Output()), '\n')) {
        answers.push_back(Json::Parse(line));
    }
    ASSERT_EQ(answers.size(), 13u);
    for (int bad = 0; bad < 5; ++bad) {
        EXPECT_TRUE(answers[bad]["error"].IsString());
    }
    EXPECT_THAT(answers[4]["error"].Text(), HasSubstr("No text field")) << "typing needs a field that takes it";
    EXPECT_EQ(answers[5]["entry"], "Initialized");
    EXPECT_THAT(answers[7]["elements"].Text(), HasSubstr(R"("kind":"touch")"));
    EXPECT_EQ(answers[9]["district"], "Brooklyn");
    // Two frames are too few to get home from a run. Running out of frames is reported as not
    // reached and ends neither the script nor the driver.
    EXPECT_EQ(answers[10]["reached"], false);
    EXPECT_EQ(answers[12]["errors"].Text(), "[]") << "answered, not logged; and an offline start's lines are expected";
    EXPECT_THAT(driver.ErrorOutput(), HasSubstr("error: [ads] UserId cannot be empty or null\n")) << "still logged";
    // A PNG file starts with the byte 0x89 and these three letters. The file's name has a space in
    // it, so the command must take the rest of its line as the path.
    EXPECT_TRUE(ReadFile(saves.Path() / "a shot.png").starts_with("\x89PNG"));
}

TEST(Programs, TheDriverLeavesOutTheLinesOfAStartWithoutAUserWhenTheServerCannotBeReached) {
    const SaveFolder saves;
    saves.WriteVeteran();
    ChildProcess driver({DriverProgram, "--data-dir", saves.Path(), "--services", "http://127.0.0.1:9", "--seed", "3",
                         "--clock", "2026-12-01T10:00:00Z"},
                        {"DISPLAY"}, "until ScreenMain 900\nstep 60\nquit\n");
    ASSERT_EQ(driver.Wait(), 0) << driver.ErrorOutput();
    const std::vector<std::string> lines = Strings::Split(Strings::Trim(driver.Output()), '\n');
    ASSERT_EQ(lines.size(), 3u);
    // The second answer covers the 60 steps after the main screen, by which time the failed
    // connection must not have been reported as an error of the game.
    EXPECT_EQ(Json::Parse(lines[1])["errors"].Text(), "[]");
    EXPECT_THAT(driver.ErrorOutput(), HasSubstr("error: [ads] UserId cannot be empty or null\n")) << "still logged";
}

TEST(Programs, TheDriverRecordsWhatItMixesAndMeasuresItsLoudness) {
    const SaveFolder saves;
    saves.WriteVeteran();
    const std::filesystem::path recording = saves.Path() / "play.wav";
    const std::string commands = "until ScreenMain 600\nstep 300\nloudness\nstep 6\nloudness\nquit\n";
    ChildProcess driver({DriverProgram, "--data-dir", saves.Path(), "--services", "none", "--seed", "3", "--clock",
                         "2026-12-01T10:00:00Z", "--record", recording.string()},
                        {"DISPLAY"}, commands);
    ASSERT_EQ(driver.Wait(), 0) << driver.ErrorOutput();
    const auto answers = Strings::Split(Strings::Trim(driver.Output()), '\n');
    // One answer for each of the six commands, so the two measurements are at 2 and 4.
    ASSERT_EQ(answers.size(), 6u);
    // Home's music, measured from the start; then a tenth of a second, too short to measure, and no sound above it.
    const Json home = Json::Parse(answers[2]);
    ASSERT_TRUE(home["loudness"].IsNumber()) << answers[2];
    EXPECT_NEAR(home["loudness"].AsDouble(), -16, 3);
    EXPECT_LT(home["peak"].AsDouble(), -1);
    EXPECT_TRUE(Json::Parse(answers[4])["loudness"].IsNull()) << answers[4];

    const AudioClip heard = AudioClip::FromWav(ReadFile(recording));
    EXPECT_EQ(heard.Channels, 2);
    // The recording must be as long as the frames played: frame 906 stands for 15.1 seconds, with
    // a tolerance of three frames.
    EXPECT_NEAR(heard.Seconds(), Json::Parse(answers[4])["frame"].AsDouble() / 60, 0.05);

    // Without a recording there is nothing to measure. The answer names the missing option, and
    // the driver still ends with status 0.
    ChildProcess silent({DriverProgram, "--data-dir", saves.Path(), "--services", "none"}, {"DISPLAY"},
                        "loudness\nquit\n");
    ASSERT_EQ(silent.Wait(), 0) << silent.ErrorOutput();
    EXPECT_THAT(silent.Output(), HasSubstr("--record"));
}

TEST(Programs, EachOfTwoStartsInARealWindowPlaysARunToALevelUpAndASignalQuitsCleanly) {
    const std::vector<Vec2> buttons = ButtonsBetweenRuns();
    const SaveFolder saves;
    saves.WriteVeteran();
    const VirtualScreen screen;
    for (int start = 1; start <= 2; ++start) {
        // Done anew for each start, since the level-up of the first one used up the points.
        LeaveOneRunShortOfALevel(saves);
        ChildProcess game({GameProgram, "--data-dir", saves.Path()}, screen.Environment());
        // Also ends when the game has died, so that a crash at the start shows at once in the
        // checks that follow.
        ASSERT_TRUE(Eventually([&] { return !game.IsRunning() || screen.Do("windowfocus"); }));
        EXPECT_THAT(screen.WindowIcon(), testing::ContainsRegex("_NET_WM_ICON = [1-9][0-9]*, [1-9][0-9]*, "));

        // The run must be started by a key: until it has crashed there are no clicks.
        ASSERT_TRUE(Eventually([&] {
            // Presses space again and again, because the home screen may not be up yet for the
            // first ones. The profile tells when a run is under way; a failed command means that
            // the window is gone, which ends the wait too.
            return !screen.Do("windowfocus key --window 0 space") || saves.ReadProfile().IncompleteRun.Time > 0;
        }));
        std::size_t next = 0;
        EXPECT_TRUE(Eventually([&] {
            // Goes through the three places in turn, 0, 1, 2 and then 0 again, without knowing
            // which screen is up. A click that meets no button is simply followed by the next.
            screen.Click(buttons[next++ % buttons.size()]);
            const profile::Profile saved = saves.ReadProfile();
            // The veteran starts with one run behind him, so the first start waits for a count of
            // 2 and the second for 3. The level must have followed as well, as one click may come
            // between the two.
            return !game.IsRunning() || (saved.Runs > start && saved.Level >= start);
        }));
        game.Signal(SIGTERM);
        // Unlike a kill, this signal can be handled: status 0 shows that the game closed down by
        // itself and was not ended by the signal.
        EXPECT_EQ(game.Wait(), 0) << game.ErrorOutput();
        EXPECT_THAT(game.ErrorOutput(), testing::Not(testing::ContainsRegex("(error|exception): ")));
    }
    // One run from the veteran's file and one from each start, with a level for each of the two
    // played.
    EXPECT_EQ(saves.ReadProfile().Runs, 3);
    EXPECT_EQ(saves.ReadProfile().Level, 2);
}

} // namespace kestrel
