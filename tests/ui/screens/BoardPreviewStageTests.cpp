#include "support/TestRuntime.h"
#include "ui/screens/preview/BoardPreviewStage.h"

#include <gtest/gtest.h>

namespace kestrel::ui {
namespace {

/// A stage showing a bare board, with the shipped tuning: a second's rest, then 0.6 s to turn back.
class BoardStage : public testing::Test {
protected:
    void Show(bool canRotate = true) {
        _stage = SceneObject::Create("Stage")->AddComponent<BoardPreviewStage>([&](BoardPreviewStage& stage) {
            stage.CanRotateWhenDragging = canRotate;
            stage.TimeBeforeResetRotation = 1;
            stage.TimeToResetRotation = 0.6f;
        });
        _stage->DisplayBoardTemplate(SceneObject::Create("Deck"));
    }
    /// About the up axis; negative the other way.
    [[nodiscard]] float Turned() const {
        const Quat rotation = _stage->Pedestal()->LocalRotation();
        return glm::degrees(glm::angle(rotation)) * (glm::axis(rotation).y < 0 ? -1.0f : 1.0f);
    }
    void Seconds(float seconds) { _runtime.Step(RoundToInt(seconds * 60)); }

    TestRuntime _runtime;
    Ref<BoardPreviewStage> _stage;
};

TEST_F(BoardStage, ADragSpinsTheBoardUntilTheSpinDiesAndAfterARestItTurnsBack) {
    for (const float drag : {100.0f, -100.0f}) {
        Show();
        _stage->ApplyHorizontalVelocity(drag);
        _runtime.Step();
        // 100 keeps 0.015 to the power of 1/60 of itself, and turns the board a tenth of that in degrees.
        EXPECT_NEAR(Turned(), drag * 0.0932f, 0.01f);
        // 100 falls below 1 after 1.1 s, and stops there.
        Seconds(1.0f);
        EXPECT_NE(_stage->Velocity(), 0);
        Seconds(0.15f);
        EXPECT_EQ(_stage->Velocity(), 0);
        const float rested = Turned();
        EXPECT_GT(std::abs(rested), 40);
        EXPECT_FALSE(_stage->IsTurningBack());

        Seconds(1.05f);
        EXPECT_TRUE(_stage->IsTurningBack());
        Seconds(0.65f);
        EXPECT_FALSE(_stage->IsTurningBack());
        EXPECT_NEAR(Turned(), 0, 0.01f);
    }
}

TEST_F(BoardStage, ADragDuringTheTurnBackSpinsTheBoardOnceItIsBack) {
    Show();
    _stage->ApplyHorizontalVelocity(100);
    Seconds(2.2f);
    ASSERT_TRUE(_stage->IsTurningBack());
    _stage->ApplyHorizontalVelocity(100);
    Seconds(0.7f);
    EXPECT_FALSE(_stage->IsTurningBack());
    EXPECT_GT(std::abs(Turned()), 5) << "the drag's spin waited for the turn back to end";
}

TEST_F(BoardStage, WithoutRotationADragOnlyStopsTheBoardAndABoardAtRestNeverTurnsBack) {
    Show(false);
    _stage->ApplyHorizontalVelocity(100);
    EXPECT_EQ(_stage->Velocity(), 0);
    for (int frame = 0; frame < 240; ++frame) {
        _runtime.Step();
        ASSERT_FALSE(_stage->IsTurningBack()) << frame;
    }
    EXPECT_NEAR(Turned(), 0, 0.01f);
}

} // namespace
} // namespace kestrel::ui
