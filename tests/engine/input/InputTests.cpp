/*
 * Checks how mouse, key and text events become touches, key presses and typed text. The tests feed
 * Input with SDL events or its Script methods, then step the game, and read what that one frame
 * holds. Input is shared by the steps of a test, so the order of events and steps decides which
 * frame sees what. Most checks look at the phases of the first finger, which the mouse and the
 * gestures made from keys both drive.
 */
#include "engine/input/Input.h"

#include "engine/base/Application.h"
#include "engine/base/Exception.h"
#include "support/TestRuntime.h"

#include <SDL_events.h>

#include <cstring>

namespace kestrel {
namespace {

using enum TouchPhase;
using testing::ElementsAre;

class InputTest : public testing::Test {
protected:
    // Motion and button events keep their coordinates in different members of the SDL union, so
    // the type decides which is filled. A type other than motion is filled in as the left button.
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event event{.type = type};
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        input.HandleEvent(event);
    }

    // Steps one frame before it reads, so what was fed since the last step shows up here. Calling
    // it twice looks at two different frames.
    std::vector<TouchPhase> NextPhases() {
        game.Step();
        std::vector<TouchPhase> phases;
        std::ranges::transform(input.FirstFingerSamples(), std::back_inserter(phases), &Touch::Phase);
        return phases;
    }

    // Must stay above the input, since members are built in this order and PerGame needs a running
    // game.
    TestRuntime game;
    Input& input = PerGame<Input>();
};

TEST_F(InputTest, TheMouseIsTheFirstFingerWhileItsButtonIsDown) {
    Mouse(SDL_MOUSEMOTION, 5, 5);
    EXPECT_THAT(NextPhases(), ElementsAre());
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 60);
    EXPECT_THAT(NextPhases(), ElementsAre(Began));
    // SDL counts y down from the top and touches count it up from the bottom: 960 - 60 = 900. For
    // the same reason the later move from 60 to 40 gives a Delta of +20.
    EXPECT_EQ(input.Touches()[0].Position, Vec2(100, 900));
    game.Step();
    EXPECT_EQ(input.Touches()[0].Phase, Stationary);
    Mouse(SDL_MOUSEMOTION, 110, 40);
    Mouse(SDL_MOUSEBUTTONUP, 110, 40);
    // The move and the release fall in one frame, and neither is lost: the frame has a sample for
    // each.
    EXPECT_THAT(NextPhases(), ElementsAre(Moved, Ended));
    EXPECT_EQ(input.Samples()[0].Delta, Vec2(10, 20));
    game.Step();
    EXPECT_TRUE(input.Touches().empty());
}

TEST_F(InputTest, AKeyIsAWholeGestureInTheFrameOfItsPress) {
    const struct {
        const char* key;
        Vec2 direction;
    } cases[] = {{"Left", {-1, 0}}, {"D", {1, 0}}, {"w", {0, 1}}, {"Down", {0, -1}}, {"Space", {0, 0}}};
    for (const auto& [key, direction] : cases) {
        input.ScriptKey(key);
        ASSERT_THAT(NextPhases(), ElementsAre(Began, Ended)) << key;
        // Only the direction of the swipe is compared, not its length. Space does not move at all,
        // which makes it a tap, and only the tap reaches controls.
        EXPECT_EQ(glm::sign(input.Samples()[1].Delta), direction) << key;
        EXPECT_EQ(input.Samples()[0].ReachesControls, direction == Vec2(0)) << key;
    }
    EXPECT_THROW(input.ScriptKey("No such key"), ArgumentException);
}

TEST_F(InputTest, KeysPressedTogetherBothCountAndLeaveAHeldMouseDown) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 60);
    game.Step();
    input.ScriptKey("Left");
    input.ScriptKey("Up");
    input.ScriptKey("Left Ctrl");
    EXPECT_THAT(NextPhases(), ElementsAre(Began, Ended));
    EXPECT_TRUE(input.WasKeyPressed("Left Ctrl"));
    // Two arrows in one frame give two gestures, and the second waits for the next frame. The
    // press of a key counts only in the frame it came in, so Left Ctrl is gone by now.
    EXPECT_THAT(NextPhases(), ElementsAre(Began, Ended));
    EXPECT_FALSE(input.WasKeyPressed("Left Ctrl"));
    EXPECT_FALSE(input.Touches()[0].IsLifted());
}

