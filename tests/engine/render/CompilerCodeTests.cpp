#include "engine/render/CompilerCode.h"

#include "engine/base/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/MeshRenderer.h"
#include "support/TestRuntime.h"

#include <fstream>
#include <gtest/gtest.h>

namespace kestrel::engine {
namespace {

/// The kibibytes of the compiler library's code that the process holds; none where the library is not loaded.
std::optional<int> ResidentCompilerCode() {
    std::ifstream maps("/proc/self/smaps");
    std::optional<int> resident;
    bool counted = false;
    for (std::string line; std::getline(maps, line);) {
        if (line.empty() || !std::isxdigit(static_cast<unsigned char>(line.front())) || line.find(' ') > 40) {
            if (counted && line.starts_with("Rss:")) {
                *resident += std::stoi(line.substr(4));
            }
            continue;
        }
        // "start-end perms offset device inode path"
        const std::string permissions = line.substr(line.find(' ') + 1, 4);
        counted = line.find("/libLLVM") != std::string::npos && permissions[2] == 'x';
        if (counted && !resident) {
            resident = 0;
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

TEST(CompilerCode, IsLetGoOfBetweenCompilesWhichStillWork) {
    TestRuntime game;
    PerGame<Application>().ScreenSize = {16, 16};
    // Opening it lets go of what making the first programs ran.
    std::unique_ptr<Display> screen = Display::OpenOffscreen();
    if (!ResidentCompilerCode()) {
        GTEST_SKIP() << "the renderer here has no compiler library";
    }
    Ref<Camera> eye = SceneObject::Create("Camera")->AddComponent<Camera>();
    eye->FieldOfView = 90;
    eye->Clear = CameraClear::Color;
    const Ref<SceneObject> square = Square();
    // The first draw of a mesh compiles the renderer's shaders for its state.
    EXPECT_EQ(Middle(screen->Capture()), (glm::ivec3{255, 0, 0}));
    const int compiled = *ResidentCompilerCode();
    ASSERT_GT(compiled, 1024);

    CompilerCode::LetGo();
    EXPECT_LT(*ResidentCompilerCode(), compiled / 4);
    EXPECT_EQ(Middle(screen->Capture()), (glm::ivec3{255, 0, 0}));
}

} // namespace
} // namespace kestrel::engine
