#include "cook/model/CookModels.h"
#include "engine/assets/Assets.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/graphics/Label.h"
#include "engine/host/Host.h"
#include "engine/host/WindowLoop.h"
#include "engine/render/RenderWorld.h"
#include "startup/ContentTypes.h"
#include "support/TestFolders.h"

#include <GLES3/gl3.h>

namespace kestrel {
namespace {

std::optional<Box2> VisibleButton() {
    const std::vector<VisibleElement> elements = PerGame<CanvasSystem>().ListVisible();
    const auto button = std::ranges::find(elements, "button", &VisibleElement::Kind);
    return button == elements.end() ? std::nullopt : std::optional(button->Bounds);
}

/// Drives the display's own pointer; places are pixels from the window's top left.
void Pointer(Vec2 place, std::string_view action = "") {
    const std::string command =
        fmt::format("xdotool search --sync --onlyvisible --name Kestrel mousemove --window %1 {} {} {}",
                    RoundToInt(place.x), RoundToInt(place.y), action);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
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

    WindowLoop window;
    const auto runUntil = [&](const std::function<bool()>& done) {
        for (int frame = 0; frame < 600 && !done(); ++frame) {
            window.RunFrame(false);
        }
        return done();
    };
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
    ASSERT_FALSE(VisibleButton());

    Pointer({270, 860}, "mousedown 1");
    for (const float y : {800, 720, 640}) {
        Pointer({270, y});
        run(3);
    }
    Pointer({270, 640}, "mouseup 1");
    ASSERT_TRUE(runUntil([] { return VisibleButton().has_value(); }));
    run(90);
    EXPECT_EQ(clicks, 0);
    Pointer(VisibleButton().value().Center(), "click 1");
    EXPECT_TRUE(runUntil([&] { return clicks == 1; }));
    run(30);
}

} // namespace
} // namespace kestrel
