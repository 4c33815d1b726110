/*
 * Loads cooked content, places it before an offscreen camera and saves what was captured as one
 * PNG. The main function mounts the package, prepares the camera and an optional look, then picks
 * one of three drawing functions: strips of clips, a single scene, or a sheet of cells. Strips and
 * sheets share a plain studio setup and paste square captures into a larger bitmap, while the
 * scene is one capture. They all work on the same per-game state, so content must be mounted
 * before they load, and strips and sheets destroy each object before showing the next.
 */
#include "engine/animation/Animation.h"
#include "engine/assets/Assets.h"
#include "engine/base/Application.h"
#include "engine/base/FrameLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "run/looks/GlobalShaderValues.h"
#include "startup/ContentTypes.h"

#include <CLI/CLI.hpp>

using namespace kestrel;

namespace {

struct Options {
    std::string Output;
    std::vector<std::string> Addresses;
    std::string Package;
    std::vector<std::string> Clips;
    std::string Look;
    // Only the sheet uses every angle; strips take the first.
    std::vector<float> Yaws{-30};
    // Empty, or exactly four numbers: the position, then the yaw. Being empty is what rules out
    // the scene mode.
    std::vector<float> Eye;
    float Pitch = 15;
    float Zoom = 1;
    int Cell = 320;
    int Frames = 0;
};

/// "folder/" stands for every model in that folder.
std::vector<std::string> Expanded(const std::vector<std::string>& addresses) {
    std::vector<std::string> all;
    for (const std::string& address : addresses) {
        // A trailing '-' is a name prefix, handled like a folder. Other entries pass through
        // unchecked, in the order given.
        if (!address.ends_with('/') && !address.ends_with('-')) {
            all.push_back(address);
            continue;
        }
        for (const std::string& name : PerGame<Assets>().Files.Names(address)) {
            // The search for '/' starts behind the prefix, which leaves out subfolders: "props/"
            // takes props/crate.glb but not props/old/crate.glb.
            if (name.ends_with(".glb") && name.find('/', address.size()) == std::string::npos) {
                all.emplace_back(ContentFiles::AddressOf(name));
            }
        }
    }
    return all;
}

/// Puts "address" or "address@x,y,z" into the scene: its template if it has one, else its model.
Ref<SceneObject> Place(const std::string& entry) {
    // Without an '@', find gives npos and substr takes the whole entry, so both lengths match
    // below and the position is left alone.
    const std::string address = entry.substr(0, entry.find('@'));
    Assets& assets = PerGame<Assets>();
    Ref<SceneObject> object;
    if (assets.Files.Contains(address + ".template.json")) {
        object = Instantiate(LoadTemplate(address));
    } else {
        object = SceneObject::Create(address);
        object->AddComponent<MeshRenderer>()->Mesh = assets.Load<Mesh>(address);
    }
    if (address.size() < entry.size()) {
        // The numbers are read as a JSON array: for "tree@1,0,2" the address has 4 characters,
        // substr(5) gives "1,0,2" and the parser sees "[1,0,2]".
        object->SetPosition(FromJson<Vec3>(Json::Parse("[" + entry.substr(address.size() + 1) + "]")));
    }
    return object;
}

// Joins the world-space boxes of all meshes on the object and its children. An object without a
// mesh, such as one of particles only, gets a fixed box, so the camera still has something to
// frame and its distance isn't zero.
Bounds BoundsOf(const SceneObject& object) {
    std::optional<Bounds> all;
    const auto include = [&](const auto& renderers) {
        for (const auto& renderer : renderers) {
            if (renderer->Mesh) {
                const Bounds one = renderer->Mesh->LocalBounds().Transformed(renderer->Object().WorldMatrix());
                // The first box is taken as it is; starting from a default box would stretch the
                // result towards that box.
                all = all ? all->Including(one) : one;
            }
        }
    };
    include(object.GetComponentsInChildren<MeshRenderer>());
    include(object.GetComponentsInChildren<SkinnedMeshRenderer>());
    return all.value_or(Bounds{{0, 1, 0}, Vec3(3)});
}

// Each frame advances by a fixed 1/60 second whatever the real time, so 60 frames are one second
// of the game. Zero or less runs none.
void RunFrames(int count) {
    for (int frame = 0; frame < count; ++frame) {
        PerGame<FrameLoop>().RunFrame(1.0 / 60);
    }
}

// Reads the shared counters as they stand, so callers capture first.
void Report(const std::string& what) {
    const FrameStatistics& drawn = PerGame<RenderWorld>().Statistics;
    fmt::print("{}: {} triangles, {} draws\n", what, drawn.Triangles, drawn.Draws);
}

/// Everything in one scene, seen as in a run.
Bitmap DrawScene(const Options& options, Display& display, Camera& camera) {
    for (const std::string& entry : options.Addresses) {
        Place(entry);
    }
    // Indexing up to Eye[3] relies on the option accepting exactly four values and on this mode
    // being chosen only when Eye is filled.
    camera.Object().SetPosition({options.Eye[0], options.Eye[1], options.Eye[2]});
    camera.Object().SetRotation(Euler({options.Pitch, options.Eye[3], 0}));
    RunFrames(options.Frames);
    Bitmap picture = display.Capture();
    Report("scene");
    return picture;
}

// Must run after the look is applied, or the look could put bend and fog back. The screen becomes
// a square of Cell pixels, the size Paste copies.
void SetUpStudio(const Options& options, Camera& camera) {
    PerGame<Application>().ScreenSize = glm::ivec2(options.Cell);
    PerGame<ShaderGlobals>().SetFloat("_BendIntensity", 0);
    PerGame<ShaderGlobals>().SetFloat("_FogIntensity", 0);
    camera.FieldOfView = 30;
    camera.Clear = CameraClear::Color;
    camera.Background = {0.7f, 0.78f, 0.86f};
}

// Column and row count cells, not pixels, and the picture must be at least side pixels square.
// With side 320, column 2 and row 1, the first line lands at (640, 320) and copies 1280 values,
// four to a pixel.
void Paste(const Bitmap& picture, Bitmap& sheet, int column, int row, int side) {
    for (int line = 0; line < side; ++line) {
        std::copy_n(picture.At(0, line), side * 4, sheet.At(column * side, row * side + line));
    }
}

/// The first address, a jointed figure, with one row of moments for each clip.
Bitmap DrawStrips(const Options& options, Display& display, Camera& camera) {
    constexpr int Moments = 9;
    Bitmap sheet(Moments * options.Cell, static_cast<int>(options.Clips.size()) * options.Cell);
    SetUpStudio(options, camera);
    const auto mesh = PerGame<Assets>().Load<Mesh>(options.Addresses[0]);
    // Measured once from the mesh itself, not from a pose, so every moment of every clip has the
    // same framing and movements can be compared.
    const Bounds bounds = mesh->LocalBounds();
    camera.Object().SetRotation(Euler({options.Pitch, options.Yaws[0], 0}));
    // Forward depends on the rotation, so that is set first. The camera backs off along its own
    // view; a zoom of 2 halves the distance.
    camera.Object().SetPosition(bounds.Center -
                                camera.Object().Forward() * glm::length(bounds.Size) * 2.4f / options.Zoom);
    for (int row = 0; row < std::ssize(options.Clips); ++row) {
        const Ref<SceneObject> figure = SceneObject::Create("Figure");
        figure->AddComponent<SkinnedMeshRenderer>([&](SkinnedMeshRenderer& renderer) { renderer.Mesh = mesh; });
        const auto clip = PerGame<Assets>().Load<AnimationClip>(options.Clips[row]);
        Animation& animation = *figure->AddComponent<Animation>([&](Animation& player) { player.Clip = clip; });
        for (int moment = 0; moment < Moments; ++moment) {
            // A looping clip ends where it starts, so its nine moments go from 0 to 8/9 and don't
            // show that pose twice. Other clips divide by 8 and reach 1, their last pose.
            animation.State()->SetNormalizedTime(static_cast<float>(moment) / (clip->Loop ? Moments : Moments - 1));
            // Poses the figure at once; no frames are run here.
            animation.Sample();
            Paste(display.Capture(), sheet, moment, row, options.Cell);
        }
        // Every row's figure stands in the same place, so the old one has to go before the next is
        // drawn.
        DestroyImmediate(figure);
    }
    return sheet;
}

/// One cell for each address and angle.
Bitmap DrawSheet(const Options& options, Display& display, Camera& camera) {
    const std::vector<std::string> addresses = Expanded(options.Addresses);
    const int cells = static_cast<int>(addresses.size() * options.Yaws.size());
    // Makes the sheet somewhat wider than high: 10 cells give sqrt(15), rounded up to 4 columns,
    // and (10 + 3) / 4 = 3 rows. With no cells the clamp still gives 1 column, which keeps the
    // division below valid.
    const int columns = std::clamp(CeilToInt(std::sqrt(cells * 1.5)), 1, std::max(cells, 1));
    Bitmap sheet(columns * options.Cell, (cells + columns - 1) / columns * options.Cell);
    SetUpStudio(options, camera);
    int cell = 0;
    for (const std::string& address : addresses) {
        const Ref<SceneObject> object = Place(address);
        // Frames run before measuring, so the box fits the object as it then stands.
        RunFrames(options.Frames);
        const Bounds bounds = BoundsOf(*object);
        const float distance = glm::length(bounds.Size) * 1.7f / options.Zoom;
        // The clip planes scale with the distance, so tiny and huge models both fit between them:
        // 10 units away gives 0.5 to 40.
        camera.NearClip = distance / 20;
        camera.FarClip = distance * 4;
        for (const float yaw : options.Yaws) {
            camera.Object().SetRotation(Euler({options.Pitch, yaw, 0}));
            camera.Object().SetPosition(bounds.Center - camera.Object().Forward() * distance);
            // Cells fill row by row, with the angles of one address side by side: cell 5 of 4
            // columns goes to column 1, row 1.
            Paste(display.Capture(), sheet, cell % columns, cell / columns, options.Cell);
            ++cell;
        }
        Report(address);
        DestroyImmediate(object);
    }
    return sheet;
}

} // namespace

