#include "bench/Measurements.h"

#include "bench/Clocks.h"
#include "bench/FrameLog.h"

#include "analytics/AnalyticsWrapper.h"
#include "analytics/events/GameEvents.h"
#include "core/container/DiContainer.h"
#include "core/features/DebugSettings.h"
#include "drive/Driver.h"
#include "drive/autopilot/Autopilot.h"
#include "engine/base/Files.h"
#include "engine/base/FrameLoop.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/layout/UIRect.h"
#include "engine/host/WindowLoop.h"
#include "engine/input/Input.h"
#include "engine/render/GraphicsPreload.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderWorld.h"
#include "gamedata/DataTags.h"
#include "profile/record/Profile.h"
#include "run/flow/GameIntent.h"
#include "run/flow/GameSystems.h"
#include "ui/library/UILayouts.h"
#include "ui/library/UITransition.h"
#include "ui/library/UIView.h"
#include "ui/localization/Localization.h"
#include "ui/screens/home/mail/ScreenMailbox.h"
#include "ui/screens/home/riders/ScreenRiderDetails.h"

#include <fstream>
#include <set>

namespace kestrel::bench {
namespace {

using drive::Driver;
using RealTime = std::chrono::steady_clock;

constexpr int FramesPerMinute = 3600;

void Print(std::string_view figure, std::string_view value, std::string_view goal) {
    fmt::print("{:<48} {:<52} {}\n", figure, value, goal);
    std::fflush(stdout);
}

template <class TimePoint>
double MillisecondsSince(TimePoint start) {
    return std::chrono::duration<double, std::milli>(TimePoint::clock::now() - start).count();
}

/// "VmRSS" now, or "VmHWM" at its peak.
double Mebibytes(std::string_view counter) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(counter)) {
            return std::stod(line.substr(counter.size() + 1)) / 1024;
        }
    }
    throw IOException("The system does not report its memory");
}

class FrameTimes {
public:
    void Add(double milliseconds) { _all.push_back(milliseconds); }
    [[nodiscard]] double Mean() const {
        return std::reduce(_all.begin(), _all.end()) / static_cast<double>(_all.size());
    }
    [[nodiscard]] double Percentile(std::size_t percent) {
        std::ranges::sort(_all);
        return _all[(_all.size() - 1) * percent / 100];
    }

private:
    std::vector<double> _all;
};

/// For a player who is past the consent questions and the tutorial, and has every district.
drive::DriverOptions Veteran(const std::filesystem::path& data,
                             const std::function<void(profile::Profile&)>& change = {}) {
    using namespace DataTags::Districts;
    profile::Profile veteran = profile::Profile::Empty();
    veteran.Runs = 1;
    veteran.TutorialStep = 3;
    veteran.Level = 12;
    veteran.RiderProfiles->push_back(profile::RiderProfile{profile::ProfileDefaults::Rider, 1, true, true});
    for (const DataTag district : {Commercial, Harbor, Park}) {
        veteran.DistrictProfiles->push_back(profile::DistrictProfile{district, true});
    }
    if (change) {
        change(veteran);
    }
    WriteFile(data / "profile", veteran.ToText());
    WriteFile(data / "Vorn.Consent.ConsentDataKey",
              R"({"age":20,"registrationDate":"2024-01-01T00:00:00Z","gdprConsent":true})");

    drive::DriverOptions options;
    options.DataFolder = data;
    options.Services = "none";
    options.Seed = 7;
    options.Clock = DateTime(2026, 12, 1, 12, 0, 0, DateTimeKind::Utc);
    return options;
}

bool ShowsHome(const startup::Game& game) {
    const std::vector<std::string> screens = drive::ShownScreens(game.Entry());
    return std::ranges::count(screens, "ScreenMain") > 0 && std::ranges::count(screens, "ScreenTransition") == 0;
}

