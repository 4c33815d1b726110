/*
 * Checks how a CameraBrain picks among virtual cameras and moves its output camera between them.
 * The fixture's cameras stand at known places along x, so the x that Advance returns shows both
 * which cameras are live and how far a blend has gone.
 */
#include "engine/camera/CameraBrain.h"
#include "engine/render/Camera.h"
#include "support/TestRuntime.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

/// Moves its camera one unit along x.
class Nudge : public CameraStageComponent {
public:
    [[nodiscard]] CameraStage Stage() const override { return CameraStage::Body; }
    void MutateCameraState(CameraState& state, float) override { state.PositionCorrection.x += 1; }
};

/// Three cameras, at x = 0, 10 and 20; only the first is active.
class Brain : public testing::Test {
protected:
    Brain() {
        Rig->Output = SceneObject::Create("Output")->AddComponent<Camera>();
        Rig->DefaultBlend = 1;
        for (const char* name : {"Low", "Middle", "High"}) {
            const Ref<SceneObject> object = SceneObject::Create(name, Rig->Object());
            // The size is read before the push below, which gives 0, 10 and 20, and it is empty
            // for the first camera alone.
            object->SetLocalPosition({10 * Cameras.size(), 0, 0});
            object->SetActive(Cameras.empty());
            Cameras.push_back(object->AddComponent<VirtualCamera>());
        }
        // Makes the first camera live before a test begins, so that later changes blend away from
        // it.
        Advance(0);
    }
    Vec3 Advance(float seconds) {
        Rig->ManualUpdate(seconds);
        return Rig->Output->Object().Position();
    }

    // Declared first, so it exists before the scene objects below are created and outlives them.
    TestRuntime Game;
    Ref<CameraBrain> Rig = SceneObject::Create("Rig")->AddComponent<CameraBrain>();
    std::vector<Ref<VirtualCamera>> Cameras;
};

TEST_F(Brain, ItBlendsToTheHighestPriorityAndAmongEqualsToTheLatest) {
    Cameras[1]->Object().SetActive(true);
    EXPECT_EQ(Advance(0.5f).x, 5);
    EXPECT_EQ(Advance(0.5f).x, 10);

    // This camera is activated last, yet its lower priority keeps it from taking over.
    Cameras[2]->Priority = -1;
    Cameras[2]->Object().SetActive(true);
    EXPECT_EQ(Advance(2).x, 10);

    // A time of 0 for blends away from "Middle" replaces the default of one second, so the view
    // cuts to "Low" at once.
    Rig->Blends = {{.From = "Middle", .Time = 0}};
    Cameras[1]->Object().SetActive(false);
    EXPECT_EQ(Advance(0).x, 0);
}

TEST_F(Brain, AnInterruptedBlendNeitherJumpsNorFallsBehindMovingCameras) {
    Cameras[1]->Object().SetActive(true);
    Advance(0.5f);
    Cameras[2]->Object().SetActive(true);
    // The cameras are children of the rig and move with it. The new blend must start from the live
    // mix of the old one, at x = 5, and not from a stored position, which would leave z at 0.
    Rig->Object().SetPosition({0, 0, 100});
    EXPECT_EQ(Advance(0), Vec3(5, 0, 100));
    EXPECT_EQ(Advance(1).x, 20);
    EXPECT_EQ(Rig->LiveCameras().size(), 1);
}

TEST_F(Brain, OverridesShowInactiveCamerasUntilTheyAreReleased) {
    // Passing -1 asks for a new override, and the empty camera stands for what is already live: a
    // quarter of the way from 0 to 20 is 5.
    const int id = Rig->SetCameraOverride(-1, {}, Cameras[2], 0.25f);
    EXPECT_EQ(Advance(0).x, 5);
    // Passing the id again changes the same override: halfway from 10 to 20 is 15.
    EXPECT_EQ(Rig->SetCameraOverride(id, Cameras[1], Cameras[2], 0.5f), id);
    EXPECT_EQ(Advance(0).x, 15);
    Rig->ReleaseCameraOverride(id);
    EXPECT_EQ(Advance(0).x, 0);
}

TEST_F(Brain, StagesAddedToACameraOrTakenFromItCountFromTheNextUpdate) {
    const Ref<Nudge> nudge = Cameras[0]->Object().AddComponent<Nudge>();
    EXPECT_EQ(Advance(0).x, 1);
    Cameras[0]->Object().AddComponent<Nudge>();
    EXPECT_EQ(Advance(0).x, 2);
    DestroyImmediate(nudge);
    Game.Step();
    EXPECT_EQ(Advance(0).x, 1);
}

} // namespace
} // namespace kestrel
