/*
 * Draws small scenes on an offscreen display and judges them by the pixels read back and by the
 * draw counts of the frame. The Drawing fixture holds a game, a display and a camera; a test
 * places squares, changes shader globals, quality or the overlay, and then captures. A capture
 * draws a frame anew, and the statistics in RenderWorld speak of the latest one, so the order of
 * captures and count checks matters. What a test puts on the overlay shows as long as it holds the
 * Subscription. The tests of QualitySettings do without the fixture and run games one after
 * another on one data folder.
 */
#include "engine/assets/Assets.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/base/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/gl/FrameDrawer.h"
#include "engine/render/gl/SceneShader.h"
#include "support/TestRuntime.h"

#include <gmock/gmock.h>

namespace kestrel::engine {
namespace {

// The screen is 64 pixels square. With the fixture's view of 90 degrees a distance d shows 2d
// units across it, so at 8 a unit takes 4 pixels and the square of side 2 takes 8.
constexpr int Side = 64;
// Colours are mostly compared exactly. That works because squares of the Glow finish show their
// vertex colour as it is, whereas a matte one is lit.
constexpr glm::ivec3 Red{255, 0, 0};
constexpr glm::ivec3 Green{0, 255, 0};
constexpr glm::ivec3 Black{0, 0, 0};

/// A red square of side 2 that looks along -z, moved by one joint.
std::shared_ptr<Mesh> Square(SurfaceFinish finish = SurfaceFinish::Glow) {
    // Both triangles run clockwise as seen from -z. The order of the corners matters: a surface is
    // drawn from its front alone, so reversed indices would make the square vanish for a camera
    // that looks along +z.
    MeshData data{.OpaqueIndices = {0, 1, 2, 0, 2, 3}, .Joints = {{.Name = "Root"}}};
    for (const Vec3 corner : {Vec3(-1, -1, 0), Vec3(-1, 1, 0), Vec3(1, 1, 0), Vec3(1, -1, 0)}) {
        data.Vertices.push_back({corner, -axis::Forward, {255, 0, 0, 255}, finish});
    }
    return std::make_shared<Mesh>(data);
}

class Drawing : public testing::Test {
protected:
    // Runs after the members below are made, so the display is already open when the screen gets
    // its size. A colour clear keeps the sky's triangles and draws out of the statistics.
    Drawing() {
        PerGame<Application>().ScreenSize = {Side, Side};
        Eye->FieldOfView = 90;
        Eye->Clear = CameraClear::Color;
    }

    // Without a mesh of its own an object takes the fixture's shared square, and such copies can
    // go into one draw. A test that counts on separate draws has to pass a mesh for each. The
    // reference stays usable after the local Ref is gone, until the object is destroyed.
    SceneObject& Place(Vec3 position, std::shared_ptr<Mesh> mesh = {}) {
        const Ref<SceneObject> object = SceneObject::Create("Square");
        object->SetPosition(position);
        object->AddComponent<MeshRenderer>()->Mesh = mesh ? std::move(mesh) : _square;
        return *object;
    }

    /// Draws a frame and gives the pixel that many from the bottom left.
    glm::ivec3 PixelAt(int x, int y) {
        // Each call draws a whole new frame, which replaces the statistics and may be served from
        // what the last frame kept. The bitmap's rows count from the top, so y 0 is row 63.
        const Bitmap picture = Screen->Capture();
        const std::uint8_t* pixel = picture.At(x, picture.Height - 1 - y);
        return {pixel[0], pixel[1], pixel[2]};
    }

    // Projects with the camera as it stands now. For a camera with a target texture the point is
    // one of the texture's, so it fits the screen only where both have the same size.
    glm::ivec3 PixelOver(Vec3 point) {
        const Vec3 onScreen = Eye->WorldToScreenPoint(point);
        return PixelAt(FloorToInt(onScreen.x), FloorToInt(onScreen.y));
    }

    // The state is captured by value because the handler runs at later frames, but its image is a
    // bare pointer: the texture must outlive the subscription. Dropping the returned Subscription
    // takes the quad away. The overlay's y counts from the bottom and v from the image's top,
    // hence v 1 at y 0.
    static Subscription CoverScreen(const DrawState2D& state) {
        return PerGame<RenderWorld>().Overlay.Subscribe([state](DrawList2D& list) {
            const Vertex2D corners[] = {
                {{0, 0}, {0, 1}}, {{0, Side}, {0, 0}}, {{Side, Side}, {1, 0}}, {{Side, 0}, {1, 1}}};
            list.AddQuads(state, corners);
        });
    }