/// Whether a tap now would start a run: home is ready for one, and the wipe has begun to lift, from which moment it
/// lets touches through.
bool TakesTapToPlay(const startup::Game& game) {
    const run::GameSystems* systems = game.Entry().Systems();
    if (!systems || systems->States.Current() != run::GameState::Home ||
        !systems->Worlds.Default().FirstComponentOrFallback<run::GameIntent>().Ready()) {
        return false;
    }
    using Wipe = ui::UITransition::TransitionState;
    const Wipe wipe = game.Entry().Container().Get<ui::UITransition>().State();
    return (wipe == Wipe::WipingOut || wipe == Wipe::Hidden) &&
           std::ranges::count(drive::ShownScreens(game.Entry()), "ScreenMain") > 0;
}

/// What the wipe covers of the screen, in pixels from the top left: the curtain with its feathered edges, as they
/// stand in this frame; nothing once it has lifted.
std::vector<Box2> CoveredByWipe(const startup::Game& game) {
    std::vector<Box2> covered;
    if (game.Entry().Container().Get<ui::UITransition>().State() == ui::UITransition::TransitionState::Hidden) {
        return covered;
    }
    const float height = Canvas::PixelRect().Height();
    for (const Ref<ui::UIScreen>& screen : ui::UIViews::ShownScreens()) {
        if (!screen.As<ui::UITransition::ITransitionScreen>()) {
            continue;
        }
        // What draws nothing, such as the sheet that swallows touches while the curtain drops, covers nothing.
        for (const Ref<Image>& image : screen->Object().GetComponentsInChildren<Image>()) {
            // A picture without a rectangle of its own fills its parent's.
            const Ref<UIRect> rect = image->Object().GetComponentInParent<UIRect>();
            if (!image->IsShown() || !rect) {
                continue;
            }
            const Box2 shown = rect->ScreenBounds();
            covered.push_back({{shown.Min.x, height - shown.Max.y}, {shown.Max.x, height - shown.Min.y}});
        }
    }
    return covered;
}

/// Whether home is ready for a tap and its "tap to play" is in view with nothing of the wipe over it, as a player reads
/// it: the curtain lifts from the bottom, where the prompt stands, so this holds before the rest of home is uncovered.
bool ReadsTapToPlay(const startup::Game& game) {
    if (!TakesTapToPlay(game)) {
        return false;
    }
    const std::string text = ui::Localization::GetString("ui.screen_main.tap_to_play");
    const std::vector<VisibleElement> elements = PerGame<CanvasSystem>().ListVisible();
    const auto label =
        std::ranges::find_if(elements, [&](const VisibleElement& element) { return element.Text == text; });
    return label != elements.end() && std::ranges::none_of(CoveredByWipe(game), [&](const Box2& cover) {
               return !cover.Intersection(label->Bounds).IsEmpty();
           });
}

/// Home's own screens, which stand while nothing is opened over them.
bool AtHome(Driver& driver) {
    return driver.State() == run::GameState::Home &&
           std::ranges::all_of(drive::ShownScreens(driver.Game().Entry()), [](const std::string& screen) {
               return screen == "ScreenMain" || screen == "ScreenMainNavigation" || screen == "ScreenMainTop";
           });
}

/// Presses on through whatever screens come until a run has begun.
void StartRun(Driver& driver) {
    for (int tries = 0; !driver.Until("Run", 150); ++tries) {
        if (tries > 200) {
            throw Exception("No run begins: " + ToJson(driver.Status()).Text());
        }
        if (driver.State() == run::GameState::Home) {
            // Whatever stands over home (a ladder that a new best opens, a reward) closes with the back action.
            driver.Key(AtHome(driver) ? "Space" : "Escape");
            continue;
        }
        const std::vector<VisibleElement> elements = driver.Elements();
        const auto onwards =
            std::ranges::find_if(elements.rbegin(), elements.rend(), [](const VisibleElement& element) {
                return element.Enabled && (element.Name == "continueButton" || element.Name == "button");
            });
        if (onwards == elements.rend()) {
            driver.Key("Space");
        } else {
            driver.Tap((onwards->Bounds.Min + onwards->Bounds.Max) / 2.0f);
        }
    }
}