TEST_F(InputTest, LosingFocusCancelsTheFinger) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 60);
    game.Step();
    PerGame<Application>().SetFocused(false);
    EXPECT_THAT(NextPhases(), ElementsAre(Cancelled));
    // The finger has already ended by being cancelled, so the late release must not end it again.
    Mouse(SDL_MOUSEBUTTONUP, 100, 60);
    EXPECT_THAT(NextPhases(), ElementsAre());
}

TEST_F(InputTest, TypedTextReachesOnlyAFieldBeingEditedAndKeysThenMakeNoGestures) {
    std::vector<bool> keyboard;
    const Subscription watch = input.KeyboardChanged.Subscribe([&](bool shown) { keyboard.push_back(shown); });
    input.ScriptText("lost");
    game.Step();
    EXPECT_EQ(input.TypedText(), "");

    input.BeginTextInput({10, 20}, {200, 80});
    // A second call while editing only moves the area: the height becomes 90, and the watcher
    // hears no second true.
    input.BeginTextInput({10, 20}, {200, 90});
    SDL_Event typed{.type = SDL_TEXTINPUT};
    std::strcpy(typed.text.text, "4\xC3\xA9");
    input.HandleEvent(typed);
    input.ScriptText("2");
    input.ScriptKey("Space");
    input.ScriptKey("Left");
    EXPECT_THAT(NextPhases(), ElementsAre());
    // The literal is split because a hexadecimal escape takes in the digits after it, so the 2
    // would become part of \xA9. Space adds nothing here: text comes from text events, not from
    // keys.
    EXPECT_EQ(input.TypedText(), "4\xC3\xA9"
                                 "2");
    EXPECT_TRUE(input.WasKeyPressed("Left"));
    EXPECT_EQ(input.TextInputArea().second, Vec2(200, 90));
    game.Step();
    EXPECT_EQ(input.TypedText(), "");

    // Text that is still waiting for its frame when editing ends is dropped. Ending twice reports
    // false only once.
    input.ScriptText("late");
    input.EndTextInput();
    input.EndTextInput();
    input.ScriptKey("Left");
    EXPECT_THAT(NextPhases(), ElementsAre(Began, Ended));
    EXPECT_EQ(input.TypedText(), "");
    EXPECT_THAT(keyboard, ElementsAre(true, false));
}

TEST_F(InputTest, AKeyKeepsTheModifiersHeldWithItAndRepeatsOnlyWhileTextIsEdited) {
    const auto press = [&](SDL_Keycode key, Uint16 modifiers, Uint8 repeat) {
        SDL_Event event{.type = SDL_KEYDOWN};
        event.key.keysym.sym = key;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        event.key.keysym.mod = modifiers;
        event.key.repeat = repeat;
        input.HandleEvent(event);
    };
    // A repeat counts for nothing while no field is edited; the same repeat is taken below, once
    // editing has begun.
    press(SDLK_BACKSPACE, KMOD_NONE, 1);
    game.Step();
    EXPECT_TRUE(input.KeyPresses().empty());

    input.BeginTextInput({0, 0}, {1, 1});
    press(SDLK_LEFT, KMOD_LSHIFT, 0);
    press(SDLK_a, KMOD_RCTRL, 0);
    press(SDLK_BACKSPACE, KMOD_NONE, 1);
    game.Step();
    ASSERT_EQ(input.KeyPresses().size(), 3u);
    EXPECT_TRUE(input.KeyPresses()[0].Shift);
    EXPECT_FALSE(input.KeyPresses()[0].Control);
    // The name is that of the key, not of the character typed, so it is a capital without Shift.
    EXPECT_EQ(input.KeyPresses()[1].Name, "A");
    EXPECT_TRUE(input.KeyPresses()[1].Control);
    EXPECT_EQ(input.KeyPresses()[2].Name, "Backspace");
}

} // namespace
} // namespace kestrel