    // The game is made before the display and the camera, and goes after them, since members are
    // destroyed in reverse.
    TestRuntime Game;
    std::unique_ptr<Display> Screen = Display::OpenOffscreen();
    Ref<Camera> Eye = SceneObject::Create("Camera")->AddComponent<Camera>();

private:
    std::shared_ptr<Mesh> _square = Square();
};

TEST_F(Drawing, ThingsAppearWhereTheCameraSaysAlsoFarFromTheOrigin) {
    for (const float z : {0.0f, 50000.0f}) {
        Eye->Object().SetPosition({0, 0, z});
        Eye->Object().SetRotation(Euler({5, 10, 0}));
        const Vec3 spot{4, 3, z + 8};
        SceneObject& square = Place(spot);
        // The camera is pitched and turned, so this holds only if drawing and WorldToScreenPoint
        // agree on the view, at the origin as at 50,000, where floats are about 0.004 apart. The
        // empty spot on the other side shows that red does not simply fill the screen.
        EXPECT_EQ(PixelOver(spot), Red);
        EXPECT_EQ(PixelOver({-4, 3, z + 8}), Black);
        EXPECT_LT(glm::distance(Eye->ScreenToWorldPoint(Eye->WorldToScreenPoint(spot)), spot), 0.01f);

        // A negative scale reverses the winding of the triangles, so the renderer has to make up
        // for it or the square would count as seen from behind.
        square.SetLocalScale({-1, 1, 1});
        EXPECT_EQ(PixelOver(spot), Red) << "mirrored";
        square.SetRotation(Euler({0, 180, 0}));
        EXPECT_EQ(PixelOver(spot), Black) << "from behind";
        DestroyImmediate(square);
    }
}

TEST_F(Drawing, CopiesShareOneDrawAndWhatIsOutOfViewCostsNothing) {
    // These twenty make the 40 triangles of the one draw. Of the five that follow, each is left
    // out for a reason of its own: behind the camera, beside the view, inactive, on a masked
    // layer, and at 30 on a layer that is cut off at 20.
    for (int i = 0; i < 20; ++i) {
        Place({0, 0, 5 + i});
    }
    Place({0, 0, -5});
    Place({50, 0, 5});
    Place({0, 0, 5}).SetActive(false);
    Place({0, 0, 5}).SetLayer(Layers::Preview);
    Place({0, 0, 30}).SetLayer(Layers::Pickup);
    Eye->CullingMask = ~LayerMask::Of(Layers::Preview);
    Eye->LayerCullDistances[Layers::Pickup] = 20;
    Screen->Draw();
    EXPECT_EQ(PerGame<RenderWorld>().Statistics.Triangles, 40);
    EXPECT_EQ(PerGame<RenderWorld>().Statistics.Draws, 1);
}

TEST_F(Drawing, WhatTheFogHidesInTheSkyIsNotDrawn) {
    ShaderGlobals& globals = PerGame<ShaderGlobals>();
    globals.SetFloat("_FogIntensity", 1);
    globals.SetFloat("_FogOuterScale", 2);
    globals.SetFloat("_FogOuterOffset", -1); // All fog from 170 m on.
    // Far enough that the square at 400 is not lost to the far clip, which would look the same in
    // the count.
    Eye->FarClip = 1000;
    const auto trianglesDrawn = [&] {
        Screen->Draw();
        return PerGame<RenderWorld>().Statistics.Triangles;
    };
    Eye->Clear = CameraClear::Sky;
    // Counted while the scene is still empty, so that the sky's own triangles can be taken off the
    // later counts.
    const int sky = trianglesDrawn();
    Place({0, 0, 150});
    Place({0, 0, 169});
    Place({0, 0, 171});
    Place({0, 0, 400});
    const struct {
        CameraClear Clear;
        float FogShare;
        float Intensity;
        // How many of the four squares are drawn. Two stand before 170 and two beyond; the far
        // pair may be dropped only if it would come out in exactly the colour of the sky behind
        // it.
        int Squares;
    } cases[] = {
        {CameraClear::Sky, 1, 1, 2},
        {CameraClear::Color, 1, 1, 4}, // Fog hides only what stands in front of the sky.
        {CameraClear::Sky, 0.5f, 1, 4},
        {CameraClear::Sky, 1, 0.9f, 4},
        {CameraClear::Sky, 1, 1.5f, 4}, // Overshoots the sky's colour.
    };
    for (const auto& [clear, share, intensity, squares] : cases) {
        Eye->Clear = clear;
        globals.SetFloat("_FogIntensity", intensity);
        // The share is set on each renderer's own material, so the squares do not depend on a
        // shared one that would carry a value into other objects.
        for (Renderer* renderer : PerGame<RenderWorld>().Renderers()) {
            renderer->OwnMaterial().Fog = share;
        }
        EXPECT_EQ(trianglesDrawn() - (clear == CameraClear::Sky ? sky : 0), squares * 2)
            << static_cast<int>(clear) << " " << share << " " << intensity;
    }
}

TEST_F(Drawing, TheSkyBoxIsDrawnAfterTheSolidSceneAndBeforeTheSkyBehindIt) {
    // A green wall almost at the sky, as a sky box's clouds are, behind a red square.
    MeshData wall{.OpaqueIndices = {0, 1, 2, 0, 2, 3}, .Joints = {{.Name = "Root"}}};
    // At a distance of 99 the view reaches 99 to each side, so a wall out to 200 fills the screen
    // with room to spare.
    for (const Vec3 corner : {Vec3(-200, -200, 99), Vec3(-200, 200, 99), Vec3(200, 200, 99), Vec3(200, -200, 99)}) {
        wall.Vertices.push_back({corner, -axis::Forward, {0, 255, 0, 255}, SurfaceFinish::Glow});
    }
    auto box = std::make_shared<Material>();
    box->Mesh = std::make_shared<Mesh>(wall);
    // Without fog and bend the wall keeps its pure green and its place, which the exact comparison
    // below needs.
    box->Fog = 0;
    box->Bend = 0;
    PerGame<ShaderGlobals>().SkyBox = box;
    Eye->Clear = CameraClear::Sky;
    Eye->FarClip = 1000;
    Place({0, 0, 4});

    RenderQueue queue;
    queue.Gather(PerGame<RenderWorld>(), *Eye, true);
    std::vector<std::pair<RenderQueue::Pass, bool>> order;
    for (const RenderQueue::Draw& draw : queue.Draws()) {
        // Marks the box by its mesh, as the box and the sky behind it share one pass and could not
        // be told apart by the pass alone.
        order.emplace_back(draw.Pass, draw.Mesh == box->Mesh.get());
    }
    using enum RenderQueue::Pass;
    EXPECT_THAT(order, testing::ElementsAre(std::pair(Opaque, false), std::pair(Sky, true), std::pair(Sky, false)))
        << "the depth test skips what the square hides of the box, and what the box hides of the sky";
    // At 4 the square covers 16 pixels in the middle, 24 to 40, so the corner pixel shows what is
    // behind it.
    EXPECT_EQ(PixelAt(Side / 2, Side / 2), Red);
    EXPECT_EQ(PixelAt(1, 1), Green);
}

TEST_F(Drawing, BelowItsGradientTheSkyIsTheFarFogsColourWithoutBeingDrawn) {
    ShaderGlobals& globals = PerGame<ShaderGlobals>();
    globals.SetColor("FogColor", {0.2f, 0.4f, 0.6f});
    globals.SetColor("_SkyColor", {0, 1, 0});
    globals.SetFloat("_SkyGradientOffset2", 0.3f); // From level to 17 degrees up.
    Eye->Clear = CameraClear::Sky;
    // A positive pitch looks down. With 45 degrees to each side of the middle, -50 sees from 5
    // degrees above the level upwards, 20 sees from 65 below to 25 above, and 60 sees nothing
    // above the level.
    const auto skyTriangles = [&](float pitch) {
        Eye->Object().SetRotation(Euler({pitch, 0, 0}));
        Screen->Draw();
        return PerGame<RenderWorld>().Statistics.Triangles;
    };
    const int lookingUp = skyTriangles(-50);
    EXPECT_LT(skyTriangles(20), lookingUp * 3 / 4) << "what lies below the level is left out";
    // The fog's shares of 255: 0.2 is 51, 0.4 is 102 and 0.6 is 153. The cleared background has to
    // meet this colour exactly, or an edge would show where the sky's triangles begin.
    EXPECT_EQ(PixelAt(1, 1), glm::ivec3(51, 102, 153));
    EXPECT_EQ(PixelAt(Side - 2, Side - 2), Green);
    EXPECT_EQ(skyTriangles(60), 0);
    EXPECT_EQ(PixelAt(Side / 2, Side / 2), glm::ivec3(51, 102, 153));
}

TEST_F(Drawing, WhatTheBendBringsIntoViewIsDrawn) {
    Eye->FieldOfView = 5;
    // Half of a 5 degree view is about 4.8 units at this distance, and the square spans 11 to 13,
    // well above it. Culling by the unbent position would drop it even when the bend brings it to
    // the middle.
    Place({0, 12, 110});
    EXPECT_EQ(PixelAt(Side / 2, Side / 2), Black);
    PerGame<ShaderGlobals>().SetFloat("_BendIntensity", 1);
    EXPECT_EQ(PixelAt(Side / 2, Side / 2), Red);
}

TEST_F(Drawing, GlobalValuesChangeThePicture) {
    Place({0, 0, 4}, Square(SurfaceFinish::Matte));
    ShaderGlobals& globals = PerGame<ShaderGlobals>();
    globals.SetColor("FogColor", {0, 1, 0});
    globals.SetColor("_SkyColor", {0, 1, 0});
    // Lets the fog cover the square even at a distance of 4, once its intensity is 1. With fog and
    // sky in one green, the result does not depend on how the two are mixed.
    globals.SetFloat("_FogOuterOffset", 1);
    // Saves all globals, changes one, draws and puts them back, so that each check differs from
    // the plain picture in a single value. The pixel has to be read before the values are
    // restored.
    const auto with = [&](ShaderProperty property, float value) {
        const ShaderGlobals before = globals;
        globals.SetFloat(property, value);
        const glm::ivec3 pixel = PixelOver({0, -0.5f, 4});
        globals = before;
        return pixel;
    };
    const glm::ivec3 plain = with("Darken", 1);
    EXPECT_NEAR(with("Darken", 0.5f).x, plain.x / 2, 2);
    EXPECT_LT(with("_NightIntensity", 1).x, plain.x * 0.6);
    const glm::ivec3 grey = with("_Saturation", -1);
    // A vector filled with the red channel equals the pixel only if all three channels are the
    // same.
    EXPECT_EQ(grey, glm::ivec3(grey.x));
    EXPECT_EQ(with("_FogIntensity", 1), Green);
}

TEST_F(Drawing, MetalAndCharactersKeepTheirLightBesideMatteSurfaces) {
    // Side by side, in the order of the queue: each draw takes the shader that its surface needs, and its material,
    // also where the material stays the same. Grey, so that no channel is lit beyond white.
    const auto grey = std::make_shared<Material>();
    grey->Color = {0.5f, 0.5f, 0.5f};
    // A copy, so that the flag for characters does not reach the squares that use the grey
    // material itself.
    const std::shared_ptr<Material> character = grey->Copy();
    character->Values.SetFloat("_IsPlayer", 1);
    const std::shared_ptr<Mesh> matte = Square(SurfaceFinish::Matte);
    Place({-2.5f, 0, 4}, matte).GetComponent<MeshRenderer>()->SetMaterial(grey);
    // The hundredths in z set the order without a visible difference in size. That order puts a
    // change of shader between draws that keep their material, and then a change of material.
    Place({0, 0, 4.01f}, Square(SurfaceFinish::Metal)).GetComponent<MeshRenderer>()->SetMaterial(grey);
    Place({2.5f, 0, 4.02f}, matte).GetComponent<MeshRenderer>()->SetMaterial(character);
    // Below them one model of both, its metal first.
    MeshData both = Square(SurfaceFinish::Metal)->Data();
    for (const MeshVertex& vertex : matte->Data().Vertices) {
        both.Vertices.push_back({vertex.Position + Vec3(-2.5f, 0, 0), vertex.Normal, vertex.Rgba, vertex.Finish});
    }
    // The four matte vertices come after the metal's four, so the square's indices 0, 1, 2, 0, 2,
    // 3 are shifted by 4. The metal has to stay first for the model to start with the shiny part.
    both.OpaqueIndices.insert(both.OpaqueIndices.end(), {4, 5, 6, 4, 6, 7});
    Place({0, -2.5f, 4}, std::make_shared<Mesh>(both)).GetComponent<MeshRenderer>()->SetMaterial(grey);
    const Bitmap picture = Screen->Capture();
    // Reads from the one picture captured above instead of drawing for each point, so that the
    // colours compared are from the same frame.
    const auto at = [&](float x, float y = 0) {
        const Vec3 onScreen = Eye->WorldToScreenPoint({x, y + 0.5f, 4});
        const std::uint8_t* pixel = picture.At(FloorToInt(onScreen.x), picture.Height - 1 - FloorToInt(onScreen.y));
        return glm::ivec3(pixel[0], pixel[1], pixel[2]);
    };
    const glm::ivec3 plain = at(-2.5f);
    for (const float x : {-2.5f, 0.0f, 2.5f}) {
        // Keeps the comparisons below honest: a surface that was not drawn at all, and so is
        // black, would also differ from the matte one.
        EXPECT_GT(at(x).x, 40) << "in its material's colour, at " << x;
    }
    // Drawn as matte, either would have exactly the colour of the first.
    EXPECT_GT(glm::distance(Vec3(at(0)), Vec3(plain)), 10) << "metal takes a reflection";
    EXPECT_NE(at(2.5f), plain) << "a character takes its own light";
    EXPECT_EQ(at(-2.5f, -2.5f), plain) << "the matte part of a model that also shines";
    EXPECT_GT(glm::distance(Vec3(at(0, -2.5f)), Vec3(plain)), 10) << "its metal part";
}

TEST_F(Drawing, AFigureFollowsItsBones) {
    const Ref<SceneObject> figure = SceneObject::Create("Figure");
    figure->SetPosition({0, 0, 8});
    figure->AddComponent<SkinnedMeshRenderer>([](SkinnedMeshRenderer& renderer) { renderer.Mesh = Square(); });
    EXPECT_EQ(PixelOver({0, 0.5f, 8}), Red);
    // Find reaches the object that stands for the mesh's joint, by the joint's name. The figure
    // itself stays where it is, so the square can move only through its bone.
    figure->Find("Root")->SetLocalPosition({4, 2, 0});
    EXPECT_EQ(PixelOver({0, 0.5f, 8}), Black);
    EXPECT_EQ(PixelOver({4, 2, 8}), Red);
}

TEST_F(Drawing, AFigureFarOffIsDrawnInItsFarVersionOnlyWhenThatHasTheSameJoints) {
    MeshData data{.OpaqueIndices = {0, 1, 2, 0, 2, 3}, .Joints = {{.Name = "Root"}}};
    for (const Vec3 corner : {Vec3(-1, -1, 0), Vec3(-1, 1, 0), Vec3(1, 1, 0), Vec3(1, -1, 0)}) {
        data.Vertices.push_back({corner, -axis::Forward, {0, 255, 0, 255}, SurfaceFinish::Glow});
    }
    const Ref<SceneObject> figure = SceneObject::Create("Figure");
    const Ref<SkinnedMeshRenderer> renderer = figure->AddComponent<SkinnedMeshRenderer>([&](SkinnedMeshRenderer& r) {
        r.Mesh = Square();
        r.FarMesh = std::make_shared<Mesh>(data);
        r.FarShare = 0.2f;
    });
    // Two units high under a view of 90 degrees: a fifth of the view's height at a distance of 5.
    for (const auto& [distance, colour] : {std::pair{4.0f, Red}, {6.0f, Green}, {20.0f, Green}}) {
        // The square's share of the view's height is 2 / 2d: at 4 it is 0.25 and the near mesh is
        // drawn, at 6 it is 0.17 and at 20 it is 0.05, both under the share of 0.2.
        figure->SetPosition({0, 0, distance});
        EXPECT_EQ(PixelOver({0, 0, distance}), colour) << distance;
    }
    renderer->FarShare = 0;
    EXPECT_EQ(PixelOver({0, 0, 20}), Red) << "without a share the figure is always whole";
    renderer->FarShare = 0.2f;
    // The far mesh is the same green square, so the extra joint is the one thing that can make the
    // renderer go back to the red one.
    data.Joints.push_back({.Name = "Other"});
    renderer->FarMesh = std::make_shared<Mesh>(data);
    EXPECT_EQ(PixelOver({0, 0, 20}), Red) << "a far version on other joints";
}

TEST_F(Drawing, AFigureCastsASoftEllipseAlongItsAnchorThatFadesAsItRises) {
    // On white, a shadow can be read as what is missing from 255. The camera looks straight down,
    // where the figure's upright square is seen edge-on and does not cover its own shadow.
    Eye->Background = Color::White;
    Eye->Object().SetPosition({0, 10, 0});
    Eye->Object().SetRotation(Euler({90, 0, 0}));
    const Ref<SceneObject> figure = SceneObject::Create("Figure");
    const Ref<SkinnedMeshRenderer> renderer =
        figure->AddComponent<SkinnedMeshRenderer>([](SkinnedMeshRenderer& renderer) { renderer.Mesh = Square(); });
    const Ref<SceneObject> anchor = figure->Find("Root");
    renderer->ShadowAnchors = {anchor};
    // Reaches from the middle: 0.5 across the anchor and 1.5 along it. Hence 1.2 along z is still
    // dark and 0.8 along x is not.
    renderer->AnchorShadowSizes = {{0.5f, 1.5f}};
    const auto darkness = [&](Vec3 at) { return 255 - PixelOver(at).x; };

    // Long along the anchor's z, narrow across it, darkest in the middle.
    EXPECT_GT(darkness({0, 0, 0.3f}), 60);
    EXPECT_GT(darkness({0, 0, 0.3f}), darkness({0, 0, 1.2f}));
    EXPECT_GT(darkness({0, 0, 1.2f}), 15);
    EXPECT_EQ(darkness({0.8f, 0, 0.3f}), 0);
    // A quarter turn about the upright axis swaps the two reaches, so the points that were dark
    // and clear change places.
    anchor->SetLocalRotation(Euler({0, 90, 0}));
    EXPECT_GT(darkness({1.2f, 0, 0}), 15);
    EXPECT_EQ(darkness({0, 0, 1.2f}), 0);

    // Measured again here because the anchor has turned since the first check, and the fading is
    // judged against this value.
    const int standing = darkness({0, 0, 0.3f});
    anchor->SetLocalPosition({0, 1.5f, 0});
    EXPECT_LT(darkness({0, 0, 0.3f}), standing * 0.7f) << "half-way up";
    anchor->SetLocalPosition({0, 3.5f, 0});
    EXPECT_EQ(darkness({0, 0, 0.3f}), 0) << "high above";

    // A studio has no ground: only a floor of its own takes shadows.
    anchor->SetLocalPosition(Vec3(0));
    // The texture has the screen's size, so the points that PixelOver projects still fall on the
    // right pixels.
    Eye->TargetTexture = std::make_shared<RenderTexture>(Side, Side);
    const Subscription shown = CoverScreen({.Image = Eye->TargetTexture.get()});
    EXPECT_EQ(darkness({0, 0, 0.3f}), 0);
    Eye->Floor = 0;
    EXPECT_GT(darkness({0, 0, 0.3f}), 60);
}

TEST_F(Drawing, ARenderTextureShowsUprightInTheOverlay) {
    // At 8 a unit is 4 pixels, so the centre lies at 32 + 16 = 48 both ways. A picture turned
    // upside down would have it at 48, 16, the place that the second check finds black.
    Place({4, 4, 8});
    Eye->TargetTexture = std::make_shared<RenderTexture>(2048, 2048);
    const Subscription shown = CoverScreen({.Image = Eye->TargetTexture.get()});
    EXPECT_EQ(PixelAt(48, 48), Red);
    EXPECT_EQ(PixelAt(48, 16), Black);
}

TEST_F(Drawing, ACameraOfATextureDrawsOnlyWhileTheTextureIsShownAndItsPictureChanges) {
    SceneObject& square = Place({0, 0, 8});
    Eye->TargetTexture = std::make_shared<RenderTexture>(Side, Side);
    // A reference to the live statistics, not a copy, so the same name gives the counts of
    // whichever frame was drawn last.
    const FrameStatistics& drawn = PerGame<RenderWorld>().Statistics;
    EXPECT_EQ(PixelAt(Side / 2, Side / 2), Black);
    EXPECT_EQ(drawn.Draws, 0) << "nothing shows the texture";
    const Subscription shown = CoverScreen({.Image = Eye->TargetTexture.get()});
    // The square's draw, when the picture is drawn, and the overlay's.
    const struct {
        float X;
        int Draws;
    } frames[] = {{0, 2}, {0, 1}, {3, 2}, {3, 1}};
    // The second frame of each pair changes nothing, so the texture keeps its picture and the
    // overlay's draw is the one left.
    for (const auto& [x, draws] : frames) {
        square.SetPosition({x, 0, 8});
        const Vec3 onScreen = Eye->WorldToScreenPoint({x, 0, 8});
        // For x 3 this is where the square stood before, which the new picture must have cleared.
        // It is 12 pixels off, three times the square's half width, so the two points cannot both
        // lie on it.
        const Vec3 elsewhere = Eye->WorldToScreenPoint({x - 3, 0, 8});
        const Bitmap picture = Screen->Capture();
        const auto red = [&](Vec3 point) {
            return picture.At(FloorToInt(point.x), picture.Height - 1 - FloorToInt(point.y))[0] == 255;
        };
        EXPECT_TRUE(red(onScreen)) << x;
        EXPECT_FALSE(red(elsewhere)) << x;
        EXPECT_EQ(drawn.Draws, draws) << x;
    }
}

TEST_F(Drawing, AStudioDrawsWithTheWorldsFogAndBendOnlyWhenItTakesTheLook) {
    // A matte square in a green fog, and one that only the bend brings into view.
    Place({-3, 3, 8}, Square(SurfaceFinish::Matte));
    Place({0, 12, 110});
    ShaderGlobals& globals = PerGame<ShaderGlobals>();
    globals.SetColor("FogColor", {0, 1, 0});
    globals.SetColor("_SkyColor", {0, 1, 0});
    globals.SetFloat("_FogOuterOffset", 1);
    globals.SetFloat("_FogIntensity", 1);
    globals.SetFloat("_BendIntensity", 1);
    Eye->TargetTexture = std::make_shared<RenderTexture>(Side, Side);
    const Subscription shown = CoverScreen({.Image = Eye->TargetTexture.get()});
    const Vec3 fogged = Eye->WorldToScreenPoint({-3, 3, 8});
    for (const bool takesLook : {false, true}) {
        Eye->TakesLook = takesLook;
        // Compares the two truths: green is expected with the look and must not appear without it.
        EXPECT_EQ(PixelAt(FloorToInt(fogged.x), FloorToInt(fogged.y)) == Green, takesLook);
        EXPECT_EQ(Eye->DrawsWithLook(), takesLook);
    }
    // With the fog off the far square can show its own red, so the bend is judged alone. The
    // narrow view leaves the square out unless it is bent down.
    globals.SetFloat("_FogIntensity", 0);
    Eye->FieldOfView = 5;
    for (const bool takesLook : {false, true}) {
        Eye->TakesLook = takesLook;
        EXPECT_EQ(PixelAt(Side / 2, Side / 2) == Red, takesLook) << "bent into view";
    }
}

TEST_F(Drawing, ABrokenPictureOrModelIsNamedWhenItIsReadOrFirstDecoded) {
    RegisterRenderTypes(PerGame<TypeRegistry>());
    Assets& assets = PerGame<Assets>();
    assets.Files.Add("a/Junk.png", "not a picture");
    assets.Files.Add("a/Junk.glb", "glTF, then nothing");
    // Cut after 40 bytes. A PNG's signature and header take the first 33, so the file still passes
    // for a picture when it is loaded and breaks only when its pixels are decoded.
    assets.Files.Add("a/Torn.png", Bitmap(4, 4).EncodePng().substr(0, 40));
    EXPECT_THAT([&] { (void)assets.Load<Texture>("a/Junk"); },
                testing::ThrowsMessage<ContentException>(testing::StartsWith("a/Junk.png: the picture is no PNG")));
    EXPECT_THAT([&] { (void)assets.Load<Mesh>("a/Junk"); },
                testing::ThrowsMessage<ContentException>(testing::StartsWith("a/Junk.glb: ")));
    // Must not throw: the damage is to be met at the first call of Pixels, and the message there
    // still has to name the file.
    const auto torn = assets.Load<Texture>("a/Torn");
    EXPECT_THAT([&] { (void)torn->Pixels(); },
                testing::ThrowsMessage<ContentException>(testing::StartsWith("a/Torn.png: ")));
}

TEST_F(Drawing, TheOverlayClipsFollowsWritesAndGreysOnASecondDevice) {
    Bitmap dot(1, 1);
    dot.Pixels = {255, 0, 0, 255};
    const auto texture = Texture::FromPng(dot.EncodePng(), "Dot.png");
    // The clip spans the rows 0 to 19 from the bottom, so row 19 is the last one painted and row
    // 20 the first left alone. The single pixel is stretched over the whole quad.
    Subscription shown = CoverScreen({.Image = texture.get(), .Clip = ClipRect{{0, 0}, {Side, 20}}});
    EXPECT_EQ(PixelAt(5, 19), Red);
    EXPECT_EQ(PixelAt(5, 20), Black);
    dot.Pixels = {0, 255, 0, 255};
    // The texture has been drawn by now, so the write has to reach the copy that the device holds
    // as well as the pixels in memory.
    texture->Write(0, 0, dot);
    EXPECT_EQ(PixelAt(5, 5), Green);

    // The first display goes before the second opens. The texture outlives it and has to be
    // brought to the new device.
    Screen.reset();
    Screen = Display::OpenOffscreen();
    shown = CoverScreen({.Image = texture.get(), .Mode = DrawMode2D::Grayscale});
    EXPECT_EQ(PixelAt(5, 5), glm::ivec3(76));
}

TEST_F(Drawing, AnAtlasThatGrowsDownwardsKeepsWhatItHeld) {
    // Tall enough that the device first holds only the rows down to the first picture.
    constexpr int Rows = 1024;
    // Puts the first picture in the rows 192 to 255, so that it ends exactly at a height of 256.
    // The second picture, in the last 64 of 1024 rows, then makes the device's copy grow.
    constexpr int First = 256 - Side;
    const auto page = Texture::Blank(Side, Rows);
    const auto square = [](glm::ivec3 rgb) {
        Bitmap bitmap(Side, Side);
        for (std::size_t at = 0; at < bitmap.Pixels.size(); at += 4) {
            std::ranges::copy(std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(rgb.r),
                                                          static_cast<std::uint8_t>(rgb.g),
                                                          static_cast<std::uint8_t>(rgb.b), 255},
                              &bitmap.Pixels[at]);
        }
        return bitmap;
    };
    // The left half of the screen shows the first picture's rows, the right half the page's last.
    const Subscription shown = PerGame<RenderWorld>().Overlay.Subscribe([&](DrawList2D& list) {
        constexpr float Half = Side / 2.0f;
        // Row 224 of 1024, the middle of the first picture. Both ends of a quad carry the same v,
        // so each half of the screen shows a single row. Bottom is row 1020, inside the second
        // picture.
        constexpr float Top = (First + Side / 2.0f) / Rows;
        constexpr float Bottom = (Rows - 4.0f) / Rows;
        const Vertex2D corners[] = {{{0, 0}, {0, Top}},          {{0, Side}, {0, Top}},    {{Half, Side}, {1, Top}},
                                    {{Half, 0}, {1, Top}},       {{Half, 0}, {0, Bottom}}, {{Half, Side}, {0, Bottom}},
                                    {{Side, Side}, {1, Bottom}}, {{Side, 0}, {1, Bottom}}};
        list.AddQuads({.Image = page.get()}, corners);
    });
    page->Write(0, First, square(Red));
    EXPECT_EQ(PixelAt(5, 5), Red);