/// One long run by the autopilot. The rider cannot die, so that a rare mistake does not end the measurement.
class LongRun {
public:
    explicit LongRun(Driver& driver) : _driver(driver) {
        StartRun(driver);
        driver.Systems().Shared->Debug->Invincibility = true;
    }

    /// The milliseconds that the next frame takes, without the autopilot's thinking. Written to `log` too, if given.
    double Frame(FrameLog* log = nullptr) {
        _pilot.Play(_driver.Systems().Worlds.Default());
        if (log) {
            log->Begin();
        }
        const RealTime::time_point start = RealTime::now();
        _driver.Step();
        const double milliseconds = MillisecondsSince(start);
        if (log) {
            log->End(_driver, milliseconds);
        }
        return milliseconds;
    }

    /// The same in processor time of this thread. Only for frames that are not drawn, as the software renderer
    /// draws on threads of its own.
    double FrameCost() {
        _pilot.Play(_driver.Systems().Worlds.Default());
        const double start = ThreadMilliseconds();
        _driver.Step();
        return ThreadMilliseconds() - start;
    }

private:
    Driver& _driver;
    drive::Autopilot _pilot;
};

} // namespace

void MeasureLogic(const std::filesystem::path& data) {
    // A minute costs about a fifth of a second of processor time, which a busy machine can inflate by half, so the same
    // half hour is played three times in turns, each by a player of its own, and each minute keeps its least cost: the
    // frames are the same every time, and what lies above the least is what else the machine did meanwhile.
    constexpr int Plays = 3;
    std::array<double, 30> minutes;
    minutes.fill(std::numeric_limits<double>::infinity());
    double peak = 0;
    double kilometres = 0;
    for (int play = 0; play < Plays; ++play) {
        const std::filesystem::path folder = data / std::to_string(play);
        std::filesystem::create_directories(folder);
        Driver driver(Veteran(folder));
        LongRun run(driver);
        for (double& least : minutes) {
            FrameTimes minute;
            for (int frame = 0; frame < FramesPerMinute; ++frame) {
                minute.Add(run.FrameCost());
            }
            least = std::min(least, minute.Mean());
        }
        // The first play's peak is the game's own; later plays add only what the heap kept of the earlier ones.
        peak = play == 0 ? Mebibytes("VmHWM") : peak;
        kilometres = driver.Rider()->Z / 1000;
    }
    const double mean = std::reduce(minutes.begin(), minutes.end()) / static_cast<double>(minutes.size());
    Print("a run without drawing", fmt::format("{:.0f} times real time", 1000.0 / 60 / mean), "at least 300");
    Print("minute 30 against minute 1",
          fmt::format("{:.2f} ({:.3f} against {:.3f} ms a frame, {:.0f} km out)", minutes.back() / minutes.front(),
                      minutes.back(), minutes.front(), kilometres),
          "at most 1.1");
    Print("peak memory without a window", fmt::format("{:.0f} MiB", peak), "at most 45");
}

