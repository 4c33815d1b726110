#pragma once

#include "engine/base/Signal.h"
#include "engine/input/Touch.h"

#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

union SDL_Event;

namespace kestrel::engine {

/// A key that went down, with the modifier keys that were held with it.
struct KeyPress {
    std::string Name; ///< Its SDL name: "Left", "Backspace", "A".
    bool Shift = false;
    bool Control = false; ///< Either Control key, or Command on a Mac.
};

/// The touches and keys of the current frame; reach it with `PerGame<Input>()`.
///
/// The game sees only touches. The mouse is finger 0; the arrow keys and WASD make swipes and Space makes a tap in the
/// middle of the screen. What is fed in between two frames becomes visible when the next frame begins.
///
/// While a text field is being edited, keys make no gestures: they are the field's, and typed text arrives as
/// `TypedText`. A phone shows its keyboard for that time, which the host learns from `KeyboardChanged`.
class Input {
public:
    Input();

    /// The latest sample of each finger that is down or was lifted in this frame.
    [[nodiscard]] std::span<const Touch> Touches() const { return _touches; }

    /// Every sample of this frame in order. A key, or a flick inside one long frame, begins and ends in one frame.
    [[nodiscard]] std::span<const Touch> Samples() const { return _samples; }

    /// The samples of finger 0. A gesture tracker that is fed all of them answers a key in the frame of its press.
    [[nodiscard]] std::span<const Touch> FirstFingerSamples() const { return _firstFingerSamples; }

    /// Whether the key with this SDL name ("F1", "Left Ctrl") went down in this frame.
    [[nodiscard]] bool WasKeyPressed(std::string_view name) const;
    /// The keys that went down in this frame, in order.
    [[nodiscard]] std::span<const KeyPress> KeyPresses() const { return _keys; }

    /// UTF-8 text typed in this frame; always empty while no text is being edited.
    [[nodiscard]] const std::string& TypedText() const { return _typed; }
    /// A text field has begun to take text; the area from `min` to `max` (pixels from the bottom left) is what the
    /// keyboard should not hide. Raises `KeyboardChanged` unless text was already being edited.
    void BeginTextInput(Vec2 min, Vec2 max);
    /// Raises `KeyboardChanged` if text was being edited.
    void EndTextInput();
    [[nodiscard]] bool IsTextInputActive() const { return _textInput; }
    /// The lower left and upper right corners of the area given to `BeginTextInput`.
    [[nodiscard]] std::pair<Vec2, Vec2> TextInputArea() const { return _textInputArea; }
    /// True when a field begins to take text, as a phone shows its keyboard, and false when none does any more.
    Signal<bool> KeyboardChanged;

    /// Notches that the mouse wheel turned in this frame (positive is away from the player), and where it was.
    [[nodiscard]] float Wheel() const { return _wheel; }
    [[nodiscard]] Vec2 MousePosition() const { return _mouse; }

    /// Takes mouse, finger and key events and ignores the rest. `pixelsPerPoint` is for high-density windows.
    void HandleEvent(const SDL_Event& event, float pixelsPerPoint = 1);

    /// Scripted gestures, in pixels from the bottom left. Each returns the number of frames that it takes.
    int ScriptSwipe(SwipeDirection direction);
    int ScriptTap(Vec2 position);
    int ScriptDrag(Vec2 from, Vec2 to, int moves = 8);
    /// Throws ArgumentException for a name that is no key.
    int ScriptKey(std::string_view name);
    /// Text typed on the keyboard; it reaches only a field that is being edited.
    int ScriptText(std::string_view text);
    /// One raw sample for the next frame.
    void Feed(int fingerId, TouchPhase phase, Vec2 position);

    /// Does nothing without a window.
    static void SetClipboardText(const std::string& text);

    /// Cancels the fingers that are down, as a phone does when the game loses focus.
    void CancelTouches();

private:
    void BeginFrame();
    void Apply(Touch sample);
    void PressKey(KeyPress key, int scancode);
    [[nodiscard]] int FingerSlot(std::int64_t deviceFinger, bool lifted);

    std::vector<Touch> _touches;
    std::vector<Touch> _samples;
    std::vector<Touch> _firstFingerSamples;
    std::vector<Touch> _fed;
    std::deque<std::vector<Touch>> _scriptedFrames;
    std::vector<KeyPress> _keys;
    std::vector<KeyPress> _fedKeys;
    std::string _typed;
    std::string _fedText;
    std::pair<Vec2, Vec2> _textInputArea{Vec2(0), Vec2(0)};
    bool _textInput = false;
    std::vector<std::optional<std::int64_t>> _deviceFingers;
    Vec2 _mouse{0};
    bool _mouseDown = false;
    float _wheel = 0;
    float _fedWheel = 0;
    bool _cancelRequested = false;
    Subscription _frame;
    Subscription _focus;
};

} // namespace kestrel::engine