    page->Write(0, Rows - Side, square(Green));
    // The red rows are not written again, so they show only if growing carried them over.
    EXPECT_EQ(PixelAt(5, 5), Red);
    EXPECT_EQ(PixelAt(Side - 5, 5), Green);
}

TEST_F(Drawing, TheWorldIsNotDrawnBehindWhatHidesAllOfTheScreen) {
    Place({0, 0, 8});
    // One column short of the full width, then the full width: a single uncovered column is enough
    // for the world to be needed.
    for (const float reach : {Side - 1.0f, float{Side}}) {
        const Subscription curtain = PerGame<RenderWorld>().Overlay.Subscribe(
            [reach](DrawList2D& list) { list.NoteOpaque({{0, 0}, {reach, Side}}); });
        // NoteOpaque only declares the area and paints nothing. Black therefore means that the
        // world was skipped, not that something was drawn over it.
        EXPECT_EQ(PixelOver({0, 0, 8}), reach < Side ? Red : Black) << reach;
        EXPECT_EQ(PerGame<RenderWorld>().Statistics.Draws, reach < Side ? 1 : 0) << reach;
    }
}

TEST_F(Drawing, NeitherTheOverlayNorATextureThatItShowsIsDrawnUnderWhatHidesAllOfTheScreen) {
    Place({0, 0, 8});
    Eye->TargetTexture = std::make_shared<RenderTexture>(Side, Side);
    const Subscription shown = CoverScreen({.Image = Eye->TargetTexture.get()});
    for (const float reach : {Side - 1.0f, float{Side}}) {
        const Subscription curtain = PerGame<RenderWorld>().Overlay.Subscribe([reach](DrawList2D& list) {
            const Vertex2D corners[] = {{{0, 0}}, {{0, Side}}, {{reach, Side}}, {{reach, 0}}};
            // Here the curtain is painted as well as declared. It was subscribed after the
            // texture's quad and so lies above it.
            list.AddQuads({}, corners);
            list.NoteOpaque({{0, 0}, {reach, Side}});
        });
        const glm::ivec3 white{255, 255, 255};
        // The colour is the same for both widths, so only the count tells whether what lies
        // beneath was left out. With the full width even the camera that fills the texture has
        // nothing to do.
        EXPECT_EQ(PixelAt(Side / 2, Side / 2), white) << reach;
        // The square's draw, the texture's and the curtain's.
        EXPECT_EQ(PerGame<RenderWorld>().Statistics.Draws, reach < Side ? 3 : 1) << reach;
    }
}

TEST_F(Drawing, TheWorldBehindAVeilIsDrawnOnceAndStandsStillUntilTheVeilLifts) {
    SceneObject& square = Place({0, 0, 8});
    {
        // The veil lasts as long as this block, and the drawing after it is the first without it.
        // Nothing is painted by the veil here, so the pixels show the kept world itself.
        const Subscription veil =
            PerGame<RenderWorld>().Overlay.Subscribe([](DrawList2D& list) { list.NoteVeil({{0, 0}, {Side, Side}}); });
        EXPECT_EQ(PixelOver({0, 0, 8}), Red);
        EXPECT_EQ(PerGame<RenderWorld>().Statistics.Draws, 1);
        // Moves the square out of view. If the world were drawn again, the middle would be black.
        square.SetPosition({100, 0, 8});
        EXPECT_EQ(PixelOver({0, 0, 8}), Red) << "the picture from when the veil closed";
        EXPECT_EQ(PerGame<RenderWorld>().Statistics.Draws, 0);
        PerGame<Application>().ScreenSize = {Side / 2, Side / 2};
        EXPECT_EQ(PixelAt(Side / 4, Side / 4), Black) << "drawn anew at another size";
        // Put back before the veil lifts, so that the checks after the block project and read at
        // the full size again.
        PerGame<Application>().ScreenSize = {Side, Side};
    }
    EXPECT_EQ(PixelOver({0, 0, 8}), Black);
    square.SetPosition({0, 0, 8});
    EXPECT_EQ(PixelOver({0, 0, 8}), Red);
}

TEST_F(Drawing, AStillCameraDrawsAgainOnlyWhereItsPictureChangedAndAsADrawingOfTheWholeWould) {
    // Sets the level instead of leaving the one fitted to the device, so that the counts are the
    // same on any machine.
    PerGame<QualitySettings>().SetLevel(0);
    // Each of its own mesh, so that each has a draw of its own; turned, so that the pass over the pixels smooths their
    // edges.
    SceneObject& left = Place({-3, 0, 8}, Square());
    SceneObject& right = Place({3, 0, 8}, Square());
    for (SceneObject* square : {&left, &right}) {
        square->SetRotation(Euler({0, 0, 30}));
    }
    const FrameStatistics& drawn = PerGame<RenderWorld>().Statistics;
    // Lets the picture settle: the first frame has nothing to keep. The pixel is of no interest,
    // PixelAt just draws a frame.
    for (int frame = 0; frame < 3; ++frame) {
        PixelAt(0, 0);
    }
    EXPECT_EQ(drawn.Draws, 2);
    // Draws counts what the picture is made of and KeptDraws how many of those were taken over
    // from the last one, so in a still frame the two are equal.
    EXPECT_EQ(drawn.KeptDraws, 2) << "nothing changed";
    right.SetPosition({3, 1, 8});
    const Bitmap partly = Screen->Capture();
    EXPECT_EQ(drawn.KeptDraws, 1) << "the left square lies away from what changed";
    // Moved away and back, the camera draws the whole picture.
    Eye->Object().SetPosition({0, 0, 1});
    PixelAt(0, 0);
    Eye->Object().SetPosition({0, 0, 0});
    const Bitmap whole = Screen->Capture();
    EXPECT_EQ(drawn.KeptDraws, 0);
    EXPECT_EQ(partly.Pixels, whole.Pixels);
    EXPECT_EQ(PixelOver({3, 1, 8}), Red);
}

TEST_F(Drawing, AStillCamerasSceneKeepsWhatStandsStillAndDrawsOverItOnlyWhatMoves) {
    PerGame<QualitySettings>().SetLevel(0);
    // A wall, a square that moves in front of it, and a see-through square over the wall where the other passes, which
    // must blend over it in its order.
    MeshData glass{.TranslucentIndices = {0, 1, 2, 0, 2, 3}, .Joints = {{.Name = "Root"}}};
    for (const Vec3 corner : {Vec3(-1, -1, 0), Vec3(-1, 1, 0), Vec3(1, 1, 0), Vec3(1, -1, 0)}) {
        glass.Vertices.push_back({corner, -axis::Forward, {0, 255, 0, 128}, SurfaceFinish::Glow});
    }
    // Four times the size at 12, the wall reaches 4 to each side and stays behind the moving
    // square along all of its way.
    Place({0, 0, 12}, Square()).SetLocalScale(Vec3(4));
    SceneObject& moving = Place({-2, 0, 8}, Square());
    moving.SetRotation(Euler({0, 0, 30}));
    Place({-1.5f, 0, 6}, std::make_shared<Mesh>(glass)).SetLocalScale(Vec3(0.5f));
    const FrameStatistics& drawn = PerGame<RenderWorld>().Statistics;
    Bitmap partly;
    // A run of frames rather than one step, so that errors left behind by a partial drawing would
    // add up in the last picture. The square goes from x -2 to 0.75.
    for (int frame = 0; frame < 12; ++frame) {
        moving.SetPosition({-2 + 0.25f * static_cast<float>(frame), 0, 8});
        partly = Screen->Capture();
    }
    EXPECT_EQ(drawn.KeptDraws, 1) << "the wall, kept behind what moves";
    // Away and back again forces a whole drawing, the measure for the picture put together from
    // kept and new parts.
    Eye->Object().SetPosition({0, 0, 1});
    PixelAt(0, 0);
    Eye->Object().SetPosition({0, 0, 0});
    const Bitmap whole = Screen->Capture();
    EXPECT_EQ(drawn.KeptDraws, 0);
    EXPECT_EQ(partly.Pixels, whole.Pixels);
}

/// A bar 12 pixels wide from `left`, whose colour changes with where it stands.
void AddSlidingBar(DrawList2D& list, float left) {
    // The red share follows the position, for example 20 / 64 = 0.31, so pixels left over from an
    // earlier frame differ in colour from those of the bar as it is now.
    const std::uint32_t paint = PackColor(Color(left / Side, 0, 1));
    const Vertex2D sliding[] = {
        {{left, 10}, {}, paint}, {{left, 20}, {}, paint}, {{left + 12, 20}, {}, paint}, {{left + 12, 10}, {}, paint}};
    list.AddQuads({}, sliding);
}

TEST_F(Drawing, TheUIOverAStillPictureIsDrawnAgainWhereItChangedAsADrawingOfTheWholeWould) {
    PerGame<QualitySettings>().SetLevel(0);
    Place({0, 0, 8});
    // A bar that slides and changes colour under a half see-through one that stands still.
    float left = 0;
    const Subscription shown = PerGame<RenderWorld>().Overlay.Subscribe([&](DrawList2D& list) {
        // Reads the variable at each frame, as the handler holds it by reference. A test sets it
        // before it captures.
        AddSlidingBar(list, left);
        // A draw of its own, clipped, which reaches over the bar's way but not all of the screen's height.
        const std::uint32_t veil = PackColor(Color(0, 0.5f, 0, 0.5f));
        const Vertex2D still[] = {{{20, 5}, {}, veil}, {{20, 25}, {}, veil}, {{30, 25}, {}, veil}, {{30, 5}, {}, veil}};
        // The clip is as large as the screen and cuts nothing off. It only makes the state differ
        // from the bar's, so the two are not joined in one draw.
        list.AddQuads({.Clip = ClipRect{{0, 0}, {Side, Side}}}, still);
    });
    // A screen of our own keeps the UI as composed; a window's picture is composed apart and copied across. The
    // offscreen driver stands in for a display.
    const char* const driver = std::getenv("SDL_VIDEODRIVER");
    // Copied, because the pointer from getenv may no longer hold the old value once setenv has
    // changed the variable.
    const std::string driverBefore = driver ? driver : "";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    for (const bool window : {false, true}) {
        // The old display goes before the next opens. After that the kept pictures start from
        // nothing for each kind of screen.
        Screen.reset();
        Screen = window ? Display::OpenWindow("Drawing", {Side, Side}, {}) : Display::OpenOffscreen();
        ASSERT_EQ(PerGame<Application>().ScreenSize, glm::ivec2(Side)) << window;
        Bitmap partly;
        for (int frame = 0; frame < 6; ++frame) {
            left = 4.0f * static_cast<float>(frame);
            partly = Screen->Capture();
        }
        // The bar, last at 20 to 32, shows beyond the veil.
        const std::uint8_t* bar = partly.At(31, partly.Height - 15);
        // Column 31 is the bar's last but one and lies past the veil, which ends at 30; the row is
        // 14 from the bottom, within the bar's 10 to 20. Green 0 and blue 255 are thus the bar's
        // own colour.
        EXPECT_THAT((std::array{bar[1], bar[2]}), testing::ElementsAre(0, 255)) << window;
        Eye->Object().SetPosition({0, 0, 1});
        PixelAt(0, 0);
        Eye->Object().SetPosition({0, 0, 0});
        EXPECT_EQ(partly.Pixels, Screen->Capture().Pixels) << window;
    }
    // A variable that was not set has to be removed again, as an empty value is not the same as
    // none.
    if (driver) {
        setenv("SDL_VIDEODRIVER", driverBefore.c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
}

TEST_F(Drawing, AHurriedFramePutsTheUIOverBlackAsAKeptFrameWould) {
    // Nothing of the world shows: the UI stands over black, a bar that slides under a half see-through one.
    float left = 0;
    const Subscription shown = PerGame<RenderWorld>().Overlay.Subscribe([&](DrawList2D& list) {
        AddSlidingBar(list, left);
        const std::uint32_t veil = PackColor(Color(0, 0.5f, 0, 0.5f));
        const Vertex2D still[] = {
            {{20, 0}, {}, veil}, {{20, Side}, {}, veil}, {{30, Side}, {}, veil}, {{30, 0}, {}, veil}};
        list.AddQuads({}, still);
    });
    Eye->Object().SetActive(false);
    // A drawer of its own beside the display's. Both draw the same overlay, so the fixture's
    // screen can serve as the measure.
    FrameDrawer drawer(false);
    // In and out of hurry, as the start's frames and those after it come.
    const bool hurried[] = {true, true, false, false, true, false};
    for (std::size_t frame = 0; frame < std::size(hurried); ++frame) {
        left = 4.0f * static_cast<float>(frame);
        drawer.Draw({Side, Side}, hurried[frame]);
        // Has to be read before the display captures: Read is static and takes the picture that
        // was drawn last.
        const Bitmap picture = FrameDrawer::Read({Side, Side});
        EXPECT_EQ(picture.Pixels, Screen->Capture().Pixels) << frame;
    }
}

TEST_F(Drawing, EveryLevelSmoothsEdgesAndKeepsFlatColourExact) {
    // Turned, so that its edges cross the pixels at a slant.
    Place({0, 0, 4}).SetRotation(Euler({0, 0, 30}));
    // Counts pixels that are neither background nor square. The margin of 8 at either end lets
    // small rounding pass as flat colour.
    const auto inBetween = [&] {
        const Bitmap picture = Screen->Capture();
        int count = 0;
        for (std::size_t at = 0; at < picture.Pixels.size(); at += 4) {
            const int red = picture.Pixels[at];
            count += red > 8 && red < 247 ? 1 : 0;
        }
        return count;
    };
    QualitySettings& quality = PerGame<QualitySettings>();
    // Checked before a pipeline or level is set, as this is the level that opening the display has
    // chosen.
    EXPECT_EQ(quality.Level(), IsSoftwareRenderer(Screen->Graphics().Name) ? 0 : 1) << "fitted to the device";
    auto rough = std::make_shared<RenderPipeline>();
    rough->SmoothEdges = false;
    quality.SetPipeline(rough);
    EXPECT_EQ(inBetween(), 0) << "without smoothing, every pixel is the square's or the background's";
    for (const int level : {0, 1}) {
        quality.SetLevel(level);
        // At 4 the square's sides are 16 pixels long, 64 in all, so the limit of 32 asks for a
        // blended pixel on about every second one along the edge.
        EXPECT_GT(inBetween(), Side / 2) << quality.Names()[level];
        // Smoothing must leave the inside of a surface alone: the middle stays exactly red and the
        // far corner exactly black.
        EXPECT_EQ(PixelOver({0, 0, 4}), Red) << quality.Names()[level];
        EXPECT_EQ(PixelAt(1, 1), Black) << quality.Names()[level];
    }
}

TEST_F(Drawing, ThePerformanceLevelSmoothsTheEdgesOfWhatIsSeenThroughAsOfWhatIsSolid) {
    // Half see-through over a black background, and turned so that its edges cross the pixels at a slant.
    MeshData data{.TranslucentIndices = {0, 1, 2, 0, 2, 3}, .Joints = {{.Name = "Root"}}};
    for (const Vec3 corner : {Vec3(-1, -1, 0), Vec3(-1, 1, 0), Vec3(1, 1, 0), Vec3(1, -1, 0)}) {
        data.Vertices.push_back({corner, -axis::Forward, {255, 0, 0, 128}, SurfaceFinish::Glow});
    }
    Place({0, 0, 4}, std::make_shared<Mesh>(data)).SetRotation(Euler({0, 0, 30}));
    PerGame<QualitySettings>().SetLevel(0);
    const Bitmap picture = Screen->Capture();
    int inBetween = 0;
    for (std::size_t at = 0; at < picture.Pixels.size(); at += 4) {
        const int red = picture.Pixels[at];
        // Half see-through red over black is about 128 inside, so the upper limit is 120 here;
        // with 247 the whole inside would count as an edge.
        inBetween += red > 8 && red < 120 ? 1 : 0;
    }
    EXPECT_GT(inBetween, Side / 2);
    EXPECT_NEAR(PixelOver({0, 0, 4}).x, 128, 1);
}

TEST_F(Drawing, WhatFirstBlendsInAPictureThatCarriesItsBrightnessFindsItsProgramsMade) {
    PerGame<QualitySettings>().SetLevel(0);
    Place({0, 0, 5});
    Screen->Draw();
    EXPECT_GT(PerGame<RenderWorld>().Statistics.ProgramsMade, 0) << "the scene's own, the first frame";
    // The programs for what blends over such a picture are made ahead, one a frame.
    for (int frame = 0; frame < SceneShader::Variants; ++frame) {
        Screen->Draw();
    }
    MeshData seeThrough{.TranslucentIndices = {0, 1, 2, 0, 2, 3}, .Joints = {{.Name = "Root"}}};
    for (const Vec3 corner : {Vec3(-1, -1, 0), Vec3(-1, 1, 0), Vec3(1, 1, 0), Vec3(1, -1, 0)}) {
        seeThrough.Vertices.push_back({corner, -axis::Forward, {0, 255, 0, 128}, SurfaceFinish::Metal});
    }
    const auto character = std::make_shared<Material>();
    character->Values.SetFloat("_IsPlayer", 1);
    Place({0, 0, 4}, std::make_shared<Mesh>(seeThrough));
    // Metal, and then metal with a character's material: two surfaces that the scene has not shown
    // so far, both blended over the solid square.
    Place({0.5f, 0, 3}, std::make_shared<Mesh>(seeThrough)).GetComponent<MeshRenderer>()->SetMaterial(character);
    Screen->Draw();
    // Makes sure that both new squares were really drawn. Had they been culled, finding no new
    // programs would prove nothing.
    EXPECT_EQ(PerGame<RenderWorld>().Statistics.Draws, 3);
    EXPECT_EQ(PerGame<RenderWorld>().Statistics.ProgramsMade, 0);
}

TEST(QualitySettings, ASoftwareDeviceStartsAtPerformanceUntilTheLevelIsChosen) {
    EXPECT_TRUE(IsSoftwareRenderer("llvmpipe (LLVM 15.0.6, 256 bits)"));
    // This name speaks of LLVM too, so that word alone must not decide that a device draws in
    // software.
    EXPECT_FALSE(IsSoftwareRenderer("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)"));
    // Shared by the three games below. Each ends with its block before the next starts, so a later
    // game can know of an earlier one only through this folder.
    const TempFolder data;
    {
        const TestRuntime fresh(data.Path());
        QualitySettings& quality = PerGame<QualitySettings>();
        quality.FitDevice(false);
        EXPECT_EQ(quality.Level(), 1);
        quality.FitDevice(true);
        EXPECT_EQ(quality.Level(), 0);
        // The two pipelines smooth in different ways: the performance level has the edge filter
        // and leaves SmoothEdges off.
        EXPECT_TRUE(quality.Pipeline()->EdgeFilter);
        EXPECT_FALSE(quality.Pipeline()->SmoothEdges);
    }
    {
        const TestRuntime again(data.Path());
        // The game before ended at a fitted level of 0. Had that been stored as a choice, this fit
        // could not give 1.
        PerGame<QualitySettings>().FitDevice(false);
        EXPECT_EQ(PerGame<QualitySettings>().Level(), 1) << "what was fitted to one device is not kept";
        // The level is 1 already, yet setting it must be recorded as a choice. A shortcut that
        // returns when nothing changes would break the last check.
        PerGame<QualitySettings>().SetLevel(1);
    }
    const TestRuntime chosen(data.Path());
    // A software device would be fitted to 0, so a level of 1 can come only from the stored
    // choice.
    PerGame<QualitySettings>().FitDevice(true);
    EXPECT_EQ(PerGame<QualitySettings>().Level(), 1) << "the player's choice stands";
}

TEST(QualitySettings, TheLevelOutlivesTheGame) {
    const TempFolder data;
    {
        const TestRuntime first(data.Path());
        // The level that a new game begins with smooths its edges, so the opposite answer in the
        // second game shows that the stored level also brought its pipeline, not just its number.
        EXPECT_TRUE(PerGame<QualitySettings>().Pipeline()->SmoothEdges);
        PerGame<QualitySettings>().SetLevel(0);
    }
    const TestRuntime second(data.Path());
    EXPECT_EQ(PerGame<QualitySettings>().Level(), 0);
    EXPECT_FALSE(PerGame<QualitySettings>().Pipeline()->SmoothEdges);
}

} // namespace
} // namespace kestrel::engine