void MeasureDrawing(const std::filesystem::path& data, std::optional<int> qualityLevel, int framesEach,
                    const std::filesystem::path& frameLog) {
    struct District {
        FrameTimes Times;
        double Processor = 0;
        double MainThread = 0;
        FrameStatistics Most;
        int Frames = 0;
    };
    drive::DriverOptions options = Veteran(data);
    options.Render = true;
    Driver driver(options);
    // Otherwise at the level that the game has picked for this machine.
    if (qualityLevel) {
        PerGame<QualitySettings>().SetLevel(*qualityLevel);
    }
    LongRun run(driver);
    std::optional<FrameLog> log;
    if (!frameLog.empty()) {
        log.emplace(frameLog, data);
    }
    std::map<std::string, District> districts;
    const auto seenEnough = [&](const auto& entry) { return entry.second.Frames >= framesEach; };
    for (int frame = 0; frame < 16 * framesEach && std::ranges::count_if(districts, seenEnough) < 4; ++frame) {
        const double processor = ProcessMilliseconds();
        const double mainThread = ThreadMilliseconds();
        const double milliseconds = run.Frame(log ? &*log : nullptr);
        const FrameStatistics& drawn = PerGame<RenderWorld>().Statistics;
        District& district = districts[driver.Rider()->District];
        district.Times.Add(milliseconds);
        district.Processor += ProcessMilliseconds() - processor;
        district.MainThread += ThreadMilliseconds() - mainThread;
        district.Most = {std::max(district.Most.Triangles, drawn.Triangles),
                         std::max(district.Most.Draws, drawn.Draws)};
        ++district.Frames;
    }
    const std::string& level =
        PerGame<QualitySettings>().Names()[static_cast<std::size_t>(PerGame<QualitySettings>().Level())];
    for (auto& [name, district] : districts) {
        Print(fmt::format("{}, drawn at {}", name, level),
              fmt::format("{:.0f} frames a second, 99 % under {:.1f} ms", 1000 / district.Times.Mean(),
                          district.Times.Percentile(99)),
              "at least 170; 8");
        Print("  processor time of all threads", fmt::format("{:.1f} ms a frame", district.Processor / district.Frames),
              "");
        // The software device shades vertices on the thread that draws, and fills on threads of its own.
        Print("  processor time of the main thread",
              fmt::format("{:.1f} ms a frame", district.MainThread / district.Frames), "");
        Print("  most in view", fmt::format("{} triangles, {} draws", district.Most.Triangles, district.Most.Draws),
              "at most 30000; 150");
    }
}

void MeasureMenus(const std::filesystem::path& data, std::optional<int> qualityLevel, int framesEach) {
    // Each screen by the buttons that lead to it from home, the first of a name where there are several.
    const std::vector<std::vector<std::string_view>> ways = {
        {},
        {"btnSettingsMenu"},
        {"btnSettingsMenu", "btnDeleteData"},
        {"btnDailyAdRewards"},
        {"btnPlayerScoreLadder"},
        {"btnScoreLadder"},
        {"btnScoreLadder", "InfoButton"},
        {"btnRider"},
        {"btnRider", "button"},
        {"btnRider", "button", "boardSelectionButton"},
        {"btnShop"},
        {"btnShop", "infoButton"},
        {"btnMiss"},
        {"btnTrial"},
        {"btnTrial", "infoButton"},
    };
    int visit = 0;
    std::set<std::string> measured;
    for (const std::vector<std::string_view>& way : ways) {
        // A game of its own for each, so that no screen is measured over what an earlier one left behind.
        const std::filesystem::path folder = data / std::to_string(++visit);
        std::filesystem::create_directories(folder);
        drive::DriverOptions options = Veteran(folder);
        options.Render = true;
        Driver driver(options);
        if (qualityLevel) {
            PerGame<QualitySettings>().SetLevel(*qualityLevel);
        }
        driver.Until([&] { return TakesTapToPlay(driver.Game()) && ShowsHome(driver.Game()); }, 1200);
        std::string screen = "ScreenMain";
        for (const std::string_view name : way) {
            const std::vector<VisibleElement> elements = driver.Elements();
            const auto button = std::ranges::find_if(
                elements, [&](const VisibleElement& one) { return one.Enabled && one.Name == name; });
            if (button == elements.end()) {
                throw Exception(fmt::format("There is no button {} on the way to a screen, after {}", name, screen));
            }
            const std::vector<std::string> before = drive::ShownScreens(driver.Game().Entry());
            driver.Tap((button->Bounds.Min + button->Bounds.Max) / 2.0f);
            std::vector<std::string> added;
            driver.Until(
                [&] {
                    added.clear();
                    std::ranges::copy_if(drive::ShownScreens(driver.Game().Entry()), std::back_inserter(added),
                                         [&](const std::string& one) { return std::ranges::count(before, one) == 0; });
                    return !added.empty();
                },
                120);
            if (added.empty()) {
                throw Exception(fmt::format("{} after {} shows no screen", name, screen));
            }
            screen = added.back();
            // Its entrance played, and its preview's model loaded.
            driver.Step(90);
        }
        const std::string& level =
            PerGame<QualitySettings>().Names()[static_cast<std::size_t>(PerGame<QualitySettings>().Level())];
        FrameTimes times;
        FrameStatistics most;
        const double processor = ProcessMilliseconds();
        for (int frame = 0; frame < framesEach; ++frame) {
            const RealTime::time_point start = RealTime::now();
            driver.Step();
            times.Add(MillisecondsSince(start));
            const FrameStatistics& drawn = PerGame<RenderWorld>().Statistics;
            most = {std::max(most.Triangles, drawn.Triangles), std::max(most.Draws, drawn.Draws)};
        }
        const double processorEach = (ProcessMilliseconds() - processor) / framesEach;
        // A screen that several lead to is named by the way to it.
        if (!measured.insert(screen).second) {
            screen += fmt::format(" from {}", way.front());
        }
        Print(fmt::format("{}, drawn at {}", screen, level),
              fmt::format("{:.0f} frames a second, 99 % under {:.1f} ms", 1000 / times.Mean(), times.Percentile(99)),
              "at least 170");
        Print("  processor time of all threads", fmt::format("{:.1f} ms a frame", processorEach), "");
        Print("  most in view", fmt::format("{} triangles, {} draws", most.Triangles, most.Draws), "");
    }
}

