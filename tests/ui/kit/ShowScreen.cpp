// Shows one screen of a package by itself, over an empty world: in a window, where a person can try it, or off screen
// for a number of frames, which it can time while it scrolls the screen's list.

#include "core/logging/Logs.h"
#include "engine/assets/Assets.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/base/EngineLog.h"
#include "engine/base/FrameLoop.h"
#include "engine/canvas/Canvas.h"
#include "engine/host/Host.h"
#include "engine/host/WindowLoop.h"
#include "engine/render/Display.h"
#include "startup/ContentTypes.h"
#include "ui/kit/screens/FixtureScreens.h"
#include "ui/localization/DefaultLocalizationSystem.h"
#include "ui/localization/Localization.h"
#include "ui/widgets/lists/DataList.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdlib>
#include <ctime>

using namespace kestrel;

namespace {

/// Canvas units a second at which the timed list moves, back and forth between its ends.
constexpr float ScrollSpeed = 1800;

void StepUntil(const std::function<bool()>& done) {
    for (int frame = 0; frame < 600 && !done(); ++frame) {
        PerGame<FrameLoop>().RunFrame(1.0 / 60);
    }
}

Ref<SceneObject> ShowScreen(const std::string& address, const std::string& with) {
    const Ref<SceneObject> root = SceneObject::Create("Screens");
    root->AddComponent<Canvas>();
    std::string shown = address;
    if (!with.empty()) {
        PerGame<Assets>().Files.Add("Shown.template.json",
                                    fmt::format(R"({{"extends": "{}", "with": {}}})", address, with));
        shown = "Shown";
    }
    const Ref<SceneObject> screen = Instantiate(LoadTemplate(shown), root);
    screen->SetActive(true);
    return screen;
}

/// Moves the list one frame's way, turning at its ends.
void Scroll(ui::DataList& list, float& direction) {
    UIRect& content = *list.Scroll->Content;
    const float farthest = std::max(0.0f, content.Size().y - list.Scroll->Viewport().Size().y);
    float offset = content.AnchoredPosition().y + direction * ScrollSpeed / 60;
    if (offset <= 0 || offset >= farthest) {
        direction = -direction;
        offset = std::clamp(offset, 0.0f, farthest);
    }
    content.SetAnchoredPosition({content.AnchoredPosition().x, offset});
    list.Scroll->Scrolled.Raise();
}

/// The processor time that the whole process, with the graphics driver's threads, has used; unlike the time on the
/// clock it hardly grows while other programs keep the machine busy.
double ProcessorMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void TimeFrames(int frames, ui::DataList* list) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> times;
    float direction = 1;
    if (list) {
        // Moved as by a finger that keeps moving. A list that snaps glides back onto a row after each step: a long
        // one then stood nearly still, in frames that drew nothing new, while a short one, turning at its ends, moved.
        list->Snap = false;
    }
    const double processorStart = ProcessorMilliseconds();
    for (int frame = 0; frame < frames; ++frame) {
        if (list) {
            Scroll(*list, direction);
        }
        const auto start = Clock::now();
        PerGame<FrameLoop>().RunFrame(1.0 / 60);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    const double processor = (ProcessorMilliseconds() - processorStart) / frames;
    std::ranges::sort(times);
    double total = 0;
    for (const double time : times) {
        total += time;
    }
    fmt::print("frames {}  mean {:.3f} ms  median {:.3f} ms  p90 {:.3f} ms  processor {:.3f} ms  rows made {}\n",
               frames, total / static_cast<double>(frames), times[times.size() / 2], times[times.size() * 9 / 10],
               processor, list ? list->RowsMade() : 0);
}

} // namespace

int main(int argc, char** argv) try {
    CLI::App command("Shows one screen of a package by itself, in a window or timed off screen.");
    HostOptions options;
    options.Declare(command);
    std::vector<std::string> screens;
    std::string with, shot;
    int frames = 0;
    bool timed = false;
    command.add_option("--screen", screens, "The address of a screen's template; off screen, each is shown in turn")
        ->required()
        ->allow_extra_args(false);
    command.add_option("--with", with, "Parameters of the template, as a JSON object");
    command.add_option("--frames", frames, "Draws this many frames off screen and ends; without it a window opens");
    command.add_flag("--time", timed, "With --frames: scrolls the screen's list and prints the frame times");
    command.add_option("--shot", shot, "With --frames: writes the last frame as PNG");
    if (const std::optional<int> code = ParseCommandLine(command, argc, argv)) {
        return *code;
    }
    std::string scratch = (std::filesystem::temp_directory_path() / "show-screen-XXXXXX").string();
    if (options.DataFolder.empty()) {
        options.DataFolder = mkdtemp(scratch.data());
    }

    Host host(options);
    startup::RegisterContentTypes();
    ui::RegisterFixtureScreens(PerGame<TypeRegistry>());
    PerGame<Assets>().Files.Mount(PerGame<Application>().PackageFolder / "content");
    ui::Localization::Initialize(ui::DefaultLocalizationSystem::LoadFromSettings(Logs::Localization(), true));
    const Task<> english = ui::Localization::LoadAsync(Culture("en"));
    StepUntil([&] { return english.IsDone(); });

    if (frames <= 0) {
        ShowScreen(screens.front(), with);
        WindowLoop::CatchQuitSignals();
        WindowLoop window;
        while (window.RunFrame(false)) {
        }
    } else {
        const std::unique_ptr<Display> display = Display::OpenOffscreen();
        const Subscription draw = PerGame<FrameLoop>().On(FramePhase::Draw, [&] { display->Draw(); });
        for (const std::string& screen : screens) {
            const Ref<SceneObject> shown = ShowScreen(screen, with);
            // The first frames load pictures and fonts; the timing starts after them.
            StepUntil([warm = 60]() mutable { return --warm < 0; });
            if (timed) {
                TimeFrames(frames, shown->GetComponentInChildren<ui::DataList>().Get());
            } else {
                StepUntil([left = frames]() mutable { return --left < 0; });
            }
            if (!shot.empty()) {
                display->Capture().SavePng(shot);
            }
            Destroy(shown->Parent());
            StepUntil([left = 2]() mutable { return --left < 0; });
        }
    }
    std::filesystem::remove_all(scratch);
    if (const int errors = PerGame<EngineLog>().ErrorCount(); errors > 0) {
        fmt::print(stderr, "show_screen: {} errors were logged\n", errors);
        return 1;
    }
    return 0;
} catch (const std::exception& error) {
    fmt::print(stderr, "show_screen: {}\n", error.what());
    return 1;
}
