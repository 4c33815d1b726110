/*
 * Drives the game in a real X11 window and judges it by what the display server shows. One test
 * cooks a fixture scene, then scrolls and clicks it with the display's own pointer; the other lets
 * a scripted scenario run to its own end and reads the results it wrote. Both need a running
 * display and the xdotool command. Pictures are fetched over a separate connection to the server,
 * so they show what was really presented and not what the renderer meant to draw.
 */
#include "cook/model/CookModels.h"
#include "engine/assets/Assets.h"
#include "engine/base/Files.h"
#include "engine/base/FrameLoop.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/graphics/Label.h"
#include "engine/host/Host.h"
#include "engine/host/WindowLoop.h"
#include "engine/json/Json.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderWorld.h"
#include "run/flow/GameSystems.h"
#include "startup/ContentTypes.h"
#include "startup/Game.h"
#include "support/TestFolders.h"

#include <GLES3/gl3.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace kestrel {
namespace {

// Gives the bounds of the first visible button, or nothing while none is in view, which is how the
// test tells whether the scene has scrolled.
std::optional<Box2> VisibleButton() {
    const std::vector<VisibleElement> elements = PerGame<CanvasSystem>().ListVisible();
    const auto button = std::ranges::find(elements, "button", &VisibleElement::Kind);
    return button == elements.end() ? std::nullopt : std::optional(button->Bounds);
}

/// Drives the display's own pointer; places are pixels from the window's top left.
void Pointer(Vec2 place, std::string_view action = "") {
    // The search puts the window on xdotool's stack, where %1 refers to it. The action comes last,
    // so a press or click happens at the new place.
    const std::string command =
        fmt::format("xdotool search --sync --onlyvisible --name Kestrel mousemove --window %1 {} {} {}",
                    RoundToInt(place.x), RoundToInt(place.y), action);
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

/// What the display server shows in the game's window, as a person would see it.
Bitmap ShowWindow() {
    const std::unique_ptr<FILE, int (*)(FILE*)> search(
        popen("xdotool search --sync --onlyvisible --name Kestrel | head -n 1", "r"), pclose);
    unsigned long id = 0;
    EXPECT_EQ(std::fscanf(search.get(), "%lu", &id), 1);
    const std::unique_ptr<::Display, int (*)(::Display*)> server(XOpenDisplay(nullptr), XCloseDisplay);
    XWindowAttributes attributes{};
    XGetWindowAttributes(server.get(), id, &attributes);
    // XDestroyImage is a macro, so it needs a lambda to serve as a deleter. The image is declared
    // after the connection and is therefore freed before it closes.
    const auto destroy = [](XImage* image) { XDestroyImage(image); };
    const std::unique_ptr<XImage, decltype(destroy)> image(
        XGetImage(server.get(), id, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap), destroy);
    Bitmap picture(attributes.width, attributes.height);
    for (int y = 0; y < picture.Height; ++y) {
        for (int x = 0; x < picture.Width; ++x) {
            const unsigned long pixel = XGetPixel(image.get(), x, y);
            std::uint8_t* into = picture.At(x, y);
            // The shifts expect eight bits a channel with red on top: 0xff8000 becomes 255, 128,
            // 0.
            into[0] = static_cast<std::uint8_t>((pixel & attributes.visual->red_mask) >> 16);
            into[1] = static_cast<std::uint8_t>((pixel & attributes.visual->green_mask) >> 8);
            into[2] = static_cast<std::uint8_t>(pixel & attributes.visual->blue_mask);
            into[3] = 255;
        }
    }
    return picture;
}

/// Kept beside the test, so that a person can look at what was shown.
void Keep(const Bitmap& picture, const std::string& name) {
    picture.SavePng(name + ".png");
    std::set<std::uint32_t> colours;
    // Looks at every seventh pixel and packs its colour without alpha, so the set counts distinct
    // colours only.
    for (int pixel = 0; pixel < picture.Width * picture.Height; pixel += 7) {
        const std::uint8_t* rgb = &picture.Pixels[static_cast<std::size_t>(pixel) * 4];
        colours.insert(rgb[0] << 16 | rgb[1] << 8 | rgb[2]);
    }
    EXPECT_GT(colours.size(), 50u) << name << ": shaded figure, particles and text, not a blank window";
}

TEST(Window, ARealPointerScrollsAndClicksACookedScene) {
    const TempFolder data, cooked;
    Host host({.DataFolder = data.Path()});
    startup::RegisterContentTypes();
    cook::Cook cook(FIXTURE_CONTENT, cooked.Path() / "package");
    cook::CookModels(cook);
    ASSERT_THAT(cook.Faults(), testing::IsEmpty());
    PerGame<Assets>().Files.Mount(cook.Package() / "content");
    PerGame<Assets>().Files.Add("fixture/Scene.template.json", cook.Sources.Bytes("fixture/Scene.template.json"));

    // Clears a value inherited from the shell, so that what is found below was set while the
    // window was being made.
    unsetenv("XCOMPOSECACHE");
    WindowLoop window;
    // Where libX11 keeps the table of compose sequences compiled: in the game's cache, in a folder that only its owner
    // may write to, as libX11 takes no other.
    const std::filesystem::path compose = data.Path() / "cache" / "compose";
    const char* composeCache = std::getenv("XCOMPOSECACHE");
    EXPECT_EQ(composeCache ? composeCache : "", compose.string());
    EXPECT_EQ(std::filesystem::status(compose).permissions(), std::filesystem::perms::owner_all);
    // Asks before each frame and once more at the end, so the condition is evaluated again after
    // it has come true. It gives up after 600 frames and then returns false.
    const auto runUntil = [&](const std::function<bool()>& done) {
        for (int frame = 0; frame < 600 && !done(); ++frame) {
            window.RunFrame(false);
        }
        return done();
    };
    // The countdown is the condition itself: run(3) sees 2, 1 and 0, drawing a frame after each,
    // and stops at -1. The extra call at the end is harmless, but more than 600 frames are never
    // run.
    const auto run = [&](int frames) { runUntil([&] { return --frames < 0; }); };
    const Ref<SceneObject> scene = Instantiate(LoadTemplate("fixture/Scene"));
    int clicks = 0;
    scene->Find("Press")->GetComponent<Button>()->Clicked.Add([&] {
        ++clicks;
        scene->Find("Press/Label")->GetComponent<Label>()->SetText("Clicked");
    });
    run(40);
    EXPECT_GT(PerGame<RenderWorld>().Statistics.Draws, 2) << "figure, particles and canvas";
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR}) << "a window refuses some of what an off-screen picture allows";
    // The button has to start out of view, or its appearance later would prove nothing about
    // scrolling.
    ASSERT_FALSE(VisibleButton());
    Keep(ShowWindow(), "window-start");