/// Ten seconds of a screen in the window once `ready` holds, printed as `figure`.
void MeasureScreen(WindowLoop& window, std::string_view figure, const std::function<bool()>& ready) {
    for (int frame = 0; frame < FramesPerMinute && !ready(); ++frame) {
        window.RunFrame(false);
    }
    if (!ready()) {
        throw Exception(fmt::format("{} never came up", figure));
    }
    FrameTimes times;
    RealTime::time_point shown = RealTime::now();
    for (int frame = 0; frame < FramesPerMinute / 6; ++frame) {
        window.RunFrame(false);
        times.Add(MillisecondsSince(std::exchange(shown, RealTime::now())));
    }
    Print(figure,
          fmt::format("{:.1f} frames a second, 98 % {:.1f} to {:.1f} ms apart", 1000 / times.Mean(),
                      times.Percentile(1), times.Percentile(99)),
          "60, evenly");
}

/// The two screens whose turning model is drawn into a texture of its own: a rider's details and the boards.
void MeasurePreviews(WindowLoop& window, const startup::Game& game, run::GameSystems& systems) {
    const ui::UILayoutCommands menu = ui::UILayouts::Get(DataTags::Layouts::MainMenu);
    auto rider = std::make_shared<ui::ScreenRiderDetailContext>();
    rider->RiderDataTag = profile::ProfileDefaults::Rider;
    menu.Show(ui::ScreenRiderDetails::Tag, rider);
    EcsWorld& ui = systems.Worlds.ByName("ui");
    MeasureScreen(window, "a rider's details in a window", [&] {
        const Entity screen = ui.Filter<ui::UIScreenInstance<ui::ScreenRiderDetails>>().First();
        return screen != NoEntity && ui.Get<ui::UIScreenInstance<ui::ScreenRiderDetails>>(screen).Screen->IsReady();
    });
    // Opened as the details' button opens it, over them.
    ui.Get<ui::UIScreenInstance<ui::ScreenRiderDetails>>(
          ui.Filter<ui::UIScreenInstance<ui::ScreenRiderDetails>>().First())
        .Screen->ShowBoardSelectionScreen();
    int shownFor = 0;
    MeasureScreen(window, "the boards in a window", [&] {
        // Counted from its showing, so that its entrance has played.
        shownFor = std::ranges::count(drive::ShownScreens(game.Entry()), "ScreenBoardSelection") > 0 ? shownFor + 1 : 0;
        return shownFor > 30;
    });
    menu.Unload(DataTags::Screens::BoardSelection);
    menu.Hide(ui::ScreenRiderDetails::Tag);
    for (int frame = 0; frame < 30; ++frame) {
        window.RunFrame(false);
    }
}