int main(int argc, char** argv) try {
    // Resolves the running executable, so the default package is found beside it from any working
    // directory.
    Options options{.Package = std::filesystem::canonical("/proc/self/exe").parent_path() / "package"};
    CLI::App line("Draws cooked models and templates into a picture, for whoever makes them.");
    line.add_option("picture", options.Output, "The PNG file to write")->required();
    line.add_option("addresses", options.Addresses, "ADDRESS, FOLDER/ (all its models) or MODEL- (all its variants)")
        ->required();
    line.add_option("--package", options.Package, "The cooked package");
    line.add_option("--look", options.Look, "The look to draw in, such as looks/Harbor");
    line.add_option("--yaw", options.Yaws, "Angles to look from: 0 looks along +z, 180 at a figure's face")
        ->delimiter(',');
    line.add_option("--pitch", options.Pitch, "Degrees to look down");
    line.add_option("--zoom", options.Zoom, "Above 1 goes closer");
    line.add_option("--cell", options.Cell, "The side of each picture on the sheet")->check(CLI::Range(16, 4096));
    line.add_option("--frames", options.Frames, "Frames to run first, for particles and animation");
    line.add_option("--clips", options.Clips, "Clips to show on the first model, a strip for each")->delimiter(',');
    line.add_option("--eye", options.Eye, "X,Y,Z,YAW: one scene from there; an address may end in @X,Y,Z")
        ->delimiter(',')
        ->expected(4);
    // Returns from main on a bad command line or a request for help, before the engine starts.
    CLI11_PARSE(line, argc, argv);

    // Declared before the display so that it is destroyed after it.
    const Runtime runtime;
    startup::RegisterContentTypes();
    PerGame<Application>().PackageFolder = options.Package;
    PerGame<Assets>().Files.Mount(std::filesystem::path(options.Package) / "content");
    const auto display = Display::OpenOffscreen();
    Camera& camera = *SceneObject::Create("Camera")->AddComponent<Camera>();
    // Holds for scenes and strips; the sheet sets its own range for each model.
    camera.FarClip = 320;
    if (!options.Look.empty()) {
        const auto look = PerGame<Assets>().Load<run::GlobalShaderConfig>(options.Look);
        look->Values.UpdateShaderProperties(*SceneObject::Create("Sun")->AddComponent<DirectionalLight>());
    }
    // Clips win over an eye position if both are given; with neither, the sheet is drawn.
    const auto draw = !options.Clips.empty() ? DrawStrips : options.Eye.empty() ? DrawSheet : DrawScene;
    draw(options, *display, camera).SavePng(options.Output);
    return 0;
} catch (const std::exception& error) {
    fmt::print(stderr, "kestrel-view: {}\n", error.what());
    return 1;
}