    Pointer({270, 860}, "mousedown 1");
    // The drag goes up in steps with frames between them, so that the scene sees a moving pointer
    // and not one jump from press to release.
    for (const float y : {800, 720, 640}) {
        Pointer({270, y});
        run(3);
    }
    Pointer({270, 640}, "mouseup 1");
    ASSERT_TRUE(runUntil([] { return VisibleButton().has_value(); }));
    // Lets the scroll come to rest, since the click below aims at the bounds the button has at
    // that moment. The drag itself must not have counted as a click.
    run(90);
    Keep(ShowWindow(), "window-scrolled");
    EXPECT_EQ(clicks, 0);
    Pointer(VisibleButton().value().Center(), "click 1");
    EXPECT_TRUE(runUntil([&] { return clicks == 1; }));
    run(30);
    const Bitmap clicked = ShowWindow();
    Keep(clicked, "window-clicked");

    // Hurried frames, which leave their pictures to the device while they go on, still put each up once it is done.
    scene->Find("Press/Label")->GetComponent<Label>()->SetText("Hurried");
    for (int frame = 0; frame < 100; ++frame) {
        window.RunFrame(true);
    }
    EXPECT_NE(ShowWindow().Pixels, clicked.Pixels) << "the window still shows the last picture before the hurry";
}

TEST(Window, ATestScenarioRunsToItsEndWithItsOverlayOnScreen) {
    const TempFolder folder;
    startup::GameOptions options;
    options.Services = "none";
    options.Scenario = "1";
    options.Results = folder.Path() / "results.json";
    // Stays apart from the 0 of a successful run until the real exit status has been copied.
    int status = -1;
    {
        startup::Game game(options);
        WindowLoop window;
        bool shot = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
        // The loop ends when RunFrame returns false or after three minutes; QuitRequested below
        // tells a scenario that ended from one that ran out of time.
        while (window.RunFrame(game.IsComingUp()) && std::chrono::steady_clock::now() < deadline) {
            // Ten seconds into the run, the rider is on its way and the overlay has been drawn many times.
            if (!shot && game.Entry().Systems() && game.Entry().Systems()->Shared->Run.Time > 10) {
                Keep(ShowWindow(), "window-scenario");
                shot = true;
            }
        }
        EXPECT_TRUE(shot);
        ASSERT_TRUE(PerGame<Application>().QuitRequested) << "the scenario ends by itself";
        // Copied while the game still exists. The results are read only after the block has
        // destroyed the window and the game.
        status = PerGame<Application>().ExitStatus;
    }
    EXPECT_EQ(status, 0);
    const Json results = Json::Parse(ReadFile(options.Results));
    EXPECT_EQ(results["name"], "TimedRun");
    EXPECT_GT(results["data"].AsArray().size(), 100U);
}

} // namespace
} // namespace kestrel