void MeasureWindow(const std::filesystem::path& data, std::chrono::system_clock::time_point launched) {
    startup::GameOptions options;
    options.DataFolder = Veteran(data).DataFolder;
    startup::Game::OpenLibraries(options);
    const GraphicsPreload graphics;
    startup::Game game(options);
    WindowLoop window;
    window.RunFrame(true);
    window.ShowPicture();
    Print("launch to the first frame", fmt::format("{:.2f} s", MillisecondsSince(launched) / 1000), "at most 0.15");
    const auto runUntil = [&](bool (*reached)(const startup::Game&)) {
        while (!reached(game)) {
            if (!window.RunFrame(game.IsComingUp()) || PerGame<FrameTime>().UnscaledTotal > 30) {
                throw Exception("Home never came up");
            }
        }
    };
    runUntil(TakesTapToPlay);
    window.ShowPicture();
    Print("launch to the tap to play", fmt::format("{:.2f} s", MillisecondsSince(launched) / 1000), "");
    runUntil(ReadsTapToPlay);
    window.ShowPicture();
    Print("launch to home with \"tap to play\" readable", fmt::format("{:.2f} s", MillisecondsSince(launched) / 1000),
          "at most 0.5");

    run::GameSystems& systems = *game.Entry().Systems();
    MeasurePreviews(window, game, systems);
    systems.Shared->Debug->Invincibility = true;
    PerGame<Input>().ScriptKey("Space");
    drive::Autopilot pilot;
    // From one picture shown to the next: a frame's call begins with the wait for its turn, so timing each call
    // would pair the wait that the last frame's work left with this frame's work.
    FrameTimes times;
    const RealTime::time_point start = RealTime::now();
    const double processor = ProcessMilliseconds();
    RealTime::time_point shown = start;
    for (int frame = 0; frame < FramesPerMinute; ++frame) {
        if (systems.States.Current() == run::GameState::Run) {
            pilot.Play(systems.Worlds.Default());
        }
        window.RunFrame(false);
        times.Add(MillisecondsSince(std::exchange(shown, RealTime::now())));
    }
    const double cores = (ProcessMilliseconds() - processor) / MillisecondsSince(start);
    Print("a minute's run in a window",
          fmt::format("{:.1f} frames a second, 98 % {:.1f} to {:.1f} ms apart", 1000 / times.Mean(),
                      times.Percentile(1), times.Percentile(99)),
          "60, evenly");
    Print("  processor time of all threads", fmt::format("{:.2f} cores", cores), "at most 1.5");
    Print("peak memory with a window", fmt::format("{:.0f} MiB", Mebibytes("VmHWM")), "at most 130");
}

/// Taps the visible, enabled control of that name; throws when there is none.
void Press(Driver& driver, std::string_view control) {
    const std::vector<VisibleElement> elements = driver.Elements();
    const auto found = std::ranges::find_if(
        elements, [&](const VisibleElement& element) { return element.Enabled && element.Name == control; });
    if (found == elements.end()) {
        throw Exception(fmt::format("There is no {} to press: {}", control, ToJson(driver.Status()).Text()));
    }
    driver.Tap((found->Bounds.Min + found->Bounds.Max) / 2.0f);
}

