#include "engine/render/LoadedCode.h"

#include "engine/base/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/MeshRenderer.h"
#include "support/TestRuntime.h"

#include <fstream>
#include <gtest/gtest.h>

namespace kestrel::engine {
namespace {

/// The kibibytes of code that the process holds of the files whose path has `part` in it; none where no such file is
/// mapped.
std::optional<int> ResidentCode(std::string_view part) {
    std::ifstream maps("/proc/self/smaps");
    std::optional<int> resident;
    bool counted = false;
    for (std::string line; std::getline(maps, line);) {
        // A mapping's line, "start-end perms offset device inode path", is followed by lines of "Name: value".
        const std::string_view first = std::string_view(line).substr(0, line.find(' '));
        if (first.find('-') != std::string_view::npos) {
            const std::string_view permissions = std::string_view(line).substr(first.size() + 1, 4);
            counted =
                permissions[2] == 'x' && line.find('/') != std::string::npos && line.find(part) != std::string::npos;
            resident = counted ? resident.value_or(0) : resident;
        } else if (counted && line.starts_with("Rss:")) {
            *resident += std::stoi(line.substr(4));
        }
    }
    return resident;
}

/// A red square before the camera.
Ref<SceneObject> Square() {
    MeshData square{.OpaqueIndices = {0, 1, 2, 0, 2, 3}, .Joints = {{.Name = "Root"}}};
    for (const Vec3 corner : {Vec3(-4, -4, 0), Vec3(-4, 4, 0), Vec3(4, 4, 0), Vec3(4, -4, 0)}) {
        square.Vertices.push_back({corner, -axis::Forward, {255, 0, 0, 255}, SurfaceFinish::Glow});
    }
    Ref<SceneObject> object = SceneObject::Create("Square");
    object->SetPosition({0, 0, 2});
    object->AddComponent<MeshRenderer>()->Mesh = std::make_shared<Mesh>(square);
    return object;
}

glm::ivec3 Middle(const Bitmap& picture) {
    const std::uint8_t* pixel = picture.At(picture.Width / 2, picture.Height / 2);
    return {pixel[0], pixel[1], pixel[2]};
}

TEST(LoadedCode, IsLetGoOfBetweenCompilesWhichStillWork) {
    TestRuntime game;
    PerGame<Application>().ScreenSize = {16, 16};
    // Opening it lets go of what making the first programs ran.
    std::unique_ptr<Display> screen = Display::OpenOffscreen();
    if (!ResidentCode("/libLLVM")) {
        GTEST_SKIP() << "the renderer here has no compiler library";
    }
    Ref<Camera> eye = SceneObject::Create("Camera")->AddComponent<Camera>();
    eye->FieldOfView = 90;
    eye->Clear = CameraClear::Color;
    const Ref<SceneObject> square = Square();
    // The first draw of a mesh compiles the renderer's shaders for its state.
    EXPECT_EQ(Middle(screen->Capture()), (glm::ivec3{255, 0, 0}));
    const int compiled = *ResidentCode("/libLLVM");
    ASSERT_GT(compiled, 1024);

    LoadedCode::LetGoOfCompiler();
    EXPECT_LT(*ResidentCode("/libLLVM"), compiled / 4);
    EXPECT_EQ(Middle(screen->Capture()), (glm::ivec3{255, 0, 0}));
}

TEST(LoadedCode, AllIsLetGoOfAndWhatRunsComesBack) {
    TestRuntime game;
    PerGame<Application>().ScreenSize = {16, 16};
    std::unique_ptr<Display> screen = Display::OpenOffscreen();
    Ref<Camera> eye = SceneObject::Create("Camera")->AddComponent<Camera>();
    eye->FieldOfView = 90;
    eye->Clear = CameraClear::Color;
    const Ref<SceneObject> square = Square();
    EXPECT_EQ(Middle(screen->Capture()), (glm::ivec3{255, 0, 0}));
    const int loaded = *ResidentCode("/");

    LoadedCode::LetGoOfAll();
    const int kept = *ResidentCode("/");
    EXPECT_LT(kept, loaded / 2);
    // The program and its libraries go on as before, and what they run is mapped again.
    EXPECT_EQ(Middle(screen->Capture()), (glm::ivec3{255, 0, 0}));
    EXPECT_GT(*ResidentCode("/"), kept);
}

TEST(LoadedCode, WhatTheStartRanIsLetGoOfAsTheFirstCameraIsDrawn) {
    TestRuntime game;
    PerGame<Application>().ScreenSize = {16, 16};
    std::unique_ptr<Display> screen = Display::OpenOffscreen();
    // The start decodes pictures, which no drawing of a camera does.
    std::ignore = Bitmap::DecodePng(Bitmap(64, 64).EncodePng());
    const int decoding = ResidentCode("/libpng").value_or(0);
    ASSERT_GT(decoding, 0);

    Ref<Camera> eye = SceneObject::Create("Camera")->AddComponent<Camera>();
    eye->FieldOfView = 90;
    eye->Clear = CameraClear::Color;
    const Ref<SceneObject> square = Square();
    EXPECT_EQ(Middle(screen->Capture()), (glm::ivec3{255, 0, 0}));
    EXPECT_LT(ResidentCode("/libpng").value_or(0), decoding);
}

} // namespace
} // namespace kestrel::engine
