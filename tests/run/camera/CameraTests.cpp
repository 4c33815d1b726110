/*
 * Checks the camera arithmetic on its own, then a whole rig driven by events. The first tests call
 * `KestrelFollowCamera` and `KeepWidth` directly with time steps of their choice. `Cameras` builds
 * a rig from JSON, starts the transition and manager systems on it, and reads the outcome as the
 * main camera's position through `Eye`. A frame there lasts 0.125 s, so the rig's 0.25 s blend is
 * half done after one frame and complete after two.
 */
#include "engine/base/Application.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Camera.h"
#include "run/PresentationFixture.h"
#include "run/camera/CameraBehaviours.h"
#include "run/camera/CameraSystems.h"
#include "run/camera/KestrelCameraShake.h"
#include "run/camera/KestrelFollowCamera.h"
#include "ui/library/UILayoutComponents.h"

namespace kestrel::run {
namespace {

TEST(FollowCamera, ItSettlesWhereTheRulesForLanesAndHeightSay) {
    // Sideways the anchor covers 85 % of the rider's distance from the centre lane: 0.85 × 4.6 =
    // 3.91 from lane 0. At 6 the centre has moved to lane 1, at x = 3, which gives 3 + 0.85 × 3 =
    // 5.55. In height a grounded or falling rider is followed in full, but an airborne one only
    // beyond 3.5 above the anchor: 8 − 3.5 = 4.5, while a jump to 3 leaves it at 0.
    const struct {
        std::string_view what;
        Vec3 rider;
        bool grounded;
        Vec3 anchor;
        int lane;
    } cases[] = {
        {"85 % of the way across", {3, 0, 7}, true, {2.55f, 0, 7}, 0},
        {"a lane and a half out", {4.6f, 0, 0}, true, {3.91f, 0, 0}, 0},
        {"two lanes out", {6, 0, 0}, true, {5.55f, 0, 0}, 1},
        {"up on a roof", {0, 4, 0}, true, {0, 4, 0}, 0},
        {"level through a jump", {0, 3, 0}, false, {0, 0, 0}, 0},
        {"dragged up by a launch", {0, 8, 0}, false, {0, 4.5f, 0}, 0},
        {"falling below", {0, -2, 0}, false, {0, -2, 0}, 0},
    };
    const KestrelFollowCamera camera;
    for (const auto& [what, rider, grounded, anchor, lane] : cases) {
        KestrelFollowCamera::CameraData data;
        // One step of 60 s lets the motion come to rest, and the fresh data starts each case from
        // height 0, which the airborne rows rely on. An offset of 5 up and 5 back is what makes
        // the pitch 45 degrees.
        camera.CalculateCameraValues(data, {0, 5, -5}, {}, rider, grounded, 60, {}, false, 3.5f);
        EXPECT_LT(glm::distance(data.CameraPosition, anchor + Vec3(0, 5, -5)), 1e-4) << what << ": " << data.ToString();
        EXPECT_EQ(data.CenterLane, lane) << what;
        EXPECT_NEAR(EulerAngles(data.CameraRotation).x, 45, 1e-3) << what;
    }
}

TEST(FollowCamera, ItsPathDoesNotDependOnTheFrameRate) {
    const auto afterASixth = [](int rate) {
        KestrelFollowCamera::CameraData data;
        // Both rates divide evenly by 6, so 5 frames at 30 and 24 frames at 144 cover exactly the
        // same time. A rate that does not divide would compare different moments.
        for (int frame = 0; frame < rate / 6; ++frame) {
            KestrelFollowCamera().CalculateCameraValues(data, {}, {}, {3, 4, 0}, true, 1.0f / rate, {}, false, 3.5f);
        }
        return data.CameraPosition;
    };
    EXPECT_LT(glm::distance(afterASixth(30), afterASixth(144)), 1e-4);
}

TEST(KeepWidth, ANarrowerScreenSeesAsFarToTheSides) {
    // Gives half the width seen at distance 1. The casts matter: in whole numbers, width over
    // height would be 0 on an upright screen.
    const auto across = [](float fieldOfView, glm::ivec2 screen) {
        return std::tan(glm::radians(fieldOfView / 2)) * static_cast<float>(screen.x) / static_cast<float>(screen.y);
    };
    // The dividing line is 9:16. 540x960 matches it and 768x1024 is wider, so both keep 56
    // degrees. The two tall screens have a ratio of 0.45 and need about 67.2 degrees, because tan
    // 28° × 0.5625 / 0.45 is about 0.665.
    const struct {
        glm::ivec2 screen;
        bool widened;
    } cases[] = {{{540, 960}, false}, {{768, 1024}, false}, {{1080, 2400}, true}, {{720, 1600}, true}};
    for (const auto& [screen, widened] : cases) {
        const TestRuntime game;
        PerGame<Application>().ScreenSize = screen;
        CameraState state;
        state.FieldOfView = 56;
        KeepWidth().MutateCameraState(state, 0);
        if (widened) {
            EXPECT_NEAR(across(state.FieldOfView, screen), across(56, {9, 16}), 1e-5) << screen.x << "x" << screen.y;
        } else {
            EXPECT_EQ(state.FieldOfView, 56) << screen.x << "x" << screen.y;
        }
    }
}

TEST(FollowCamera, ARampAheadLiftsItWhileTheRiderIsInTheAir) {
    // The second pass differs in the layer alone, which shows that the lift comes from
    // `Layers::Ramp` and not from just any collider in the way.
    for (const int layer : {Layers::Ramp, Layers::Obstacle}) {
        const TestRuntime game;
        const Ref<SceneObject> slope = SceneObject::Create("Slope");
        slope->SetLayer(layer);
        // With the size below, the box reaches from 0 to 4 in height and its near face stands at z
        // = 3.75.
        slope->SetPosition({0, 2, 4.25f});
        slope->AddComponent<BoxCollider>([](BoxCollider& box) { box.Size = {3, 4, 1}; });
        KestrelFollowCamera camera;
        camera.TargetPosition = {0, 1, 0};
        CameraState state;
        camera.MutateCameraState(state, 60);
        // The ray meets it 2 up, at half its length: an eighth of that height.
        EXPECT_NEAR(state.RawPosition.y, layer == Layers::Ramp ? 0.25f : 0, 1e-3);
    }
}

class Cameras : public PresentationFixture {
protected:
    Cameras() {
        // The two virtual cameras sit 5 and 9 behind the rider, so the z of `Eye` tells which one
        // is live, or how far a blend between them has come.
        AddFile("Rig.template.json",
                R"({"components": {"CameraBrain": {"Output": "#Main", "DefaultBlend": 0.25}}, "children": [
            {"name": "Main", "components": {"Camera": {}, "ConvertToEntity": {},
                                            "CameraComponentProvider": {"Camera": "#", "Tag": "Camera.Main"}}},
            {"active": false, "components": {"VirtualCamera": {}, "VirtualCameraSettings": {"Tag": "Camera.InRun"},
                "KestrelFollowCamera": {"PositionOffset": [0, 0, -5]},
                "KestrelCameraShake": {"NoiseDatas": [
                    {"Tag": "Camera.Shake_Stomp", "DurationY": 0.5, "AnimationCurveNoiseProfile": {"YPosition": [[0, 0], [1, 4]]}},
                    {"Tag": "Camera.Shake_Stumble", "DurationX": 0.3, "DurationY": 1, "ScaleNoiseCurve": 1,
                     "PerlinNoiseProfile": {"Position": [{"Amplitude": 1, "Frequency": 3}]}}]}}},
            {"active": false, "components": {"VirtualCamera": {"Priority": 1}, "VirtualCameraSettings": {"Tag": "Camera.Stumble"},
                "KestrelFollowCamera": {"PositionOffset": [0, 0, -9]},
                "CameraRigAdjustExtension": {"PositionAdjustment": [0, 0.25, 0]}}}]})");
        // Two keys appear twice: `Run` has two cameras and `Ramp` two distances. The tests expect
        // the later entry to hold, so the view starts on Camera.InRun at z = -5, and ramps are
        // culled at 50 while pickups stay at 100.
        const auto config = Read<CameraReferenceConfig>(R"({"VirtualCameraBrain": "Rig",
            "DefaultStateCameras": [{"StateId": "Run", "CameraTag": "Camera.Stumble"}, {"StateId": "Run", "CameraTag": "Camera.InRun"}],
            "CullingDistances": [{"Layer": ["Pickup", "Ramp"], "CullingDistance": 100}, {"Layer": ["Ramp"], "CullingDistance": 50}]})");
        World.Add(World.NewEntity(), CameraTargetComponent{Rider, true});
        Start({std::make_shared<CameraTriggerTransitionSystem>(GameState::Run, config, true),
               std::make_shared<CameraManagerSystem>(config)});
        Next();
    }
    Vec3 Eye() { return FindMainCamera(World)->Object().Position(); }
    // `Next` would clear the event before a system saw it, so this resets, pushes and then runs
    // the frame itself.
    void Send(auto event) {
        Shared.Events.ResetAll();
        Shared.Events.Push(event);
        Frame();
    }

    Ref<SceneObject> Rider = SceneObject::Create("Rider");
};