/// One step from a run's end towards home: over home the back action, and where that does nothing (the level-up has
/// no back button) the topmost control that leads on, and a second's wait.
void StepHome(Driver& driver) {
    if (driver.State() == run::GameState::Home) {
        const std::vector<std::string> before = drive::ShownScreens(driver.Game().Entry());
        driver.Key("Escape");
        driver.Step(30);
        if (drive::ShownScreens(driver.Game().Entry()) != before) {
            return;
        }
    }
    const std::vector<VisibleElement> elements = driver.Elements();
    const auto onwards = std::ranges::find_if(elements.rbegin(), elements.rend(), [](const VisibleElement& element) {
        return element.Enabled &&
               (element.Name == "continueButton" || element.Name == "close" || element.Name == "button");
    });
    if (onwards != elements.rend()) {
        driver.Tap((onwards->Bounds.Min + onwards->Bounds.Max) / 2.0f);
    }
    driver.Step(60);
}

/// Opens each screen that home leads to as a player does, lets it play its entrance and a second more, and goes back
/// home with the back action.
void VisitEveryScreen(Driver& driver) {
    const ui::UILayoutCommands menu = ui::UILayouts::Get(DataTags::Layouts::MainMenu);
    const auto details = [&] {
        auto rider = std::make_shared<ui::ScreenRiderDetailContext>();
        rider->RiderDataTag = profile::ProfileDefaults::Rider;
        menu.Show(ui::ScreenRiderDetails::Tag, rider);
    };
    const auto boards = [&] {
        details();
        driver.Until("ScreenRiderDetails", 300);
        EcsWorld& ui = driver.Systems().Worlds.ByName("ui");
        ui.Get<ui::UIScreenInstance<ui::ScreenRiderDetails>>(
              ui.Filter<ui::UIScreenInstance<ui::ScreenRiderDetails>>().First())
            .Screen->ShowBoardSelectionScreen();
    };
    const struct {
        std::string_view Screen;
        std::function<void()> Open;
    } visits[] = {
        {"ScreenRiderSelection", [&] { Press(driver, "btnRider"); }},
        {"ScreenRiderDetails", details},
        {"ScreenBoardSelection", boards},
        {"ScreenShop", [&] { Press(driver, "btnShop"); }},
        {"ScreenMissions", [&] { Press(driver, "btnMiss"); }},
        {"ScreenTrials", [&] { Press(driver, "btnTrial"); }},
        {"ScreenPlayerLadder", [&] { Press(driver, "btnPlayerScoreLadder"); }},
        {"ScreenScoreLadder", [&] { Press(driver, "btnScoreLadder"); }},
        {"ScreenSettings", [&] { Press(driver, "btnSettingsMenu"); }},
        {"ScreenSeasonPass", [&] { menu.Show(DataTags::Screens::SeasonPass); }},
        {"ScreenMailbox",
         [&] { menu.Show(DataTags::Screens::Mailbox, std::make_shared<ui::ScreenMailboxActivationContext>()); }},
        {"ScreenDailyAdRewards", [&] { Press(driver, "btnDailyAdRewards"); }},
    };
    for (const auto& [screen, open] : visits) {
        if (!driver.Until([&] { return AtHome(driver); }, 300)) {
            throw Exception(
                fmt::format("Home does not come back before {}: {}", screen, ToJson(driver.Status()).Text()));
        }
        open();
        if (!driver.Until(screen, 300)) {
            throw Exception(fmt::format("{} never came up: {}", screen, ToJson(driver.Status()).Text()));
        }
        driver.Step(90);
        for (int backs = 0; backs < 5 && !AtHome(driver); ++backs) {
            driver.Key("Escape");
            driver.Step(30);
        }
    }
}

void MeasureManyRuns(const std::filesystem::path& data) {
    // In the first season, so that its pass has a screen; only the server's clock starts one for a new player.
    Driver driver(Veteran(data, [](profile::Profile& veteran) {
        veteran.SeasonPass.Id = std::to_string(DateTime(2024, 1, 1, 10, 0, 0).Ticks());
    }));
    double afterFive = 0;
    for (int run = 1; run <= 50; ++run) {
        StartRun(driver);
        drive::Autopilot pilot;
        for (int frame = 0; frame < FramesPerMinute / 3 && driver.State() == run::GameState::Run; ++frame) {
            pilot.Play(driver.Systems().Worlds.Default());
            driver.Step();
        }
        if (!driver.Until([&] { return driver.Shows("ScreenRevive") || driver.Shows("ScreenRunOver"); },
                          3 * FramesPerMinute)) {
            throw Exception("A rider left alone did not crash: " + ToJson(driver.Status()).Text());
        }
        for (int tries = 0; tries < 20 && !driver.Until("RunOver", 60); ++tries) {
            driver.Tap({270, 100}); // Declines the revive.
        }
        for (int tries = 0; tries < 20 && !AtHome(driver); ++tries) {
            StepHome(driver);
        }
        VisitEveryScreen(driver);
        afterFive = run == 5 ? Mebibytes("VmRSS") : afterFive;
    }
    Print("memory after 50 runs and 50 visits to every screen, against after 5",
          fmt::format("{:+.1f} MiB", Mebibytes("VmRSS") - afterFive), "within 5");
}

void MeasureServices(const std::filesystem::path& data) {
    struct Cost {
        std::string_view Name;
        std::function<void()> Post;
        std::vector<double> Wall;
        std::vector<double> Processor;
    };
    // The events of the data requests are the ones that must reach the log before the call returns when posted
    // elsewhere than on the main thread.
    Cost costs[] = {
        {"posting an event",
         [] { analytics::AnalyticsPostEventHelper::PostLevelUpEvent(analytics::LevelUpParameters().SetLevel(3)); }},
        {"posting a data request", [] { analytics::AnalyticsWrapper::PostDataRequest("bench"); }},
    };
    // A post costs some hundredths of a millisecond, which a busy machine stretches a hundredfold whenever it takes the
    // processor away in the middle of one. So the same three minutes are played three times in turns, each by a
    // player of its own, and each post keeps its least cost: the posts are the same every time, and what lies above
    // the least is what else the machine did meanwhile.
    constexpr int Plays = 3;
    constexpr int Frames = 3 * FramesPerMinute;
    for (Cost& cost : costs) {
        cost.Wall.assign(Frames, std::numeric_limits<double>::infinity());
        cost.Processor.assign(Frames, std::numeric_limits<double>::infinity());
    }
    for (int play = 0; play < Plays; ++play) {
        const std::filesystem::path folder = data / std::to_string(play);
        std::filesystem::create_directories(folder);
        drive::DriverOptions options = Veteran(folder);
        options.Services = "builtin";
        Driver driver(options);
        StartRun(driver);
        driver.Systems().Shared->Debug->Invincibility = true;
        drive::Autopilot pilot;
        // Posted between the frames of a run while the uploads go on.
        for (int frame = 0; frame < Frames; ++frame) {
            pilot.Play(driver.Systems().Worlds.Default());
            driver.Step();
            for (Cost& cost : costs) {
                const double processor = ThreadMilliseconds();
                const RealTime::time_point start = RealTime::now();
                cost.Post();
                // Both read before anything is kept, so that neither holds the keeping.
                const double wall = MillisecondsSince(start);
                const double used = ThreadMilliseconds() - processor;
                cost.Wall[frame] = std::min(cost.Wall[frame], wall);
                cost.Processor[frame] = std::min(cost.Processor[frame], used);
            }
        }
    }
    for (Cost& cost : costs) {
        FrameTimes wall;
        FrameTimes processor;
        for (int frame = 0; frame < Frames; ++frame) {
            wall.Add(cost.Wall[frame]);
            processor.Add(cost.Processor[frame]);
        }
        Print(cost.Name,
              fmt::format("{:.4f} ms on average, 99 % under {:.4f} ms, at most {:.3f} ms", wall.Mean(),
                          wall.Percentile(99), wall.Percentile(100)),
              "under 0.2");
        Print("  of the main thread's processor time",
              fmt::format("{:.4f} ms on average, 99 % under {:.4f} ms, at most {:.3f} ms", processor.Mean(),
                          processor.Percentile(99), processor.Percentile(100)),
              "under 0.2");
    }
}

} // namespace kestrel::bench