TEST_F(Cameras, ACameraThatComesInStartsAtTheRiderAndGoesOutAgain) {
    EXPECT_EQ(FindMainCamera(World)->LayerCullDistances[Layers::Pickup], 100);
    EXPECT_EQ(FindMainCamera(World)->LayerCullDistances[Layers::Ramp], 50);
    // The rider moves far away while the stumble camera is idle. If that camera came in from its
    // old place, the blend would end up nowhere near the rider.
    Rider->SetPosition({0, 4, 500});
    Next(100);
    Send(CameraTransitionInEvent{DataTags::Camera::Stumble});
    // Halfway between 5 and 9 behind is 7, hence 500 − 7 = 493. Four times 0.25 lifts the stumble
    // camera to 5 over a rider at 4, and half of that rise gives 4.5.
    EXPECT_LT(glm::distance(Eye(), Vec3(0, 4.5f, 493)), 1e-3) << "halfway, with the adjustment of four stages";
    Send(CameraTransitionOutEvent{DataTags::Camera::Stumble});
    // With the frame in `Send` this is 0.375 s, past the end of the 0.25 s blend.
    Next(2);
    EXPECT_LT(glm::distance(Eye(), Vec3(0, 4, 495)), 1e-3);
}

TEST_F(Cameras, ShakesLastForTheirTimeAxisByAxis) {
    Send(CameraShakeEvent{DataTags::Camera::Shake_EpicShake});
    EXPECT_EQ(Eye(), Vec3(0, 0, -5)) << "an unknown shake";

    // After one frame the 0.5 s shake is a quarter through, where the curve from 0 to 4 stands at
    // 1. Three more frames bring it to its end.
    Send(CameraShakeEvent{DataTags::Camera::Shake_Stomp});
    EXPECT_EQ(Eye().y, 1);
    Next(3);
    EXPECT_EQ(Eye().y, 0);

    // X lasts 0.3 s and Y a full second. X still moves at 0.125 s; at 0.375 s only Y does; after
    // eight frames, exactly 1 s, the component must be gone as well.
    Send(CameraShakeEvent{DataTags::Camera::Shake_Stumble});
    EXPECT_NE(Eye().x, 0);
    Next(2);
    EXPECT_EQ(Eye().x, 0);
    EXPECT_NE(Eye().y, 0);
    Next(5);
    EXPECT_TRUE(World.Filter<CameraShakeComponent>().Empty());
}

TEST_F(Cameras, TheWorldIsNotDrawnBehindAFullScreen) {
    PerGame<TypeRegistry>().AddAs<ui::UIScreen>("PlainScreen");
    AddFile("Screen.template.json", R"({"components": {"PlainScreen": {"isFullScreen": true}}})");
    const Entity screen = Screens.NewEntity();
    Screens.Add(screen, ui::UIScreenInstance<>{LoadTemplate("Screen")->GetComponent<ui::UIScreen>()});
    Screens.Add<ui::UIScreenActivated>(screen);
    Next();
    EXPECT_FALSE(FindMainCamera(World)->Enabled());
    // The screen instance stays on its entity; swapping the activated mark for the deactivated one
    // is enough to bring the camera back.
    Screens.Del<ui::UIScreenActivated>(screen);
    Screens.Add<ui::UIScreenDeactivated>(screen);
    Next();
    EXPECT_TRUE(FindMainCamera(World)->Enabled());
}

} // namespace
} // namespace kestrel::run
